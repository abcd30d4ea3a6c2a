/*
 * Turns line breaks into spaces and hands each message to the installed sink, or to standard error
 * when none is set.
 */
#include "core/console.h"

#include <cstdio>

namespace {
// Built on first use, so static initialisers can call console too.
std::function<void(const QString &)> &sink()
{
    static std::function<void(const QString &)> s_sink;
    return s_sink;
}
} // namespace

void setConsoleSink(std::function<void(const QString &)> newSink)
{
    sink() = std::move(newSink);
}

void console(const QString &line)
{
    QString single = line;
    single.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (sink()) {
        sink()(single);
        return;
    }
    const QByteArray bytes = single.toUtf8();
    std::fprintf(stderr, "%s\n", bytes.constData());
    std::fflush(stderr);
}
