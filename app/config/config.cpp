#include "config/config.h"

#include "config/deployment.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "kit/app_context.h"
#include "kit/console.h"
#include "kit/delays.h"
#include "kit/detached.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "services/api_user.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>

using namespace std::chrono_literals;

Config::Config(QObject *parent) : Config(Registry::get<AppContext>(), parent) { }

Config::Config(AppContext *context, QObject *parent) : QObject(parent), m_context(context)
{
    fill();
}

void Config::fill()
{
    apiServers = QString::fromUtf8(BRISKO_API_SERVERS).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    supportPhone = QString::fromUtf8(BRISKO_SUPPORT_PHONE);
    supportEmail = QString::fromUtf8(BRISKO_SUPPORT_EMAIL);
    paymentTypes = {QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)"), QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)")};
    trackingStatuses = {
        QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ"),
        QStringLiteral("ແພັກເຄື່ອງແລ້ວ"),
        QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ"),
        QStringLiteral("ຮອດໄປທາງແລ້ວ"),
        QStringLiteral("ລູກຄ້າເອົາເຄື່ອງແລ້ວ"),
        QStringLiteral("ລໍຖ້າຂົນສົ່ງໂອນເງີນ"),
        QStringLiteral("ສໍາເລັດ"),
        QStringLiteral("ເຄື່ອງຕີກັບ"),
        QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ"),
    };
    logisticLinks = {
        {QStringLiteral("ອານຸສິດ"), QStringLiteral("https://app.anousith.express/landing/search_tracking/search_item?_bill_detail="),
         QStringLiteral("https://app.anousith.express/nextday/item_bill/bill_item/")},
        {QStringLiteral("ຮຸ່ງອາລູນ"), QStringLiteral("https://hal.hal-logistics.la/tracking/"),
         QStringLiteral("https://business.hal-logistics.la/parcel/shipment/status/out?tab=0&status=processing")},
        {QStringLiteral("ມີໄຊ"), QStringLiteral("https://mixayexpress.com/public/track/"), QString()},
        {QStringLiteral("ກຽງໄກ"), QStringLiteral("https://kiangkai.la/#/track/"), QString()},
    };
    printerTypes = {QStringLiteral("Bluetooth"), QStringLiteral("USB")};
    if (m_context && !m_context->apiServers.isEmpty())
        apiServers = m_context->apiServers;
}

QString Config::currencyFormat(double amount)
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(amount, 'f', 2);
}

HttpClient &Config::baseDioApi()
{
    Preferences *prefs = m_context ? m_context->preferences : nullptr;
    const QString token = prefs ? prefs->string(QStringLiteral("apiKey")) : QString();
    m_httpClient.baseUrl = prefs ? prefs->string(QStringLiteral("urlAPI")) : QString();
    m_httpClient.timeouts = HttpTimeouts{30s, 30s, 60s};
    m_httpClient.headers = {
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", QByteArray("Bearer ") + token.toUtf8()},
    };
    m_httpClient.onError = [this](HttpClient &client, HttpRequest request, HttpResponse failure) {
        return onRequestError(client, std::move(request), std::move(failure), true);
    };
    return m_httpClient;
}

QCoro::Task<HttpResponse> Config::onRequestError(HttpClient &client, HttpRequest request, HttpResponse failure, bool mayRefresh)
{
    if (!m_context)
        co_return failure;
    QPointer<AppContext> context(m_context);
    static const QString refreshPath = QStringLiteral("/user/refresh-token");

    if (failure.hasResponse && failure.status == 401) {
        // The refresh request itself and a repeated request never start another refresh.
        if (!mayRefresh || request.path == refreshPath)
            co_return failure;
        const std::optional<QString> stored = context->preferences->getString(QStringLiteral("user"));
        if (!stored)
            co_return failure;
        const QJsonObject user = QJsonDocument::fromJson(stored->toUtf8()).object();
        const QJsonValue credential = user.value(QStringLiteral("key_active"));
        QJsonObject body;
        body.insert(QStringLiteral("key_active"), credential.isString() ? credential.toString() : QString());
        const bool refreshed = co_await ApiUser::refreshToken(body);
        if (!refreshed || !context)
            co_return failure;
        request.headers.insert("Authorization", QByteArray("Bearer ") + context->preferences->string(QStringLiteral("apiKey")).toUtf8());
        HttpResponse second = co_await client.send(request);
        if (second.failed())
            co_return co_await onRequestError(client, std::move(request), std::move(second), false);
        co_return second;
    }

    if (failure.hasResponse && failure.status == 403) {
        context->navigator->replaceAllWith(QStringLiteral("Login"));
        co_return failure;
    }

    QString shown = failure.hasResponse ? QString::fromUtf8(failure.body.left(300)) : QStringLiteral("null");
    console(QStringLiteral("Request %1 %2 failed: %3 (%4)").arg(QString::fromLatin1(request.method), request.path, failure.message, shown));
    if (!context->navigator->isDialogOpen()) {
        // Shown by the registry's Config, which outlives this request. The dialog is closed two
        // seconds later: only that dialog, never a route that appeared above it meanwhile.
        auto *shared = Registry::get<Config>();
        startDetached((shared ? shared : this)->showDialogError(failure, {}), "error dialog");
    }
    co_return failure;
}

