#pragma once

#include "config/http_client.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

class AppContext;

// The error hook of every request, installed by the application. A 401 refreshes the token
// and repeats the request once with the new one; requests that fail with 401 while a refresh
// is under way wait for that refresh instead of starting their own, and a request sent with a
// token that has been replaced since is simply repeated with the current one. A refused
// refresh signs out once, with no error dialog for the requests that waited. A 403 goes back
// to sign-in; any other failure shows the shared error dialog.
class SessionGuard : public QObject
{
    Q_OBJECT
public:
    explicit SessionGuard(AppContext &context, QObject *parent = nullptr);

    QCoro::Task<HttpResponse> onRequestError(HttpClient &client, HttpRequest request, HttpResponse failure);
    HttpClient::ErrorHook hook();

    // How many refreshes this run has started (tests).
    int refreshCount() const { return m_refreshes; }

Q_SIGNALS:
    void refreshFinished(bool refreshed);

private:
    QCoro::Task<bool> refresh();
    QCoro::Task<HttpResponse> afterRepeat(HttpRequest request, HttpResponse failure);
    QString currentToken() const;

    QPointer<AppContext> m_context;
    bool m_refreshing = false;
    bool m_lastRefreshed = false;
    QByteArray m_refusedAuthorization; // the token whose refresh was refused
    int m_refreshes = 0;
};
