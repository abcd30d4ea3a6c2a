#include "core/clock.h"

#include "core/delays.h"

#include <QCoreApplication>
#include <limits>

namespace {
ManualClock *g_manual = nullptr;
}

DelayTimer::DelayTimer(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Q_EMIT timeout(); });
}

DelayTimer::~DelayTimer()
{
    if (g_manual)
        g_manual->drop(this);
}

void DelayTimer::start(std::chrono::milliseconds delay)
{
    if (g_manual) {
        m_timer.stop();
        g_manual->drop(this);
        m_due = g_manual->m_now + std::max<qint64>(0, delay.count());
        m_order = ++g_manual->m_order;
        g_manual->add(this);
        return;
    }
    m_timer.start(Delays::scaled(delay));
}

void DelayTimer::stop()
{
    m_timer.stop();
    if (g_manual)
        g_manual->drop(this);
    m_due = -1;
}

bool DelayTimer::isActive() const
{
    return m_due >= 0 || m_timer.isActive();
}

bool Clock::isManual()
{
    return g_manual != nullptr;
}

ManualClock::ManualClock()
{
    Q_ASSERT(!g_manual);
    g_manual = this;
}

ManualClock::~ManualClock()
{
    for (DelayTimer *timer : std::as_const(m_timers))
        timer->m_due = -1;
    if (g_manual == this)
        g_manual = nullptr;
}

ManualClock *ManualClock::active()
{
    return g_manual;
}

void ManualClock::add(DelayTimer *timer)
{
    m_timers.append(timer);
}

void ManualClock::drop(DelayTimer *timer)
{
    m_timers.removeOne(timer);
    timer->m_due = -1;
}

DelayTimer *ManualClock::next() const
{
    DelayTimer *best = nullptr;
    for (DelayTimer *timer : m_timers) {
        if (!best || timer->m_due < best->m_due || (timer->m_due == best->m_due && timer->m_order < best->m_order))
            best = timer;
    }
    return best;
}

void ManualClock::fire(DelayTimer *timer)
{
    m_now = std::max(m_now, timer->m_due);
    drop(timer);
    Q_EMIT timer->timeout();
    // Let what the delay resumed run to its next waiting point (posted events, deferred
    // deletes), so a delay it starts is seen by the loop that fired it.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void ManualClock::advance(std::chrono::milliseconds step)
{
    const qint64 target = m_now + std::max<qint64>(0, step.count());
    while (DelayTimer *timer = next()) {
        if (timer->m_due > target)
            break;
        fire(timer);
    }
    m_now = target;
    QCoreApplication::processEvents();
}

std::chrono::milliseconds ManualClock::runAll()
{
    const qint64 start = m_now;
    // A delay that keeps restarting itself would never end: stop after a generous number.
    for (int fired = 0; fired < 100000; ++fired) {
        DelayTimer *timer = next();
        if (!timer)
            break;
        fire(timer);
    }
    QCoreApplication::processEvents();
    return std::chrono::milliseconds(m_now - start);
}

int ManualClock::pending() const
{
    return int(m_timers.size());
}
