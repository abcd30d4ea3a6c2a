#include "product/payment.h"

#include "config/config.h"
#include "config/preferences.h"
#include "kit/amount_format.h"
#include "kit/detached.h"
#include "kit/navigator.h"
#include "product/calculator.h"
#include "product/product_record.h"
#include "services/api_product.h"
#include "services/session.h"

#include <cmath>

Payment::Payment(AppContext &context, Cart *cart, QObject *parent) : Screen(context, parent), m_cart(cart) { }

void Payment::initState()
{
    calculateTotal();
}

void Payment::calculateTotal()
{
    m_total = m_cart ? m_cart->total() : 0;
    m_toPay = m_total;
    m_paid = m_total;
    m_paidText = AmountFormat::format(m_paid);
    m_discountText = AmountFormat::format(m_discount);
    Q_EMIT changed();
}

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
    const std::optional<QString> orderNumber = preferences().getString(QStringLiteral("order_number"));
    // The discount cut to its whole part, toward zero.
    const double whole = std::trunc(m_discount);
    const QString discount = std::isfinite(whole) && std::abs(whole) < 9e15 ? QString::number(qint64(whole)) : QStringLiteral("0");
    const QList<OrderedJson> items = m_cart ? m_cart->toJson() : QList<OrderedJson>();
    OrderedJson body;
    body.add(QStringLiteral("user_id"), Session::userId(preferences()))
        .add(QStringLiteral("items"), items)
        .add(QStringLiteral("discount_amount"), discount)
        .add(QStringLiteral("payment_code"), orderNumber.value_or(QString()));
    return body;
}

QCoro::Task<> Payment::createPayment()
{
    if (m_submitting)
        co_return;
    QPointer<Payment> self(this);
    m_submitting = true;
    Q_EMIT changed();
    OrderedJson body = paymentBody();
    const QJsonObject answer = co_await ApiPayment::createPayment(body);
    if (!self)
        co_return;
    const QJsonValue status = answer.value(QStringLiteral("status"));
    if (status.isBool() && status.toBool()) {
        QVariantMap receipt{
            {QStringLiteral("total"), m_total},
            {QStringLiteral("items"), m_cart ? m_cart->toVariantList() : QVariantList()},
            {QStringLiteral("discount"), m_discount},
            {QStringLiteral("toPay"), m_toPay},
            {QStringLiteral("paid"), m_paid},
            {QStringLiteral("change"), m_change},
            {QStringLiteral("payment_code"), ProductRecord::text(answer.value(QStringLiteral("payment_code")))},
            {QStringLiteral("payment_date"), ProductRecord::text(answer.value(QStringLiteral("payment_date")))},
        };
        // This screen ends here.
        navigator().replaceAllWith(QStringLiteral("Receipt"), receipt);
        if (!self)
            co_return;
    }
    m_submitting = false;
    Q_EMIT changed();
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
    if (Route *route = navigator().topScreen(); route && route->screen() == this)
        navigator().close(route);
}
