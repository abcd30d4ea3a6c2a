/*
 * Stateless helpers that turn a shipment into a web view's arguments, an outside page or a copied
 * text. webViewArgs() only computes and leaves the navigation to its caller, while tellCustomer()
 * and copyWithBar() act at once through the context. Both of these work without a clipboard,
 * skipping just the copying.
 */
#include "tracking/row_actions.h"

#include "config/config.h"
#include "config/deployment.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/navigator.h"

using namespace std::chrono_literals;

std::optional<RouteArgs::WebViewURL> RowActions::webViewArgs(const Config &config, const ShipmentRecord &record, WebMode mode)
{
    const QString company = record.company();
    const QList<Config::LogisticLink> &carriers = config.logisticLinks;
    qsizetype carrier = -1;
    // The loop ends at the first carrier whose name equals the shipment's company exactly, so with
    // duplicate names the earlier one wins.
    for (qsizetype i = 0; i < carriers.size() && carrier < 0; ++i) {
        if (carriers.at(i).name == company)
            carrier = i;
    }
    if (carrier < 0)
        return std::nullopt;
    const bool tracking = mode == WebMode::Tracking;
    // The number is appended as it stands, so the configured tracking page must end right where
    // the number belongs.
    const QString url = tracking ? carriers.at(carrier).trackingPage + record.trackingNumber()
                                 : carriers.at(carrier).secondPage;
    // A carrier with no second page still opens the web view: its invalid-address panel, under
    // the carrier's own title, says there is nothing to fetch there.
    RouteArgs::WebViewURL args;
    args.url = url;
    args.title = QStringLiteral("ຂົນສົ່ງ") + company;
    // The position in config.logisticLinks, so the receiver has to index that same list.
    args.logisticIndex = int(carrier);
    args.tracking = tracking;
    // Tracking mode carries no customer phone and an id of 0. The two fetch modes carry both and
    // differ only in the saving flag.
    args.clientPhone = tracking ? QString() : record.clientPhone();
    args.id = tracking ? 0 : record.id();
    args.saving = mode == WebMode::FetchAndSave;
    return args;
}

QVariantList RowActions::notifyPages()
{
    // The page value sent to the view is the number tellCustomer() switches on.
    auto page = [](Page value, const QString &image) { return QVariantMap{{QStringLiteral("page"), int(value)}, {QStringLiteral("image"), image}}; };
    return {
        page(Facebook, QStringLiteral("../assets/app/fb.png")),
        page(WhatsApp, QStringLiteral("../assets/app/whatsapp.png")),
        page(TikTok, QStringLiteral("../assets/app/tk.png")),
    };
}

void RowActions::tellCustomer(AppContext &context, int page, const ShipmentRecord &record, const QString &whatsAppText)
{
    QString address;
    switch (page) {
    case Facebook:
        address = QStringLiteral(BRISKO_FACEBOOK_PAGE);
        break;
    case WhatsApp:
        // Fully encoded, so spaces and non-Latin letters in the message become percent escapes in
        // the address.
        address = Config::whatsAppWebLink(QStringLiteral("85620") + record.clientPhone(), whatsAppText).toString(QUrl::FullyEncoded);
        break;
    case TikTok:
        address = QStringLiteral(BRISKO_TIKTOK_PAGE);
        break;
    default:
        // Leaving here keeps the clipboard untouched for an unknown page.
        return;
    }
    if (Clipboard *clipboard = context.platform.clipboard)
        clipboard->setText(record.paymentCode());
    startDetached(Helpers::openExternal(context, address), "outside page");
}

void RowActions::copyWithBar(AppContext &context, const QString &text, const QString &title, const QString &message)
{
    if (Clipboard *clipboard = context.platform.clipboard)
        clipboard->setText(text);
    if (!context.navigator)
        return;
    // Created only after the navigator check, because the pointer is handed to showMessageBar()
    // and kept nowhere here.
    auto *bar = new MessageBar;
    bar->title = title;
    bar->text = message;
    bar->icon = QStringLiteral("done_all");
    bar->background = QColor(0xFF1B5E20);
    bar->top = true;
    context.navigator->showMessageBar(bar, 2s);
}
