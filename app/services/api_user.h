#pragma once

#include "services/service_client.h"
#include "services/service_request.h"
#include "config/http_client.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The account endpoints of the shop's server. Every operation is asynchronous, never fails
// with an exception, and answers a neutral default when the request fails. They only answer:
// what the shop sees of it is the caller's to decide.
class ApiUser
{
public:
    explicit ApiUser(ServiceClient client) : m_client(std::move(client)) { }

    // A new token for the session; true when the server gave one (it is stored with the
    // record that came with it).
    QCoro::Task<bool> refreshToken(QJsonObject body) const;

    // What choosing a server came to: the answer of the one chosen ({} when none answered
    // with 200), and the failures of the addresses that could not be reached, to be shown.
    struct ServerChoice
    {
        QJsonObject answer;
        QList<HttpResponse> unreachable;
    };
    // Asks each configured address in turn; the first that answers becomes "urlAPI".
    QCoro::Task<ServerChoice> protectedRoute() const;
    QCoro::Task<QJsonObject> login(QJsonObject body) const;
    QCoro::Task<QJsonObject> signup(QJsonObject body) const;
    QCoro::Task<bool> saveFirebaseToken() const;
    QCoro::Task<bool> checkUsedVersion() const;
    // The shop's details: `ok` when the server took them (its answer has become the session
    // record); otherwise the answer, for the screen to say why.
    QCoro::Task<ServiceResult> editProfile(int userId, QString name, QString phone, QString email, QString platformOrder) const;
    // The version the server names as current for this platform and where its installer is.
    struct VersionOffer
    {
        QString latest;
        QString downloadUrl;
    };
    // The server's current version when it differs from this program's (older or newer);
    // nothing when it is the same, or when the request or its answer failed (the console says
    // why).
    QCoro::Task<std::optional<VersionOffer>> offeredVersion() const;
    QCoro::Task<int> editLogo(QString userId, QString logo) const;

    // The program's own version text.
    static QString appVersion();

private:
    ServiceClient m_client;
};
