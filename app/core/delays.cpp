#include "core/delays.h"

#include "core/clock.h"

#include <QCoroSignal>

namespace Delays {

QCoro::Task<> wait(std::chrono::milliseconds delay)
{
    // Deleted later rather than with the frame: the frame may end inside the timer's signal.
    auto *timer = new DelayTimer;
    timer->start(delay);
    co_await qCoro(timer, &DelayTimer::timeout);
    timer->deleteLater();
}

} // namespace Delays
