#include "kit/first_frame.h"

#include "core/endable_wait.h"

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

QCoro::Task<bool> FirstFrame::drawn()
{
    if (!m_held)
        co_return true;
    // Ends with the program, which may quit before its first frame.
    const bool came = co_await EndableWait(this, &FirstFrame::released);
    co_return came;
}
