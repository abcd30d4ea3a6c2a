#include "kit/scan_guard.h"

#include "kit/navigator.h"
#include "kit/route_names.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
// The press time of the key being delivered; several windows may have guards, one key is
// delivered at a time.
std::optional<qint64> g_keyTime;
} // namespace

ScanGuard::ScanGuard(QQuickWindow *window, Navigator *navigator) : QObject(window), m_window(window), m_navigator(navigator)
{
    connect(&m_wait, &DelayTimer::timeout, this, &ScanGuard::runPaused);
    window->installEventFilter(this);
}

ScanGuard::~ScanGuard() = default;

std::optional<qint64> ScanGuard::keyTime()
{
    return g_keyTime;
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

void ScanGuard::deliver(QKeyEvent *event, qint64 time)
{
    const std::optional<qint64> outerTime = std::exchange(g_keyTime, time);
    QEvent *outer = std::exchange(m_delivered, event);
    QCoreApplication::sendEvent(m_window, event);
    m_delivered = outer;
    g_keyTime = outerTime;
}

bool ScanGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event == m_delivered || watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const qint64 time = qint64(key->timestamp());
    if (!guarding()) {
        release();
        m_last.reset();
        m_chars = 0;
        m_dropping = false;
        return false;
    }
    const bool scanKey = !key->isAutoRepeat() && isScanKey(key->key(), key->text(), key->modifiers());
    const bool follows = scanKey && m_last && time - *m_last < burstGap.count() && time >= *m_last;
    m_last = scanKey ? std::optional<qint64>(time) : std::nullopt;
    if (!follows) {
        // A hand's pace, or a key no scanner sends: what waited was typed, and goes first.
        release();
        m_chars = 0;
        m_dropping = false;
    }
    if (!scanKey || acceptsScans(m_window->activeFocusItem())) {
        release();
        deliver(key, time); // a field that takes scans decides itself from the key's time
        return true;
    }
    if (m_dropping)
        return true;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if ((enter && m_chars >= scanChars) || (!enter && m_chars + 1 >= longRun)) {
        // A scan: nothing of it reaches the item.
        m_dropping = true;
        m_waiting.clear();
        m_wait.stop();
        return true;
    }
    if (enter) {
        // Too short for a scan: a hand's Enter, after what it typed.
        release();
        deliver(key, time);
        m_chars = 0;
        return true;
    }
    ++m_chars;
    m_waiting.append({key->key(), key->modifiers(), key->text(), time});
    m_wait.start(burstGap);
    return true;
}

void ScanGuard::runPaused()
{
    // Keys pressed in time may still sit unread behind a busy moment: they are read first, so
    // that a scan is not cut in two by the pause of the program rather than of the keys.
    QCoreApplication::processEvents();
    if (!m_wait.isActive())
        release();
}

void ScanGuard::release()
{
    m_wait.stop();
    const QList<Key> keys = std::exchange(m_waiting, {});
    for (const Key &key : keys) {
        QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
        press.setTimestamp(quint64(key.time));
        deliver(&press, key.time);
    }
}
