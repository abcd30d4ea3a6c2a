/*
 * Decides what becomes of a failed request: hand it back, repeat it with a newer token, return to
 * sign-in or report it. The hook leads each failure into onRequestError(), which sends a 401
 * through refresh() or makes it wait for the one under way, and passes other failures to
 * afterRepeat(). Concurrent requests share the refresh state, so refresh() must store its outcome
 * before it emits refreshFinished.
 */
#include "session_guard.h"

#include "services/services.h"
#include "core/console.h"
#include "config/preferences.h"
#include "kit/app_context.h"
#include "kit/notifier.h"
#include "services/session.h"
#include "config/preference_keys.h"

#include <QCoroSignal>

namespace {

// Failures on this path are handed straight back. If the refresh call's own 401 went on instead,
// it would find m_refreshing set and wait for a signal that only its own return can bring.
const QString kRefreshPath = QStringLiteral("/user/refresh-token");

QByteArray bearer(const QString &token)
{
    return QByteArray("Bearer ") + token.toUtf8();
}

} // namespace

SessionGuard::SessionGuard(AppContext &context, QObject *parent) : QObject(parent), m_context(&context) { }

HttpClient::ErrorHook SessionGuard::hook()
{
    QPointer<SessionGuard> self(this);
    return [self](HttpClient &client, HttpRequest request, HttpResponse failure) -> QCoro::Task<HttpResponse> {
        // The outer lambda is no coroutine, so nothing reads its captures after a suspension. The
        // inner one captures nothing and takes the failure as a parameter, which lives in its own
        // frame.
        if (!self)
            return [](HttpResponse f) -> QCoro::Task<HttpResponse> { co_return f; }(std::move(failure));
        return self->onRequestError(client, std::move(request), std::move(failure));
    };
}

QString SessionGuard::currentToken() const
{
    return m_context ? m_context->preferences->string(PrefKeys::apiKey) : QString();
}

QCoro::Task<HttpResponse> SessionGuard::onRequestError(HttpClient &client, HttpRequest request, HttpResponse failure)
{
    QPointer<SessionGuard> self(this);
    if (!m_context)
        co_return failure;

    // The refresh request's outcome is the guard's own (sign-out when refused); it never starts
    // another refresh nor shows the error dialog.
    if (request.path == kRefreshPath)
        co_return failure;

    if (failure.hasResponse && failure.status == 401) {
        // A visitor has no session to renew, so the 401 goes back to the caller without a refresh
        // or a dialog.
        if (!Session::hasRecord(*m_context->preferences))
            co_return failure;
        const QByteArray sentWith = request.headers.value("Authorization");
        if (!m_refusedAuthorization.isEmpty() && sentWith == m_refusedAuthorization)
            co_return failure; // its refresh was refused already: signed out once is enough
        bool refreshed = false;
        // For example, a request sent with token A is refused after a refresh has stored B: the
        // headers differ, so it is repeated with B and no second refresh starts. With no token
        // stored there is nothing to repeat with.
        if (sentWith != bearer(currentToken())) {
            // Sent with a token that a refresh has replaced since: the current one will do.
            refreshed = !currentToken().isEmpty();
        } else if (m_refreshing) {
            co_await qCoro(this, &SessionGuard::refreshFinished);
            if (!self)
                co_return failure;
            refreshed = m_lastRefreshed;
        } else {
            refreshed = co_await refresh();
            if (!self)
                co_return failure;
        }
        if (!refreshed || !m_context)
            co_return failure;
        request.headers.insert("Authorization", bearer(currentToken()));
        // The request is not moved, because afterRepeat() needs it if this fails too. A second 401
        // is handed back there, so there is one repeat and no loop.
        HttpResponse second = co_await client.send(request);
        if (!self || !second.failed())
            co_return second;
        co_return co_await afterRepeat(std::move(request), std::move(second));
    }
    co_return co_await afterRepeat(std::move(request), std::move(failure));
}

// What happens to a failure that no refresh can mend: a 401 is handed on, a 403 goes back to
// sign-in, anything else is shown.
QCoro::Task<HttpResponse> SessionGuard::afterRepeat(HttpRequest request, HttpResponse failure)
{
    if (!m_context || !m_context->notifier)
        co_return failure;
    if (failure.hasResponse && failure.status == 401)
        co_return failure;
    if (failure.hasResponse && failure.status == 403) {
        m_context->notifier->backToSignIn();
        co_return failure;
    }
    // With WhenAnswered, a time limit goes only to the console while a 500 is still reported to
    // the user.
    if (request.failureShown == HttpRequest::Shown::Never || (request.failureShown == HttpRequest::Shown::WhenAnswered && !failure.hasResponse)) {
        console(QStringLiteral("Request %1 %2 failed: %3").arg(QString::fromLatin1(request.method), request.path, failure.message));
        co_return failure;
    }
    m_context->notifier->reportFailure(request, failure);
    co_return failure;
}

QCoro::Task<bool> SessionGuard::refresh()
{
    QPointer<SessionGuard> self(this);
    // Set before the first wait, so that a 401 arriving meanwhile joins this refresh.
    m_refreshing = true;
    ++m_refreshes;
    // Taken before the call, since a successful refresh replaces the stored token.
    const QByteArray refreshing = bearer(currentToken());
    const QJsonValue credential = Session::record(*m_context->preferences).value(QStringLiteral("key_active"));
    QJsonObject body;
    body.insert(QStringLiteral("key_active"), credential.isString() ? credential.toString() : QString());
    const bool refreshed = co_await m_context->services->user.refreshToken(body);
    if (!self)
        co_return false;
    // A refused refresh ends the session: back to sign-in, once.
    if (!refreshed && m_context && m_context->notifier)
        m_context->notifier->backToSignIn();
    // All three fields are set before the signal, because the waiting requests resume on it and
    // read m_lastRefreshed.
    m_refreshing = false;
    m_lastRefreshed = refreshed;
    // After a refusal, late 401s sent with this same header are handed back without another
    // refresh; a success clears it.
    m_refusedAuthorization = refreshed ? QByteArray() : refreshing;
    Q_EMIT refreshFinished(refreshed);
    co_return refreshed;
}
