#pragma once

#include "records/cart_line.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The arguments of the routes that take any, as types every area can build: a screen that leads
// to another fills in the other's struct, and the route module hands the screen the struct read
// back (`fromArgs`). The navigator carries them as a map (`toArgs`), so a route can also be
// opened by name from a table.
namespace RouteArgs {

// The shipment list: the initial search text; empty for none.
struct ListTracking
{
    QString search;
    QVariantMap toArgs() const;
    static ListTracking fromArgs(const QVariantMap &args);
};

// The notice lists (arrived, received, long pending): the statuses whose shipments are listed.
struct NoticeList
{
    QStringList statuses;
    QVariantMap toArgs() const;
    static NoticeList fromArgs(const QVariantMap &args);
};

// The shipment form: a new parcel from a sale (the items' names, the amount as a whole number
// and the sale's code; no code gives "payment_code" null), or `record`, the shipment to edit
// (its "Tracking" object).
struct FormTracking
{
    std::optional<QJsonObject> record;
    QString productDetail;
    QString amount;
    std::optional<QString> paymentCode;
    QVariantMap toArgs() const;
    static FormTracking fromArgs(const QVariantMap &args);
};

// The shipments of one sale.
struct ReportTrackingByNumber
{
    QString paymentCode;
    QString dateOrder; // already written as the caller shows dates
    QVariantMap toArgs() const;
    static ReportTrackingByNumber fromArgs(const QVariantMap &args);
};

// The carrier's web page.
struct WebViewURL
{
    QString url;
    QString title;
    int logisticIndex = -1;
    bool tracking = false;   // tracking mode; fetch mode otherwise
    QString clientPhone;     // typed into the page in fetch mode
    int id = 0;              // the shipment that gets the number read
    bool saving = false;     // fetch mode: store the number read
    QVariantMap toArgs() const;
    static WebViewURL fromArgs(const QVariantMap &args);
};

// The product form: the product to edit, none for a new one.
struct FormProduct
{
    std::optional<QJsonObject> product;
    QVariantMap toArgs() const;
    static FormProduct fromArgs(const QVariantMap &args);
};

// The carrier account form: the carrier's Lao name.
struct FormLogistics
{
    QString logisticsName;
    QVariantMap toArgs() const;
    static FormLogistics fromArgs(const QVariantMap &args);
};

// The counter: whether it sells an online order, and that order's number.
struct Pos
{
    bool forOrder = false;
    std::optional<QString> orderNumber;
    QVariantMap toArgs() const;
    static Pos fromArgs(const QVariantMap &args);
};

// The payment screen: the counter's cart (the object itself, which the payment screen reads
// and sells), and the online order being sold, if any.
struct Payment
{
    QObject *cart = nullptr;
    std::optional<QString> orderNumber;
    QVariantMap toArgs() const;
    static Payment fromArgs(const QVariantMap &args);
};

// The receipt: the sale as made, and the online order it sold, if any.
struct Receipt
{
    double total = 0;
    QList<CartLine> items;
    double discount = 0;
    double toPay = 0;
    double paid = 0;
    double change = 0;
    QString paymentCode;
    QString paymentDate;
    std::optional<QString> orderNumber;
    // A sale made while the server could not be reached: its entry in the outbox (0: recorded).
    qint64 waitingId = 0;
    QVariantMap toArgs() const;
    static Receipt fromArgs(const QVariantMap &args);
};

} // namespace RouteArgs
