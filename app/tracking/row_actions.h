#pragma once

#include "records/route_args.h"
#include "records/shipment_record.h"

#include <optional>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class AppContext;
class Config;

// What every shipment screen does with one shipment the same way: open the carrier's page in
// the web view, tell the customer on an outside page, and copy a value with a message bar.
namespace RowActions {

// How a carrier's page is opened in the web view.
enum class WebMode { Tracking, FetchAndSave, FetchOnly };
// The outside pages of the "tell the customer" buttons, in the order the buttons stand.
enum Page { Facebook = 0, WhatsApp = 1, TikTok = 2 };

// The web view's route arguments for a shipment in a mode; none when the shipment's carrier is
// unknown.
std::optional<RouteArgs::WebViewURL> webViewArgs(const Config &config, const ShipmentRecord &record, WebMode mode);

// The buttons' pages and images, in order, for the view.
QVariantList notifyPages();
// Copies the shipment's "payment_code" and opens the page: Facebook's or TikTok's, or the
// WhatsApp chat with "85620" and the customer's phone holding `whatsAppText`. Nothing for a
// page out of range.
void tellCustomer(AppContext &context, int page, const ShipmentRecord &record, const QString &whatsAppText);

// Copies `text` and shows, at the top for two seconds, the dark green bar that says so.
void copyWithBar(AppContext &context, const QString &text, const QString &title, const QString &message);

} // namespace RowActions
