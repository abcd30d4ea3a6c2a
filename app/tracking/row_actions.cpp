#include "tracking/row_actions.h"

#include "config/config.h"
#include "config/deployment.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/navigator.h"
#include "tracking/tracking_model.h"

using namespace std::chrono_literals;

QVariantMap RowActions::webViewArgs(const Config &config, const QJsonObject &record, WebMode mode)
{
    const QString company = TrackingModel::text(record, QStringLiteral("company_logistic"));
    const QList<Config::LogisticLink> &carriers = config.logisticLinks;
    qsizetype carrier = -1;
    for (qsizetype i = 0; i < carriers.size() && carrier < 0; ++i) {
        if (carriers.at(i).name == company)
            carrier = i;
    }
    if (carrier < 0)
        return {};
    const bool tracking = mode == WebMode::Tracking;
    const QString url = tracking ? carriers.at(carrier).trackingPage + TrackingModel::text(record, QStringLiteral("tracking_number"))
                                 : carriers.at(carrier).secondPage;
    // A carrier with no second page still opens the web view: its invalid-address panel, under
    // the carrier's own title, says there is nothing to fetch there.
    return QVariantMap{
        {QStringLiteral("url"), url},
        {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + company)},
        {QStringLiteral("logisticIndex"), int(carrier)},
        {QStringLiteral("tracking"), tracking},
        {QStringLiteral("clientPhone"), tracking ? QString() : TrackingModel::text(record, QStringLiteral("client_phone"))},
        {QStringLiteral("id"), tracking ? 0 : TrackingModel::id(record)},
        {QStringLiteral("saving"), mode == WebMode::FetchAndSave},
    };
}

QVariantList RowActions::notifyPages()
{
    auto page = [](Page value, const QString &image) { return QVariantMap{{QStringLiteral("page"), int(value)}, {QStringLiteral("image"), image}}; };
    return {
        page(Facebook, QStringLiteral("../assets/app/fb.png")),
        page(WhatsApp, QStringLiteral("../assets/app/whatsapp.png")),
        page(TikTok, QStringLiteral("../assets/app/tk.png")),
    };
}

void RowActions::tellCustomer(AppContext &context, int page, const QJsonObject &record, const QString &whatsAppText)
{
    QString address;
    switch (page) {
    case Facebook:
        address = QStringLiteral(BRISKO_FACEBOOK_PAGE);
        break;
    case WhatsApp:
        address = Config::whatsAppWebLink(QStringLiteral("85620") + TrackingModel::text(record, QStringLiteral("client_phone")), whatsAppText).toString(QUrl::FullyEncoded);
        break;
    case TikTok:
        address = QStringLiteral(BRISKO_TIKTOK_PAGE);
        break;
    default:
        return;
    }
    if (Clipboard *clipboard = context.platform.clipboard)
        clipboard->setText(TrackingModel::text(record, QStringLiteral("payment_code")));
    startDetached(Helpers::openExternal(context, address), "outside page");
}

void RowActions::copyWithBar(AppContext &context, const QString &text, const QString &title, const QString &message)
{
    if (Clipboard *clipboard = context.platform.clipboard)
        clipboard->setText(text);
    if (!context.navigator)
        return;
    auto *bar = new MessageBar;
    bar->title = title;
    bar->text = message;
    bar->icon = QStringLiteral("done_all");
    bar->background = QColor(0xFF1B5E20);
    bar->top = true;
    context.navigator->showMessageBar(bar, 2s);
}
