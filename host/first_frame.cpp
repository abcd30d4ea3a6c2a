/*
 * Waits for a window's first frame swap, prints the process's VmRSS figure and then ends the event
 * loop with code 0.
 */
#include "first_frame.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void reportFirstFrame(QQuickWindow *window)
{
    // With `window` as context the lambda runs in the window's thread, even when a render thread
    // emits the signal, and the connection ends with the window.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        std::printf("first-frame rss-kb=%ld\n", residentKilobytes());
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }, Qt::SingleShotConnection);
}
