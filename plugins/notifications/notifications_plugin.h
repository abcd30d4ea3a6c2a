#pragma once

#include "core/platform.h"

#include <memory>

class QSystemTrayIcon;

// The system's notifications on a desktop: the program's icon in the notification area (system
// tray) and its balloon or toast messages. The icon appears with the first message. Only the
// latest message can be clicked: the system reports a click without saying which message it was.
class NotificationsPlugin : public LocalNotifications
{
public:
    NotificationsPlugin();
    ~NotificationsPlugin() override;

    QString initialize() override;
    void show(int id, const QString &title, const QString &body, const QString &payload) override;

private:
    bool m_ready = false;
    std::unique_ptr<QSystemTrayIcon> m_tray;
    int m_lastId = 0;
    QString m_lastPayload;
};
