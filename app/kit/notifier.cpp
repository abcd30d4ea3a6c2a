/*
 * Puts the outcome of a task on the Navigator as notices, error dialogs and message bars. A notice
 * or dialog is pushed at once, and where a follow-up is due, a detached coroutine waits out the
 * delay and then closes it or replaces the stack. These coroutines hold guarded pointers, because
 * the navigator, the notice or the screen may be gone when the wait ends. A failed request has two
 * ways in: showFailure gives way to an open dialog, while reportFailureUnderDialog gives way only
 * to an error dialog already on top.
 */
#include "kit/notifier.h"

#include "config/config.h"
#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "kit/route_names.h"

using namespace std::chrono_literals;

Notifier::Notifier(Navigator &navigator, QObject *parent) : QObject(parent), m_navigator(&navigator) { }

Route *Notifier::success(const QString &text, int textSize, Then then, std::chrono::milliseconds delay, QVariant result, bool dismissible)
{
    // The screen that asked is the one under the notice now; whatever opens meanwhile (a push
    // message's screen, the user's choice) is not closed in its place.
    QPointer<Route> asking = then == Then::CloseNoticeAndScreen ? m_navigator->topScreen() : nullptr;
    Route *route = Dialogs::success(text, textSize, dismissible);
    m_navigator->push(route);
    if (then == Then::Nothing)
        return route;
    // The lambda takes its values as parameters, which are copied into the coroutine; captures
    // would die with the lambda before the wait ends. The screen is closed by its index: in a
    // stack of home, form and notice the form lies at 1 and closes, while home at 0 stays. A
    // screen no longer in the stack gives -1 and is left alone too.
    startDetached([](QPointer<Navigator> nav, QPointer<Route> notice, QPointer<Route> screen, std::chrono::milliseconds wait,
                     QVariant value) -> QCoro::Task<> {
        co_await Delays::wait(wait);
        if (!nav)
            co_return;
        if (notice)
            nav->close(notice, value);
        // Never the first screen of the stack: the program keeps one screen.
        if (screen && nav->routes().indexOf(screen.get()) > 0)
            nav->close(screen, true);
    }(m_navigator, route, asking, delay, result), "success notice");
    return route;
}

void Notifier::successThenReplace(const QString &text, const QString &name, std::chrono::milliseconds delay)
{
    m_navigator->push(Dialogs::success(text));
    startDetached([](QPointer<Navigator> nav, QString screen, std::chrono::milliseconds wait) -> QCoro::Task<> {
        co_await Delays::wait(wait);
        if (nav)
            nav->replaceAllWith(screen);
    }(m_navigator, name, delay), "success notice");
}

QCoro::Task<QVariant> Notifier::ask(Route *dialog)
{
    co_return co_await m_navigator->open(dialog);
}

void Notifier::messageBar(MessageBar *bar, std::chrono::milliseconds duration)
{
    m_navigator->showMessageBar(bar, duration);
}

void Notifier::reportFailure(const HttpRequest &request, const HttpResponse &failure)
{
    // The cut counts bytes before decoding: Lao letters take three bytes each in UTF-8, so a body
    // of them shows 100.
    const QString shown = failure.hasResponse ? QString::fromUtf8(failure.body.left(300)) : QStringLiteral("null");
    console(QStringLiteral("Request %1 %2 failed: %3 (%4)").arg(QString::fromLatin1(request.method), request.path, failure.message, shown));
    showFailure(failure);
}

void Notifier::showFailure(const HttpResponse &failure)
{
    // A QCoro task runs at once up to its first wait, so the dialog is already pushed when this
    // returns and a second failure finds it open.
    if (m_navigator && !m_navigator->isDialogOpen())
        startDetached(showDialogError(failure), "error dialog");
}

QCoro::Task<> Notifier::showDialogError(HttpResponse failure, std::function<void()> onClosed)
{
    // After the wait only this pointer, the guard and the parameters are used, so the Notifier
    // itself may be gone by then.
    QPointer<Navigator> nav(m_navigator);
    if (!nav)
        co_return;
    auto *content = new DialogContent;
    content->icon = QStringLiteral("error");
    content->iconColor = QColor(0xFFF44336);
    content->text = Config::messageError(failure) + QStringLiteral("! ");
    content->textSize = 16;
    Route *route = Dialogs::make(QStringLiteral("ErrorDialog"), content, false);
    QPointer<Route> guard(route);
    nav->push(route);
    co_await Delays::wait(2s);
    // Closed two seconds later: only that dialog, never a route that appeared above it meanwhile.
    if (onClosed)
        onClosed();
    else if (nav && guard)
        nav->close(guard);
}

void Notifier::reportFailureUnderDialog(const HttpResponse &failure)
{
    if (!failure.failed() || !m_navigator)
        return;
    Route *top = m_navigator->top();
    if (top && top->name() == QLatin1String("ErrorDialog"))
        return;
    startDetached(showDialogError(failure), "error dialog");
}

void Notifier::done(const QString &text, const QColor &background)
{
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ສຳເລັດ");
    bar->text = text;
    bar->background = background;
    messageBar(bar, 2s);
}

void Notifier::backToSignIn()
{
    if (m_navigator)
        m_navigator->replaceAllWith(RouteNames::Login);
}
