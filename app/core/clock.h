#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

class Clock;

// A single-shot timer on the program's clock. Under the real clock it is a QTimer; under a
// manual clock it fires only when a test moves time past its due time. Every fixed delay and
// every time limit of the program is one of these.
class DelayTimer : public QObject
{
    Q_OBJECT
public:
    explicit DelayTimer(QObject *parent = nullptr);
    ~DelayTimer() override;

    void start(std::chrono::milliseconds delay);
    void stop();
    bool isActive() const;

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClock;
    QTimer m_timer;
    qint64 m_due = -1; // under a manual clock: when it fires; -1 when not running
    quint64 m_order = 0;
};

// Where delays take their time from. The real clock is the default; a test installs a
// ManualClock for its lifetime.
class Clock
{
public:
    static bool isManual();
    // The local date and time now: the system's, or under a manual clock the moment the clock
    // was made moved on by the time it was moved since.
    static QDateTime now();
};

// Time that moves only when told: pending delays fire in the order of their due times (ties
// in the order they were started), each followed by the events it caused.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    static ManualClock *active();

    // Moves time on by `step`, firing every delay that falls due on the way, including delays
    // started by what fired.
    void advance(std::chrono::milliseconds step);
    // Fires every pending delay, including those started by what fired, until none is left.
    // Returns how far time moved.
    std::chrono::milliseconds runAll();
    int pending() const;
    // How long until the next pending delay falls due; empty when none is pending.
    std::optional<std::chrono::milliseconds> untilNext() const;
    std::chrono::milliseconds now() const { return std::chrono::milliseconds(m_now); }

private:
    friend class DelayTimer;
    friend class Clock;
    void add(DelayTimer *timer);
    void drop(DelayTimer *timer);
    DelayTimer *next() const;
    void fire(DelayTimer *timer);
    // Lets what a fired delay resumed run on until it waits again.
    static void settle();

    qint64 m_now = 0;
    QDateTime m_start = QDateTime::currentDateTime();
    quint64 m_order = 0;
    QList<DelayTimer *> m_timers;
};
