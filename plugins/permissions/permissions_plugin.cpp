/*
 * Grants each permission asked for without suspending; a name given twice yields one entry. The
 * settings page opens on Windows only, elsewhere the call does nothing.
 */
#include "permissions_plugin.h"

#include <QDesktopServices>
#include <QUrl>

QCoro::Task<QHash<QString, PermissionService::Status>> PermissionsPlugin::request(QStringList permissions)
{
    QHash<QString, Status> result;
    for (const QString &permission : permissions)
        result.insert(permission, Status::Granted);
    co_return result;
}

void PermissionsPlugin::openAppSettings()
{
#ifdef Q_OS_WIN
    QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:bluetooth")));
#endif
}
