#pragma once

#include "config/http_client.h"
#include "kit/navigator.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <chrono>
#include <functional>


// How the screens tell the shop what happened: success notices with their timed follow-up,
// dialogs that wait for an answer, message bars, the error dialog of a failed request, and the
// way back to sign-in. The close of a notice always acts on the notice it opened, never on
// whatever route happens to be on top.
class Notifier : public QObject
{
    Q_OBJECT
public:
    enum class Then {
        Nothing,             // the notice stays (its caller closes it)
        CloseNotice,         // close the notice after the delay
        CloseNoticeAndScreen // close the notice, then the screen it was shown over with the result true
    };

    explicit Notifier(Navigator &navigator, QObject *parent = nullptr);

    // The green check-mark notice; with a delay and an action, its close is arranged in the
    // background. `dismissible`: a tap outside closes it sooner. Returns the notice's route.
    Route *success(const QString &text, int textSize, Then then = Then::Nothing, std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                   QVariant result = {}, bool dismissible = false);
    // The success notice, then after `delay` every screen replaced by the route `name`.
    void successThenReplace(const QString &text, const QString &name, std::chrono::milliseconds delay);
    // Shows a dialog and waits for the result it is closed with.
    QCoro::Task<QVariant> ask(Route *dialog);
    void messageBar(MessageBar *bar, std::chrono::milliseconds duration);

    // The error dialog of a failed request, closed two seconds later (`onClosed` instead, when
    // given). One at a time: nothing is shown while another dialog is open.
    void reportFailure(const HttpRequest &request, const HttpResponse &failure);
    // The error dialog of that failure, without the console line: unless a dialog is open.
    void showFailure(const HttpResponse &failure);
    QCoro::Task<> showDialogError(HttpResponse failure, std::function<void()> onClosed = {});
    // The error dialog of a request that failed under a dialog (a form, a loading dialog), where
    // the error hook shows none; nothing when the error dialog is already on top, so two never
    // stack. Nothing either for an answer that is no failure.
    void reportFailureUnderDialog(const HttpResponse &failure);
    // The green or red "ສຳເລັດ" bar with `text`, for two seconds.
    void done(const QString &text, const QColor &background);

    // Every screen replaced by sign-in.
    void backToSignIn();

    Navigator &navigator() const { return *m_navigator; }

private:
    QPointer<Navigator> m_navigator;
};
