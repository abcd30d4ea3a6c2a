#include "core/clock.h"

#include <QCoreApplication>
#include <algorithm>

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
    m_timer.start(std::max(delay, std::chrono::milliseconds(0)));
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

QDateTime Clock::now()
{
    return g_manual ? g_manual->m_start.addMSecs(g_manual->m_now) : QDateTime::currentDateTime();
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
    settle();
}

namespace {

// Counts the queued calls delivered: signals over a queued connection, which is also how a
// coroutine waiting for a signal resumes.
class QueuedCallCounter : public QObject
{
public:
    int delivered = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++delivered;
        return false;
    }
};

} // namespace

void ManualClock::settle()
{
    // What the delay resumed goes on through queued calls, each posted by the one before; one
    // pass of posted events delivers only those already posted, so passes go on until one
    // delivers no queued call. Deferred deletes come last, as from the event loop: an object
    // closed and deleted later (a route) must still receive the queued call its own signal
    // posted before it goes, or whoever waits for that signal never resumes.
    if (!QCoreApplication::instance())
        return;
    QueuedCallCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    for (int pass = 0; pass < 1000; ++pass) {
        const int before = counter.delivered;
        QCoreApplication::sendPostedEvents();
        if (counter.delivered == before)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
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

std::optional<std::chrono::milliseconds> ManualClock::untilNext() const
{
    if (DelayTimer *timer = next())
        return std::chrono::milliseconds(timer->m_due - m_now);
    return std::nullopt;
}
