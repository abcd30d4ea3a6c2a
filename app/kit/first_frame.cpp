#include "kit/first_frame.h"

#include <QCoroSignal>
#include <QQuickWindow>
#include <QTimer>

void FirstFrame::holdUntilDrawn(QQuickWindow *window)
{
    if (!window || m_held)
        return;
    m_held = true;
    // The frame is reported on the GUI thread (queued from a render thread); the work goes one
    // turn later, after whatever else waited for that frame (the host showing its window).
    connect(window, &QQuickWindow::frameSwapped, this, [this] { QTimer::singleShot(0, this, &FirstFrame::release); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    connect(window, &QObject::destroyed, this, &FirstFrame::release);
}

void FirstFrame::release()
{
    if (!m_held)
        return;
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<> FirstFrame::drawn()
{
    if (!m_held)
        co_return;
    co_await qCoro(this, &FirstFrame::released);
}
