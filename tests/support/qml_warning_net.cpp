#include "qml_warning_net.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <atomic>

namespace {

QtMessageHandler g_previous = nullptr;
std::atomic<bool> g_installed = false;
std::atomic<int> g_outside = 0;
thread_local bool g_inside = false; // a failure being logged does not come back here

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_previous)
        g_previous(type, context, message);
    if (g_inside || !QmlWarningNet::isQmlFault(type, context, message))
        return;
    g_inside = true;
    const bool mainThread = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (mainThread && QTest::currentTestFunction()) {
        const QByteArray text = "QML fault: " + message.toUtf8();
        QTest::qFail(text.constData(), context.file ? context.file : "<qml>", context.line);
    } else {
        ++g_outside;
    }
    g_inside = false;
}

} // namespace

bool QmlWarningNet::isQmlFault(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // Qt WebEngine 6.4 registers value types that its own QML module cannot use, and says so
    // when it loads: not a fault of the program's layouts.
    if (message.contains(QLatin1StringView("is neither a QObject, nor default- and copy-constructible")))
        return false;
    // A photo from the server that is no picture: the image item says so and the layout shows
    // its placeholder, which is what it is for (the tests give such photos on purpose).
    if (message.contains(QLatin1StringView("Failed to get image from provider: image://store/")))
        return false;
    const QLatin1StringView file(context.file ? context.file : "");
    const QLatin1StringView category(context.category ? context.category : "");
    if (file.endsWith(QLatin1StringView(".qml")) || file.endsWith(QLatin1StringView(".js")))
        return true;
    if (category == QLatin1StringView("qml") || category == QLatin1StringView("js") || category.startsWith(QLatin1StringView("qt.qml")))
        return true;
    static const QRegularExpression fault(QStringLiteral(R"(\.qml:\d+|^QQml|Binding loop detected|TypeError|ReferenceError|is not a function|Unable to assign|Cannot assign|is not a type|is not installed|Component is not ready)"));
    return fault.match(message).hasMatch();
}

void QmlWarningNet::install()
{
    if (g_installed.exchange(true))
        return;
    g_previous = qInstallMessageHandler(handler);
}

int QmlWarningNet::faultsOutsideTests()
{
    return g_outside;
}
