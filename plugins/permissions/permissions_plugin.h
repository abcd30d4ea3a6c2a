#pragma once

#include "core/platform.h"

// Run-time permissions. The desktop systems this program runs on do not ask the user for
// Bluetooth, location or nearby-device access per program, so every request is granted.
class PermissionsPlugin : public PermissionService
{
public:
    QCoro::Task<QHash<QString, Status>> request(QStringList permissions) override;
    void openAppSettings() override;
};
