/*
 * Drives dialogs, message bars and platform services through the AppContext the caller passes in.
 * The links, permissions and webBrowser pointers may be null and are tested before use: without
 * the service a helper ends quietly, and the permission request answers false. That request is the
 * one helper that needs the context again after suspending, so it tracks the context's lifetime.
 */
#include "kit/helpers.h"

#include "config/config.h"
#include "core/console.h"
#include "kit/app_context.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"

#include <QPointer>

using namespace std::chrono_literals;

// Finishes only once the alert is closed, and drops the result it closed with.
QCoro::Task<> Helpers::showAlert(AppContext &context)
{
    auto *content = new DialogContent;
    content->icon = QStringLiteral("error");
    content->iconColor = QColor(0xFFF44336);
    content->title = QStringLiteral("ແຈ້ງເຕືອນ");
    content->text = QStringLiteral("ທ່ານປ້ອນລະຫັດຂົນສົ່ງກ່ອນ");
    co_await context.navigator->open(Dialogs::make(QStringLiteral("AlertDialog"), content, true));
}

QCoro::Task<> Helpers::openWhatsApp(AppContext &context, QString phone, QString text)
{
    LinkOpener *links = context.platform.links;
    if (!links)
        co_return;
    // The web link is built only when this machine cannot open the app link; if neither opens, the
    // failure is logged and the caller is not told.
    QUrl link = Config::whatsAppAppLink(phone, text);
    if (!links->canOpen(link)) {
        link = Config::whatsAppWebLink(phone, text);
        if (!links->canOpen(link)) {
            console(QStringLiteral("Could not open WhatsApp."));
            co_return;
        }
    }
    links->open(link);
}

QCoro::Task<> Helpers::openExternal(AppContext &context, QString url)
{
    LinkOpener *links = context.platform.links;
    // Strict parsing makes a malformed address invalid instead of letting QUrl repair it, so it is
    // not opened.
    const QUrl parsed(url, QUrl::StrictMode);
    if (links && parsed.isValid() && links->canOpen(parsed))
        links->open(parsed);
    co_return;
}

QCoro::Task<bool> Helpers::requestBluetoothPermissions(AppContext &appContext)
{
    if (!appContext.platform.permissions)
        co_return false;
    // The screen may be torn down while the system's prompt is up; the pointer then reads null and
    // the answer is false.
    QPointer<AppContext> context(&appContext);
    PermissionService *permissions = appContext.platform.permissions;
    const QStringList wanted{QStringLiteral("bluetoothScan"), QStringLiteral("bluetoothConnect"), QStringLiteral("location"), QStringLiteral("nearbyWifiDevices")};
    const auto statuses = co_await permissions->request(wanted);
    if (!context)
        co_return false;
    bool permanentlyDenied = false;
    bool denied = false;
    for (auto status : statuses) {
        // Permanent denial sets both flags: Granted, Denied, PermanentlyDenied leaves both true.
        // It is therefore tested first below, and shows the dialog without the message bar.
        permanentlyDenied |= status == PermissionService::Status::PermanentlyDenied;
        denied |= status != PermissionService::Status::Granted;
    }
    if (permanentlyDenied) {
        auto *content = new DialogContent;
        content->title = QStringLiteral("ກະລຸນາອະນຸຍາດ");
        content->text = QStringLiteral("ກະລຸນາເປີດອະນຸຍາດ Bluetooth ຫຼື Nearby devices ໃນການຕັ້ງຄ່າຂອງອຸປະກອນ");
        content->buttons = {QStringLiteral("ປິດ"), QStringLiteral("ໄປທີ່ການຕັ້ງຄ່າ")};
        content->primaryButton = 1;
        const QVariant choice = co_await context->navigator->open(Dialogs::make(QStringLiteral("PermissionDialog"), content, true));
        // Button 1 is the second one, which leads to the settings. The answer stays false even
        // then, so the caller has to ask again afterwards.
        if (context && choice.toInt() == 1 && choice.isValid())
            context->platform.permissions->openAppSettings();
        co_return false;
    }
    if (denied) {
        auto *bar = new MessageBar;
        bar->title = QStringLiteral("Permission Required");
        bar->text = QStringLiteral("Bluetooth permission not allowed");
        bar->icon = QStringLiteral("bluetooth_disabled");
        context->navigator->showMessageBar(bar, 3s);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> Helpers::clearAllCacheWebView(AppContext &context)
{
    if (WebBrowser *browser = context.platform.webBrowser)
        co_await browser->clearCookies();
}
