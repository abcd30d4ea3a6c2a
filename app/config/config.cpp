/*
 * Gathers the values the screens show and readies the HTTP client that requests go through. The
 * constants are set once, during construction, and an environment may replace the server list at
 * that moment. The store and the error hook are read later, at each call of baseDioApi(), so a
 * changed token or address takes effect with the next prepared request. When a request fails,
 * messageError() turns the response into dialog text without needing an instance. A missing
 * environment is tolerated throughout: built-in servers, empty address and token, no hook.
 */
#include "config/config.h"

#include "config/deployment.h"
#include "config/preferences.h"
#include "config/preference_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QPointer>

using namespace std::chrono_literals;

Config::Config(ClientEnvironment *environment, QObject *parent) : QObject(parent), m_environment(environment)
{
    fill();
}

// The environment is held through a QPointer, so this turns null once it is destroyed, and callers
// must test the result. The store pointer inside it is a plain one, so the store has to outlive
// the environment.
Preferences *Config::preferences() const
{
    return m_environment ? m_environment->preferences : nullptr;
}

void Config::fill()
{
    // Empty parts are dropped: "a;;b;" gives two servers, and an empty setting gives an empty list
    // rather than one blank entry.
    apiServers = QString::fromUtf8(BRISKO_API_SERVERS).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    supportPhone = QString::fromUtf8(BRISKO_SUPPORT_PHONE);
    supportEmail = QString::fromUtf8(BRISKO_SUPPORT_EMAIL);
    paymentTypes = {QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)"), QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)")};
    // The order is fixed by StatusPosition, which indexes this list: Done = 6 picks the seventh
    // text. An entry inserted or moved here needs the same change in the enum.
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
    // The tracking number is joined straight onto the second field, so that address must end
    // exactly where the number begins.
    logisticLinks = {
        {QStringLiteral("ອານຸສິດ"), QStringLiteral("https://app.anousith.express/landing/search_tracking/search_item?_bill_detail="),
         QStringLiteral("https://app.anousith.express/nextday/item_bill/bill_item/")},
        {QStringLiteral("ຮຸ່ງອາລູນ"), QStringLiteral("https://hal.hal-logistics.la/tracking/"),
         QStringLiteral("https://business.hal-logistics.la/parcel/shipment/status/out?tab=0&status=processing")},
        {QStringLiteral("ມີໄຊ"), QStringLiteral("https://mixayexpress.com/public/track/"), QString()},
        {QStringLiteral("ກຽງໄກ"), QStringLiteral("https://kiangkai.la/#/track/"), QString()},
    };
    printerTypes = {QStringLiteral("Bluetooth"), QStringLiteral("USB"), QStringLiteral("Network")};
    // Runs last so that the override replaces the whole built-in list instead of adding to it. An
    // empty override leaves the built-in servers in place.
    if (m_environment && !m_environment->apiServers.isEmpty())
        apiServers = m_environment->apiServers;
}

QString Config::currencyFormat(double amount)
{
    // The locale is fixed so that separators don't follow the computer's regional settings:
    // -1234.5 always reads "-1,234.50".
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(amount, 'f', 2);
}

// Returns the client held by this object, so the reference is valid as long as this Config lives.
// A second call overwrites the settings of the first.
HttpClient &Config::baseDioApi()
{
    Preferences *prefs = preferences();
    const QString token = prefs ? prefs->string(PrefKeys::apiKey) : QString();
    // With no stored address the base stays empty. HttpClient::resolve() then uses the path alone,
    // and a path without a host fails in send() before anything reaches the network.
    m_httpClient.baseUrl = prefs ? prefs->string(PrefKeys::urlAPI) : QString();
    m_httpClient.timeouts = HttpTimeouts{30s, 30s, 60s};
    // Assigning the whole table drops headers added since the last call. Without a token the
    // Authorization header is still present, holding just "Bearer ".
    m_httpClient.headers = {
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"Authorization", QByteArray("Bearer ") + token.toUtf8()},
    };
    // The hook is copied here, so one installed later reaches this client at the next call. An
    // empty hook makes fetch() return failures unchanged.
    m_httpClient.onError = m_environment ? m_environment->errorHook : HttpClient::ErrorHook();
    return m_httpClient;
}

// Looks for the server's own words under "detail", which may be a text, a number, a boolean, a
// list or an object with "msg". Whatever yields no words falls through to the general text, which
// ends with the status, or with "null" when no answer came.
QString Config::messageError(const HttpResponse &failure)
{
    // A detail that holds no words (an empty text, a list of empty messages) says nothing: the
    // general text is shown instead of an empty dialog.
    const auto words = [](const QJsonValue &value) { return value.isString() && !value.toString().trimmed().isEmpty(); };
    if (failure.hasResponse) {
        const QJsonValue body = failure.json();
        if (body.isObject()) {
            const QJsonValue detail = body.toObject().value(QStringLiteral("detail"));
            if (words(detail))
                return detail.toString();
            if (detail.isDouble())
                return QString::number(detail.toDouble());
            if (detail.isBool())
                return detail.toBool() ? QStringLiteral("true") : QStringLiteral("false");
            // Entries without usable words are skipped: [{"msg":"a"}, " ", "b"] becomes "a, b". If
            // none is left, the general text is used.
            if (detail.isArray()) {
                // A list of field errors: their messages, one after another.
                QStringList parts;
                for (const QJsonValue &item : detail.toArray()) {
                    if (words(item))
                        parts << item.toString();
                    else if (item.isObject() && words(item.toObject().value(QStringLiteral("msg"))))
                        parts << item.toObject().value(QStringLiteral("msg")).toString();
                }
                if (!parts.isEmpty())
                    return parts.join(QStringLiteral(", "));
            }
            if (detail.isObject()) {
                const QJsonValue msg = detail.toObject().value(QStringLiteral("msg"));
                if (words(msg))
                    return msg.toString();
            }
        }
    }
    return QStringLiteral("ເກີດຜິດພາດໃນການເຊື່ອມຕໍ່ກັບເຊີບເວີ, ຫຼື ກວດສອບອິນເຕີເນັດຂອງທ່ານ ")
        + (failure.hasResponse ? QString::number(failure.status) : QStringLiteral("null"));
}

// The number keeps its plus sign, encoded: "+856" is sent as "%2B856". Strict parsing takes the
// finished string as it is, without repairing it.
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
    // Here the number is part of the path and goes without plus signs. Other characters stay and
    // are encoded, so "+856 20" becomes "856%2020".
    QString number = phone;
    number.remove(QLatin1Char('+'));
    return QUrl(QString::fromUtf8(BRISKO_WHATSAPP_WEB) + QString::fromUtf8(QUrl::toPercentEncoding(number))
                    + QStringLiteral("?text=") + QString::fromUtf8(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

