/*
 * Shows a success notice at once and leaves its timed close to a detached coroutine.
 */
#include "services/notices.h"

#include "kit/delays.h"
#include "kit/detached.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"

Route *Notices::success(Navigator &navigator, const QString &text, int textSize, Then then, std::chrono::milliseconds delay, QVariant result)
{
    Route *route = Dialogs::success(text, textSize);
    navigator.push(route);
    if (then == Then::Nothing)
        return route;
    // All values go in as parameters: captures would die with the temporary lambda at the first
    // wait.
    startDetached([](QPointer<Navigator> nav, QPointer<Route> notice, Then action, std::chrono::milliseconds wait, QVariant value) -> QCoro::Task<> {
        co_await Delays::wait(wait);
        if (!nav)
            co_return;
        if (notice)
            nav->close(notice, value);
        if (action == Then::CloseNoticeAndScreen) {
            // The last remaining screen is kept: with a count of 1 nothing more closes.
            if (Route *screen = nav->topScreen(); screen && nav->count() > 1)
                nav->close(screen, true);
        }
    }(&navigator, route, then, delay, result), "success notice");
    return route;
}
