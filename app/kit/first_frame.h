#pragma once

#include <QCoroTask>
#include <QObject>

class QQuickWindow;

// Work the first screen does not need in order to be drawn (reaching the desktop's secret
// service, asking for the notification area) waits until the window has drawn its first frame,
// so that the start-up does not wait for it. Nothing is held unless the application holds it
// for a window; then the work runs on the turn of the event loop after that window's first
// frame, or at once when the window goes without drawing one.
class FirstFrame : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Holds the work until `window` has drawn its first frame.
    void holdUntilDrawn(QQuickWindow *window);
    bool held() const { return m_held; }

    // Completes at once when nothing is held, otherwise after the first frame: true then; false
    // when the program ends first (the held work is not to be done). A caller that is an object
    // checks its own guard afterwards, as after any wait.
    QCoro::Task<bool> drawn();

Q_SIGNALS:
    void released();

private:
    void release();

    bool m_held = false;
};
