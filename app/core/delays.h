#pragma once

#include "core/clock.h"
#include "core/endable_wait.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <chrono>

// Every fixed delay of the program (success dialogs, error dialogs, time-outs) goes through
// here and runs on the program's clock (core/clock.h): tests move a manual clock on instead of
// waiting.
namespace Delays {

QCoro::Task<> wait(std::chrono::milliseconds delay);

// Waits for `signal` of `object` for at most `limit`: true when the signal came in time, false
// when the limit ran out or the object went away. The wait ends from the event loop, never
// inside the signal, so the frame may end what emitted it.
template<typename T, typename Signal>
QCoro::Task<bool> signalWithin(T *object, Signal signal, std::chrono::milliseconds limit)
{
    QPointer<T> guard(object);
    if (!guard)
        co_return false;
    bool came = false;
    QTimer wake;
    wake.setSingleShot(true);
    DelayTimer timer;
    QObject::connect(object, signal, &wake, [&came, &wake] {
        came = true;
        wake.start(0);
    });
    QObject::connect(object, &QObject::destroyed, &wake, [&wake] { wake.start(0); });
    QObject::connect(&timer, &DelayTimer::timeout, &wake, [&wake] { wake.start(0); });
    timer.start(limit);
    // Ends without the signal when the program ends (EndableWait::endAll).
    co_await EndableWait(&wake, &QTimer::timeout);
    co_return came;
}

} // namespace Delays
