#pragma once

#include <QCoroTask>
#include <chrono>

// Every fixed delay of the program (success dialogs, error dialogs, time-outs) goes through
// here and runs on the program's clock (core/clock.h): tests move a manual clock on instead of
// waiting, and the real clock can be scaled (benchmarks, renders).
namespace Delays {

double scale();
void setScale(double factor);
std::chrono::milliseconds scaled(std::chrono::milliseconds delay);
QCoro::Task<> wait(std::chrono::milliseconds delay);

} // namespace Delays
