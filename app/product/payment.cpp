/*
 * Works out what a sale costs, sends it to the payment service and hands the result to the receipt
 * screen. The totals are set from the cart first, a discount then lowers the amount due, and the
 * amount handed over is measured against that. Each of these steps emits changed() so that the
 * bound properties are read again. Confirming starts a coroutine that sends the body and ends in
 * one of three ways: recorded, kept in the outbox for later, or neither, which leaves the screen
 * open.
 */
#include "product/payment.h"

#include "config/config.h"
#include "config/preferences.h"
#include "core/clock.h"
#include "core/detached.h"
#include "kit/amount_format.h"
#include "kit/lost_answer.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "product/calculator.h"
#include "product/receipt.h"
#include "records/sale_record.h"
#include "services/services.h"
#include "services/session.h"

#include <cmath>

Payment::Payment(AppContext &context, Cart *cart, QObject *parent) : Screen(context, parent), m_cart(cart) { }

void Payment::initState()
{
    calculateTotal();
}

// Starts with the paid amount equal to the total, so no change is due. A cart that is gone counts
// as 0, since m_cart is a QPointer.
void Payment::calculateTotal()
{
    m_total = m_cart ? m_cart->total() : 0;
    m_toPay = m_total;
    m_paid = m_total;
    m_paidText = AmountFormat::format(m_paid);
    m_discountText = AmountFormat::format(m_discount);
    Q_EMIT changed();
}

// Applies a discount and puts the paid amount back to exactly what is due, dropping an amount
// typed earlier. With a total of 50000, a discount of 5000 gives 45000 to pay, 45000 paid and 0
// change.
void Payment::calculateChange(double amount)
{
    m_inconsistent = amount > m_total;
    m_paidEnabled = !m_inconsistent;
    m_toPay = m_total - amount;
    m_paid = m_total - amount;
    m_discount = amount;
    m_change = m_paid - m_toPay;
    m_paidText = AmountFormat::format(m_paid);
    m_discountText = AmountFormat::format(amount);
    Q_EMIT changed();
}

// Compares with the m_toPay left by the last total or discount: with 45000 due, 60000 gives 15000
// change, while 40000 marks the figures inconsistent and confirm() does nothing.
void Payment::calculateReturn(double amount)
{
    m_inconsistent = amount < m_toPay;
    m_paid = amount;
    m_paidText = AmountFormat::format(amount);
    m_change = amount - m_toPay;
    Q_EMIT changed();
}

void Payment::discountEdited(const QString &typed)
{
    calculateChange(AmountFormat::read(AmountFormat::groupTyped(typed)));
}

void Payment::paidEdited(const QString &typed)
{
    // With a discount above the total, m_toPay is negative, so a paid amount of 0 would pass
    // calculateReturn() and clear m_inconsistent. Ignoring the edit keeps the sale blocked until
    // the discount is corrected.
    if (!m_paidEnabled)
        return;
    calculateReturn(AmountFormat::read(AmountFormat::groupTyped(typed)));
}

QString Payment::money(double amount) const
{
    return Config::currencyFormat(amount) + QStringLiteral(" ກີບ");
}

OrderedJson Payment::paymentBody()
{
    // The discount cut to its whole part, toward zero.
    const double whole = std::trunc(m_discount);
    // Converting a double outside the range of qint64 is undefined, so a non-finite or huge value
    // is sent as "0". A discount of 1500.75 is sent as "1500".
    const QString discount = std::isfinite(whole) && std::abs(whole) < 9e15 ? QString::number(qint64(whole)) : QStringLiteral("0");
    const QList<OrderedJson> items = m_cart ? m_cart->toJson() : QList<OrderedJson>();
    OrderedJson body;
    body.add(QStringLiteral("user_id"), Session::userId(preferences()))
        .add(QStringLiteral("items"), items)
        .add(QStringLiteral("discount_amount"), discount)
        .add(QStringLiteral("payment_code"), m_orderNumber.value_or(QString()));
    return body;
}

QCoro::Task<> Payment::createPayment()
{
    // A second confirm during a request ends here. The flag is set before the first co_await, so
    // no other call can slip in between.
    if (m_submitting)
        co_return;
    // The screen can be destroyed while the coroutine is suspended; members may be touched after
    // an await only once this pointer has been checked.
    QPointer<Payment> self(this);
    m_submitting = true;
    Q_EMIT changed();
    OrderedJson body = paymentBody();
    // The same sale keeps its key, so a confirm after a lost answer is recorded once.
    const QString key = m_saleKey.forRequest(body.toJson());
    Outbox &outbox = services().outbox;
    // (Two awaits in one conditional expression are more than g++ 12 builds soundly.)
    ApiPayment::Attempt attempt;
    if (outbox.available())
        attempt = co_await services().payment.createPaymentOrKeep(body, key);
    else
        attempt = co_await services().payment.createPayment(body, key);
    if (!self)
        co_return;
    const QJsonObject answer = attempt.answer;
    m_outcomeUnknown = attempt.outcomeUnknown;
    const QJsonValue status = answer.value(QStringLiteral("status"));
    // A status that is not a JSON boolean, such as the text "true", does not count as recorded.
    const bool recorded = status.isBool() && status.toBool();
    // No answer came (the server cannot be reached, or its answer was lost): the sale is kept,
    // exactly as sent and with its key, and goes to the server once it answers again. The
    // goods leave with the customer now.
    const QDateTime now = Clock::now();
    // Stays 0 when the sale was recorded or its outcome is known, so a refused sale is not queued.
    const qint64 kept = !recorded && attempt.outcomeUnknown ? outbox.addSale(body.toJson(), key, qint64(std::trunc(m_toPay)), now) : 0;
    if (recorded || kept > 0) {
        Receipt::Sale sale;
        sale.total = m_total;
        if (m_cart)
            sale.items = m_cart->lines();
        sale.discount = m_discount;
        sale.toPay = m_toPay;
        sale.paid = m_paid;
        sale.change = m_change;
        sale.orderNumber = m_orderNumber;
        if (recorded) {
            const SaleRecord made(answer);
            sale.paymentCode = made.paymentCode();
            sale.paymentDate = made.paymentDate();
        } else {
            sale.waitingId = kept;
            sale.paymentDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        // Reached once the sale is recorded or kept; a refused one skips this and holds on to its
        // key for the next try.
        m_saleKey.renew();
        // This screen ends here.
        navigator().replaceAllWith(RouteNames::Receipt, sale.toArgs());
        if (!self)
            co_return;
    }
    m_submitting = false;
    Q_EMIT changed();
}

QString Payment::outcomeUnknownText()
{
    return LostAnswer::text(QStringLiteral("ການຂາຍນີ້"), QStringLiteral("ຢືນຢັນ"));
}

void Payment::confirm()
{
    if (m_inconsistent)
        return;
    startDetached(createPayment(), "sale");
}

void Payment::openCalculator()
{
    navigator().push(Calculator::makeRoute(this));
}

void Payment::back()
{
    closeSelf();
}
