#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <chrono>

class Navigator;
class Route;

// The success notices that data-changing operations show, and their timed closes. The close
// always acts on the notice the operation opened, never on whatever route happens to be on top.
namespace Notices {

enum class Then {
    Nothing,            // the notice stays (its caller closes it)
    CloseNotice,        // close the notice after the delay
    CloseNoticeAndScreen // close the notice, then the topmost screen with the result true
};

// Shows the green check-mark notice; with a delay and an action, arranges its close in the
// background. Returns the notice's route.
Route *success(Navigator &navigator, const QString &text, int textSize, Then then = Then::Nothing,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0), QVariant result = {});

} // namespace Notices
