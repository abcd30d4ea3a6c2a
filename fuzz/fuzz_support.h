#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the Qt application object the code under test expects, made
// once and headless, with Qt's messages silenced (the code under test logs every input it
// refuses, which would drown libFuzzer's own report).
namespace FuzzSupport {

inline void quiet(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // A fatal message still ends the run, so the fuzzer keeps the input.
    if (type == QtFatalMsg) {
        fprintf(stderr, "Qt fatal: %s\n", qPrintable(message));
        abort();
    }
}

// `App` is QCoreApplication, or QGuiApplication for the targets that paint.
template <class App>
void startApplication()
{
    static App *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(quiet);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new App(argc, argv);
    }();
    Q_UNUSED(app);
}

// The input as a QByteArray of its own (a copy: the code under test may rely on the
// terminating zero every QByteArray has).
inline QByteArray bytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// An input split at its first line break: the first line and what follows it.
struct Lines
{
    QByteArray first;
    QByteArray rest;
};
inline Lines splitFirstLine(const QByteArray &input)
{
    const qsizetype end = input.indexOf('\n');
    if (end < 0)
        return {input, {}};
    return {input.left(end), input.mid(end + 1)};
}

// A broken expectation of the code under test: the run stops as on a crash.
#define FUZZ_CHECK(condition)                                                                                                 \
    do {                                                                                                                      \
        if (!(condition)) {                                                                                                   \
            fprintf(stderr, "%s:%d: expectation failed: %s\n", __FILE__, __LINE__, #condition);                             \
            abort();                                                                                                          \
        }                                                                                                                     \
    } while (false)

} // namespace FuzzSupport
