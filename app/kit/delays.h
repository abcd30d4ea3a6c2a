#pragma once

#include <QCoroTask>
#include <chrono>

// Every fixed delay of the program (success dialogs, error dialogs, time-outs) goes through
// here, so tests can shrink time without changing the order in which things happen.
namespace Delays {

double scale();
void setScale(double factor);
std::chrono::milliseconds scaled(std::chrono::milliseconds delay);
QCoro::Task<> wait(std::chrono::milliseconds delay);

} // namespace Delays
