// The manual clock that tests move on: delays fire in the order they fall due, only when time
// reaches them, and what a fired delay starts is run by the same move.
#include "core/clock.h"
#include "core/delays.h"
#include "core/detached.h"
#include "core/endable_wait.h"

#include <QtTest>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

// Stands for a route: closing it tells whoever waits for it, and deletes it later.
class Closable : public QObject
{
    Q_OBJECT
public:
    void close()
    {
        Q_EMIT closed();
        deleteLater();
    }
Q_SIGNALS:
    void closed();
};

class TestClock : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firesWhenTimeReachesThem_data()
    {
        QTest::addColumn<QList<int>>("delays"); // started in this order, all at once
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("fired"); // indexes into delays, in firing order
        QTest::newRow("in order of due time") << QList<int>{30, 10, 20} << 30 << QList<int>{1, 2, 0};
        QTest::newRow("ties in the order started") << QList<int>{10, 10, 5} << 10 << QList<int>{2, 0, 1};
        QTest::newRow("one millisecond short") << QList<int>{10, 20} << 19 << QList<int>{0};
        QTest::newRow("nothing before it is due") << QList<int>{10} << 9 << QList<int>{};
        QTest::newRow("no delay: at the next move") << QList<int>{0} << 0 << QList<int>{0};
    }

    void firesWhenTimeReachesThem()
    {
        QFETCH(QList<int>, delays);
        QFETCH(int, step);
        QFETCH(QList<int>, fired);
        ManualClock clock;
        std::vector<std::unique_ptr<DelayTimer>> timers;
        QList<int> order;
        for (int i = 0; i < delays.size(); ++i) {
            timers.push_back(std::make_unique<DelayTimer>());
            connect(timers.back().get(), &DelayTimer::timeout, this, [&order, i] { order << i; });
            timers.back()->start(std::chrono::milliseconds(delays.at(i)));
        }
        clock.advance(std::chrono::milliseconds(step));
        QCOMPARE(order, fired);
        QCOMPARE(clock.now().count(), step);
        QCOMPARE(clock.pending(), int(delays.size() - fired.size()));
        for (int i = 0; i < delays.size(); ++i)
            QCOMPARE(timers.at(i)->isActive(), !order.contains(i));
    }

    void whatFiredStartsRunsToo()
    {
        ManualClock clock;
        DelayTimer first;
        DelayTimer second;
        connect(&first, &DelayTimer::timeout, &second, [&second] { second.start(5ms); });
        int secondFired = 0;
        connect(&second, &DelayTimer::timeout, this, [&secondFired] { ++secondFired; });
        first.start(10ms);
        clock.advance(14ms);
        QCOMPARE(secondFired, 0);
        QVERIFY(clock.untilNext() == 1ms);
        clock.advance(1ms);
        QCOMPARE(secondFired, 1);

        first.start(10ms);
        QCOMPARE(clock.runAll().count(), 15);
        QCOMPARE(secondFired, 2);
        QCOMPARE(clock.pending(), 0);
        QVERIFY(!clock.untilNext());
    }

    void restartAndStop()
    {
        ManualClock clock;
        DelayTimer timer;
        int fired = 0;
        connect(&timer, &DelayTimer::timeout, this, [&fired] { ++fired; });
        timer.start(10ms);
        clock.advance(5ms);
        timer.start(10ms); // counts from now again
        clock.advance(9ms);
        QCOMPARE(fired, 0);
        clock.advance(1ms);
        QCOMPARE(fired, 1);
        timer.start(10ms);
        timer.stop();
        QVERIFY(!timer.isActive());
        QCOMPARE(clock.runAll().count(), 0);
        QCOMPARE(fired, 1);
    }

    void waitResumesOnTheClock()
    {
        ManualClock clock;
        bool resumed = false;
        startDetached([](bool &flag) -> QCoro::Task<> {
            co_await Delays::wait(1s);
            flag = true;
        }(resumed), "wait");
        clock.advance(999ms);
        QVERIFY(!resumed);
        clock.advance(1ms);
        QVERIFY(resumed);
        QCOMPARE(clock.pending(), 0);
    }

    void whatAClosedObjectResumesRunsBeforeItGoes()
    {
        // A delay closes an object someone waits for; the waiter resumes through a queued call
        // to that object, which must be delivered before the object is deleted.
        ManualClock clock;
        auto *route = new Closable;
        bool resumed = false;
        startDetached([](Closable *r, bool &flag) -> QCoro::Task<> {
            co_await qCoro(r, &Closable::closed);
            flag = true;
        }(route, resumed), "waiter");
        startDetached([](QPointer<Closable> r) -> QCoro::Task<> {
            co_await Delays::wait(1s);
            if (r)
                r->close();
        }(route), "closer");
        QPointer<Closable> guard(route);
        clock.advance(1s);
        QVERIFY(resumed);
        QVERIFY(!guard); // and it went
    }

    // The program ends with delays running: each coroutine waiting on one finishes then, and so
    // does what it starts meanwhile, without time moving on; afterwards delays wait again.
    void waitsEndWithTheProgram()
    {
        ManualClock clock;
        QTimer source; // never fires
        int ended = 0;
        bool signalled = true;
        startDetached([](int &count) -> QCoro::Task<> {
            co_await Delays::wait(1s);
            ++count;
            co_await Delays::wait(1s); // started while the program ends
            ++count;
        }(ended), "two delays");
        startDetached([](QTimer *s, int &count, bool &came) -> QCoro::Task<> {
            came = co_await Delays::signalWithin(s, &QTimer::timeout, 10s);
            ++count;
        }(&source, ended, signalled), "a signal's wait");
        QCoreApplication::processEvents();
        QCOMPARE(ended, 0);
        EndableWait::endAll();
        QCOMPARE(ended, 3);
        QVERIFY(!signalled);
        QVERIFY(!EndableWait::ending());
        QCOMPARE(clock.pending(), 0);
        QCOMPARE(clock.now().count(), 0);

        bool later = false;
        startDetached([](bool &flag) -> QCoro::Task<> {
            co_await Delays::wait(1s);
            flag = true;
        }(later), "a delay after the end");
        clock.advance(999ms);
        QVERIFY(!later);
        clock.advance(1ms);
        QVERIFY(later);
    }

    void signalWithinLimit()
    {
        ManualClock clock;
        QTimer source; // stands for something the program waits for
        source.setSingleShot(true);
        auto came = Delays::signalWithin(&source, &QTimer::timeout, 10s);
        source.start(0);
        QVERIFY(QTest::qWaitFor([&came] { return came.isReady(); }));
        QVERIFY(QCoro::waitFor(std::move(came)));
        QCOMPARE(clock.pending(), 0);

        auto late = Delays::signalWithin(&source, &QTimer::timeout, 10s);
        clock.advance(10s - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(!late.isReady());
        clock.advance(1ms);
        QVERIFY(QTest::qWaitFor([&late] { return late.isReady(); }));
        QVERIFY(!QCoro::waitFor(std::move(late)));
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_clock.moc"
