#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// The account endpoints of the shop's server. Every operation is asynchronous, never fails
// with an exception, and answers a neutral default when the request fails.
class ApiUser
{
public:
    static QCoro::Task<bool> refreshToken(QJsonObject body);
    static QCoro::Task<QJsonObject> protectedRoute();
    static QCoro::Task<QJsonObject> login(QJsonObject body);
    static QCoro::Task<QJsonObject> signup(QJsonObject body);
    static QCoro::Task<bool> saveFirebaseToken();
    static QCoro::Task<bool> checkUsedVersion();
    // Asks which version is current for this platform; when it differs from this program's
    // (older or newer), offers the upgrade and, if taken, downloads and opens the installer.
    static QCoro::Task<> checkVersionApp();
    static QCoro::Task<int> editLogo(QString userId, QString logo);

    // The program's own version text.
    static QString appVersion();
};
