/*
 * Holds one finished sale, turns it into the texts of the receipt, and leads on to printing, the
 * next sale or the shipment form. The sale arrives through the constructor and changes later only
 * when the outbox reports it sent; the shop's details come from the stored session record in
 * initState(). Printing runs as a coroutine: print() starts printReceipt(), which gives the
 * printer a callback that grabs the item handed over by setPrintable().
 */
#include "product/receipt.h"

#include "config/config.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/image_store.h"
#include "kit/item_capture.h"
#include "kit/navigator.h"
#include "product/pos.h"
#include "records/sale_record.h"
#include "services/services.h"
#include "services/session.h"
#include "kit/route_names.h"

#include <cmath>

using namespace std::chrono_literals;

Receipt::Receipt(AppContext &context, Sale sale, QObject *parent)
    : Screen(context, parent)
    , m_sale(std::move(sale))
    , m_printer(new ShopPrinter(context, PrinterChooser::Permission::AnswerIgnored, this))
{
    QObject::connect(&context.services->outbox, &Outbox::sent, this, [this](qint64 id, const QJsonObject &answer) {
        // A receipt that is not waiting holds 0, so an id of 0 would otherwise match it. Signals
        // for other sales are ignored.
        if (id == 0 || id != m_sale.waitingId)
            return;
        const SaleRecord made(answer);
        // Clearing the id ends waiting() and makes a repeated signal for this sale fall out at the
        // test above. Only the number and the date change here; items and summary are CONSTANT
        // properties and would not be read again.
        m_sale.waitingId = 0;
        m_sale.paymentCode = made.paymentCode();
        // An answer without a date keeps the one the receipt already shows.
        if (!made.paymentDate().isEmpty())
            m_sale.paymentDate = made.paymentDate();
        Q_EMIT changed();
    });
}

void Receipt::initState()
{
    getUser();
    startDetached(initBluetooth(), "Bluetooth printer");
}

void Receipt::getUser()
{
    m_user = Session::record(preferences());
    m_logoSource = context().images->shopLogoSource(m_user.value(QStringLiteral("logo")));
    Q_EMIT changed();
}

QString Receipt::shopName() const
{
    const QJsonValue name = m_user.value(QStringLiteral("name"));
    return name.isString() ? name.toString() : QString();
}

QString Receipt::phone() const
{
    const QJsonValue phone = m_user.value(QStringLiteral("phone"));
    // The phone may be stored as text or as a number. Going through qint64 prints all the digits:
    // 20123456 stays "20123456", where the double itself would print as "2.01235e+07".
    return phone.isString() ? phone.toString() : phone.isDouble() ? QString::number(qint64(phone.toDouble())) : QString();
}

QString Receipt::date() const
{
    return m_sale.paymentDate.section(QLatin1Char(' '), 0, 0);
}

QString Receipt::time() const
{
    // Takes the part after the last space, as date() takes the part before the first. A text
    // without a space comes back whole from both.
    return m_sale.paymentDate.section(QLatin1Char(' '), -1, -1);
}

QVariantList Receipt::items() const
{
    QVariantList list;
    for (const CartLine &line : m_sale.items)
        list << QVariantMap{{QStringLiteral("name"), line.productName},
                            {QStringLiteral("quantity"), QString::number(line.productQuantity)},
                            {QStringLiteral("amount"), QString(Config::currencyFormat(line.amount()) + QStringLiteral(" ກີບ"))}};
    return list;
}

QVariantList Receipt::summary() const
{
    auto row = [](const QString &label, double amount, const QColor &colour) {
        return QVariantMap{{QStringLiteral("label"), label},
                           {QStringLiteral("amount"), QString(Config::currencyFormat(amount) + QStringLiteral(" ກີບ"))},
                           {QStringLiteral("colour"), colour}};
    };
    return {row(QStringLiteral("ລາຄາທັງຫມົດ"), m_sale.total, QColor(0xFF000000)),
            row(QStringLiteral("ສ່ວນຫຼຸດ"), m_sale.discount, QColor(0xFF4CAF50)),
            row(QStringLiteral("ເງີນທີ່ຕ້ອງຈ່າຍ"), m_sale.toPay, QColor(0xFFF44336)),
            row(QStringLiteral("ເງີນທີ່ຈ່າຍ"), m_sale.paid, QColor(0xFF2196F3)),
            row(QStringLiteral("ເງີນທອນ"), m_sale.change, QColor(0xFF4CAF50))};
}

int Receipt::paperWidth() const
{
    return m_printer->paperDots(m_printer->channel());
}

QCoro::Task<> Receipt::initBluetooth()
{
    // On other channels there is nothing to prepare, and the task ends at once.
    if (m_printer->channel() == PrinterChannel::Bluetooth)
        co_await m_printer->chooser(PrinterChannel::Bluetooth)->initBluetooth(PrinterChooser::Permission::AnswerIgnored);
}

QCoro::Task<QImage> Receipt::capturePrintable()
{
    // m_printable is a QPointer, so it reads as null before the layout hands the item over and
    // after that item is destroyed.
    return ItemCapture::grab(m_printable, 1);
}

QCoro::Task<bool> Receipt::printReceipt()
{
    // The channel is ignored because the same picture serves them all; its width was already
    // settled by paperWidth() in the layout.
    return m_printer->print([this](PrinterChannel) { return capturePrintable(); });
}

void Receipt::setPrintable(QQuickItem *item)
{
    m_printable = item;
}

void Receipt::print()
{
    startDetached(printReceipt(), "receipt printing");
}

void Receipt::nextSale()
{
    // A sale that carries an order number goes back to the list of orders, another one to the
    // counter.
    if (m_sale.orderNumber)
        navigator().replaceAllWith(RouteNames::ListOrder);
    else
        navigator().replaceAllWith(RouteNames::Pos, Pos::Args{false}.toArgs());
}

void Receipt::delivery()
{
    // A parcel names its sale by the sale's number, which a sale waiting to be sent does not
    // have yet: the parcel is recorded once the sale is.
    if (waiting()) {
        showWarning(QStringLiteral("ການຂາຍນີ້ຍັງລໍຖ້າສົ່ງຂໍ້ມູນ: ບັນທຶກການຈັດສົ່ງໄດ້ເມື່ອເຊື່ອມຕໍ່ເຊີບເວີໄດ້ແລ້ວ."));
        return;
    }
    QStringList names;
    for (const CartLine &line : m_sale.items)
        names << line.productName;
    // The form takes a whole amount as text: 12500.75 becomes "12500". An infinite or NaN amount
    // becomes "0", since converting it to an integer is undefined.
    const double whole = std::trunc(m_sale.toPay);
    RouteArgs::FormTracking args;
    args.productDetail = names.join(QStringLiteral(", "));
    args.amount = QString::number(qint64(std::isfinite(whole) ? whole : 0));
    // Without a number the argument stays as RouteArgs sets it by default.
    if (!m_sale.paymentCode.isEmpty())
        args.paymentCode = m_sale.paymentCode;
    navigator().pushNamed(RouteNames::FormTracking, args.toArgs());
}
