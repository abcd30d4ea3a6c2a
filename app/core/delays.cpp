#include "core/delays.h"

#include "core/clock.h"
#include "core/endable_wait.h"

namespace Delays {

QCoro::Task<> wait(std::chrono::milliseconds delay)
{
    auto *timer = new DelayTimer;
    timer->start(delay);
    // A delay still running when the program ends ends with it (EndableWait::endAll), when the
    // event loop that would delete the timer later may not run again.
    const bool fired = co_await EndableWait(timer, &DelayTimer::timeout);
    if (fired)
        timer->deleteLater(); // resumed inside the call delivered to the timer
    else
        delete timer;
}

} // namespace Delays
