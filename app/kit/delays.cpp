/*
 * Stretches or shrinks delays by one program-wide factor, read when a wait starts.
 */
#include "kit/delays.h"

#include <QCoroTimer>
#include <QTimer>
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
    // Zero, a negative factor and NaN all fall back to 1.0.
    g_scale = factor > 0 ? factor : 1.0;
}

std::chrono::milliseconds scaled(std::chrono::milliseconds delay)
{
    // Rounds to the nearest millisecond: 5 ms at 0.5 is 2.5 and becomes 3.
    return std::chrono::milliseconds(std::llround(double(delay.count()) * g_scale));
}

QCoro::Task<> wait(std::chrono::milliseconds delay)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(scaled(delay));
    co_await timer;
}

} // namespace Delays
