#include "core/delays.h"

#include "core/clock.h"

#include <QCoroSignal>
#include <cmath>

namespace {
double g_scale = 1.0;
}

namespace Delays {

double scale()
{
    return g_scale;
}

void setScale(double factor)
{
    g_scale = factor > 0 ? factor : 1.0;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds delay)
{
    return std::chrono::milliseconds(std::llround(double(delay.count()) * g_scale));
}

QCoro::Task<> wait(std::chrono::milliseconds delay)
{
    // Deleted later rather than with the frame: the frame may end inside the timer's signal.
    auto *timer = new DelayTimer;
    timer->start(delay);
    co_await qCoro(timer, &DelayTimer::timeout);
    timer->deleteLater();
}

} // namespace Delays
