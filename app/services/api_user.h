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
    // The shop's details: 1 when the server took them (its answer becomes the session record,
    // the edit dialog closes and a notice shows for three seconds), 0 otherwise.
    static QCoro::Task<int> editProfile(int userId, QString name, QString phone, QString email, QString platformOrder);
    // Asks which version is current for this platform; when it differs from this program's
    // (older or newer), offers the upgrade and, if taken, downloads and opens the installer.
    static QCoro::Task<> checkVersionApp();
    static QCoro::Task<int> editLogo(QString userId, QString logo);

    // The program's own version text.
    static QString appVersion();
};
