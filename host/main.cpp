#include "first_frame.h"

#include "bluetooth_printer/bluetooth_printer_plugin.h"
#include "file_chooser/file_chooser_plugin.h"
#include "gallery/gallery_plugin.h"
#include "installer_check/installer_check_plugin.h"
#include "notifications/notifications_plugin.h"
#include "link_opening/link_opening_plugin.h"
#include "permissions/permissions_plugin.h"

#include "core/console.h"
#include "main.h"
#include "services/server_push.h"

#include <QApplication>
#include <QCoroTask>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Brisko"));
    QApplication::setOrganizationName(QStringLiteral("Brisko"));
    QApplication::setApplicationVersion(QStringLiteral(BRISKO_HOST_VERSION));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QApplication application(argc, argv);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const bool measureStartup = arguments.contains(QStringLiteral("--report-first-frame"));

    // The native services, registered in this order.
    FileChooserPlugin fileChooser;
    // Push messaging: no push-messaging service reaches a desktop, so messages come over the
    // program's own connection to its shop server and show as system notifications.
    ServerPush push;
    NotificationsPlugin notifications;
    GalleryPlugin gallery;
    PermissionsPlugin permissions;
    BluetoothPrinterPlugin bluetoothPrinter;
    LinkOpeningPlugin links;
    SystemClipboard clipboard;
    InstallerCheckPlugin installerCheck;
    PlatformServices platform;
    platform.files = &fileChooser;
    platform.push = &push;
    platform.notifications = &notifications;
    platform.camera = &gallery;
    platform.permissions = &permissions;
    platform.bluetoothPrinter = &bluetoothPrinter;
    platform.links = &links;
    platform.clipboard = &clipboard;
    platform.installerCheck = &installerCheck;

    QQmlApplicationEngine engine;
    int exitCode = 0;
    bool started = false;
    QCoro::connect(Brisko::main(engine, platform, arguments), &engine, [&](MyApp *app) {
        if (!app) {
            exitCode = 1;
            QCoreApplication::exit(1);
            return;
        }
        started = true;
        if (measureStartup) {
            for (QObject *object : engine.children())
                if (auto *window = qobject_cast<QQuickWindow *>(object))
                    reportFirstFrame(window);
            for (QWindow *window : QGuiApplication::topLevelWindows())
                if (auto *quick = qobject_cast<QQuickWindow *>(window))
                    reportFirstFrame(quick);
        }
    });
    const int code = application.exec();
    if (!started && exitCode == 0)
        return 1;
    return exitCode ? exitCode : code;
}
