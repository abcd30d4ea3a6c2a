#include "kit/scan_guard.h"

#include "kit/navigator.h"
#include "kit/route_names.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

ScanGuard::ScanGuard(QQuickWindow *window, Navigator *navigator) : QObject(window), m_window(window), m_navigator(navigator)
{
    connect(&m_wait, &DelayTimer::timeout, this, &ScanGuard::release);
    window->installEventFilter(this);
}

qint64 ScanGuard::now()
{
    if (const ManualClock *manual = ManualClock::active())
        return manual->now().count();
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

bool ScanGuard::acceptsScans(const QQuickItem *item)
{
    for (; item; item = item->parentItem())
        if (item->property("acceptsScans").toBool())
            return true;
    return false;
}

bool ScanGuard::isScanKey(int key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return !text.isEmpty() && text.at(0).isPrint();
}

bool ScanGuard::guarding() const
{
    const QStringList routes = m_navigator->routeNames();
    return routes.contains(RouteNames::Pos) || routes.contains(RouteNames::Receipt);
}

bool ScanGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_releasing || watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    if (!guarding()) {
        release();
        m_run = 0;
        return false;
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat() || !isScanKey(key->key(), key->text(), key->modifiers())) {
        // Any other key ends the run; what waited goes first, so that the order holds.
        release();
        m_run = 0;
        m_dropping = false;
        return false;
    }
    const qint64 time = now();
    const bool follows = m_run > 0 && time - m_last < burstGap.count();
    m_last = time;
    m_run = follows ? m_run + 1 : 1;
    if (!follows)
        m_dropping = false;
    if (acceptsScans(m_window->activeFocusItem())) {
        release();
        return false; // the field decides what a scan means
    }
    if (m_dropping)
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (m_run >= burstKeys || (enter && m_run >= 2)) {
        // A scan: nothing of it reaches the item.
        m_dropping = true;
        m_waiting.clear();
        m_wait.stop();
        return true;
    }
    m_waiting.append({key->key(), key->modifiers(), key->text()});
    m_wait.start(burstGap);
    return true;
}

void ScanGuard::release()
{
    m_wait.stop();
    const QList<Key> keys = std::exchange(m_waiting, {});
    m_releasing = true;
    for (const Key &key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        QCoreApplication::sendEvent(m_window, &press);
    }
    m_releasing = false;
}