QString Config::messageError(const HttpResponse &failure)
{
    if (failure.hasResponse) {
        const QJsonValue body = failure.json();
        if (body.isObject()) {
            const QJsonValue detail = body.toObject().value(QStringLiteral("detail"));
            if (detail.isString())
                return detail.toString();
            if (detail.isDouble())
                return QString::number(detail.toDouble());
            if (detail.isBool())
                return detail.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            if (detail.isArray()) {
                // A list of field errors: their messages, one after another.
                QStringList parts;
                for (const QJsonValue &item : detail.toArray()) {
                    if (item.isString())
                        parts << item.toString();
                    else if (item.isObject() && item.toObject().value(QStringLiteral("msg")).isString())
                        parts << item.toObject().value(QStringLiteral("msg")).toString();
                }
                if (!parts.isEmpty())
                    return parts.join(QStringLiteral(", "));
            }
            if (detail.isObject()) {
                const QJsonValue msg = detail.toObject().value(QStringLiteral("msg"));
                if (msg.isString())
                    return msg.toString();
            }
        }
    }
    return QStringLiteral("ເກີດຜິດພາດໃນການເຊື່ອມຕໍ່ກັບເຊີບເວີ, ຫຼື ກວດສອບອິນເຕີເນັດຂອງທ່ານ ")
        + (failure.hasResponse ? QString::number(failure.status) : QStringLiteral("null"));
}

QCoro::Task<> Config::showDialogError(HttpResponse failure, std::function<void()> onClosed)
{
    if (!m_context)
        co_return;
    QPointer<Navigator> nav(m_context->navigator);
    auto *spec = new DialogSpec;
    spec->icon = QStringLiteral("error");
    spec->iconColor = QColor(0xFFF44336);
    spec->text = messageError(failure) + QStringLiteral("! ");
    spec->textSize = 16;
    Route *route = Dialogs::make(QStringLiteral("ErrorDialog"), spec, false);
    QPointer<Route> guard(route);
    nav->push(route);
    co_await Delays::wait(2s);
    if (onClosed)
        onClosed();
    else if (nav && guard)
        nav->close(guard);
}

QCoro::Task<> Config::showAlert()
{
    if (!m_context)
        co_return;
    auto *spec = new DialogSpec;
    spec->icon = QStringLiteral("error");
    spec->iconColor = QColor(0xFFF44336);
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານປ້ອນລະຫັດຂົນສົ່ງກ່ອນ");
    co_await m_context->navigator->open(Dialogs::make(QStringLiteral("AlertDialog"), spec, true));
}

QUrl Config::whatsAppAppLink(const QString &phone, const QString &text)
{
    // Both values are encoded as query components, so "&", "#" or "+" in a message or a
    // number cannot change the link.
    return QUrl(QStringLiteral("whatsapp://send?phone=") + QString::fromUtf8(QUrl::toPercentEncoding(phone))
                    + QStringLiteral("&text=") + QString::fromUtf8(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

QUrl Config::whatsAppWebLink(const QString &phone, const QString &text)
{
    QString number = phone;
    number.remove(QLatin1Char('+'));
    return QUrl(QString::fromUtf8(BRISKO_WHATSAPP_WEB) + QString::fromUtf8(QUrl::toPercentEncoding(number))
                    + QStringLiteral("?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

QCoro::Task<> Config::openWhatsApp(QString phone, QString text)
{
    LinkOpener *links = m_context ? m_context->platform.links : nullptr;
    if (!links)
        co_return;
    QUrl link = whatsAppAppLink(phone, text);
    if (!links->canOpen(link)) {
        link = whatsAppWebLink(phone, text);
        if (!links->canOpen(link)) {
            console(QStringLiteral("Could not open WhatsApp."));
            co_return;
        }
    }
    links->open(link);
}

QCoro::Task<> Config::openExternal(QString url)
{
    LinkOpener *links = m_context ? m_context->platform.links : nullptr;
    const QUrl parsed(url, QUrl::StrictMode);
    if (links && parsed.isValid() && links->canOpen(parsed))
        links->open(parsed);
    co_return;
}

QCoro::Task<bool> Config::requestBluetoothPermissions()
{
    if (!m_context || !m_context->platform.permissions)
        co_return false;
    QPointer<AppContext> context(m_context);
    PermissionService *permissions = m_context->platform.permissions;
    const QStringList wanted{QStringLiteral("bluetoothScan"), QStringLiteral("bluetoothConnect"), QStringLiteral("location"), QStringLiteral("nearbyWifiDevices")};
    const auto statuses = co_await permissions->request(wanted);
    if (!context)
        co_return false;
    bool permanentlyDenied = false;
    bool denied = false;
    for (auto status : statuses) {
        permanentlyDenied |= status == PermissionService::Status::PermanentlyDenied;
        denied |= status != PermissionService::Status::Granted;
    }
    if (permanentlyDenied) {
        auto *spec = new DialogSpec;
        spec->title = QStringLiteral("ກະລຸນາອະນຸຍາດ");
        spec->text = QStringLiteral("ກະລຸນາເປີດອະນຸຍາດ Bluetooth ຫຼື Nearby devices ໃນການຕັ້ງຄ່າຂອງອຸປະກອນ");
        spec->buttons = {QStringLiteral("ປິດ"), QStringLiteral("ໄປທີ່ການຕັ້ງຄ່າ")};
        spec->primaryButton = 1;
        const QVariant choice = co_await context->navigator->open(Dialogs::make(QStringLiteral("PermissionDialog"), spec, true));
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
