#pragma once

#include "records/route_args.h"
#include "kit/screen.h"
#include "services/idempotency_key.h"
#include "product/cart.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QPointer>

// Between the cart and the receipt: the total, a discount (typed or from the calculator), the
// amount handed over, what is to pay and the change; refuses inconsistent figures and records
// the sale. Works on the counter's cart itself.
class Payment : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double discount READ discount NOTIFY changed)
    Q_PROPERTY(double toPay READ toPay NOTIFY changed)
    Q_PROPERTY(double paid READ paid NOTIFY changed)
    Q_PROPERTY(double change READ change NOTIFY changed)
    Q_PROPERTY(bool inconsistent READ inconsistent NOTIFY changed)
    Q_PROPERTY(bool paidEnabled READ paidEnabled NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY changed)
    Q_PROPERTY(bool outcomeUnknown READ outcomeUnknown NOTIFY changed)
    Q_PROPERTY(QString outcomeUnknownText READ outcomeUnknownText CONSTANT)
    Q_PROPERTY(QString discountText READ discountText NOTIFY changed)
    Q_PROPERTY(QString paidText READ paidText NOTIFY changed)
public:
    using Args = RouteArgs::Payment;

    Payment(AppContext &context, Cart *cart, QObject *parent = nullptr);
    Payment(AppContext &context, const Args &args) : Payment(context, qobject_cast<Cart *>(args.cart)) { m_orderNumber = args.orderNumber; }

    void initState() override;

    double total() const { return m_total; }
    double discount() const { return m_discount; }
    double toPay() const { return m_toPay; }
    double paid() const { return m_paid; }
    double change() const { return m_change; }
    bool inconsistent() const { return m_inconsistent; }
    bool paidEnabled() const { return m_paidEnabled; }
    bool submitting() const { return m_submitting; }
    // The last confirm got no answer: the sale may be recorded; confirming again is safe.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    static QString outcomeUnknownText();
    QString discountText() const { return m_discountText; }
    QString paidText() const { return m_paidText; }
    Cart *cart() const { return m_cart; }

    void calculateTotal();
    Q_INVOKABLE void calculateChange(double amount);
    Q_INVOKABLE void calculateReturn(double amount);
    QCoro::Task<> createPayment();

    // The fields' text as typed: kept to its digits, grouped, and applied.
    Q_INVOKABLE void discountEdited(const QString &typed);
    Q_INVOKABLE void paidEdited(const QString &typed);
    // The money format of the summary lines, followed by " ກີບ".
    Q_INVOKABLE QString money(double amount) const;
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void openCalculator();
    Q_INVOKABLE void back();

    // The request body for the sale as it stands.
    OrderedJson paymentBody();

Q_SIGNALS:
    void changed();

private:
    QPointer<Cart> m_cart;
    std::optional<QString> m_orderNumber; // the online order being sold, if any
    double m_total = 0;
    double m_discount = 0;
    double m_toPay = 0;
    double m_paid = 0;
    double m_change = 0;
    bool m_inconsistent = false;
    bool m_paidEnabled = true;
    bool m_submitting = false;
    bool m_outcomeUnknown = false;
    IdempotencyKey m_saleKey;
    QString m_discountText = QStringLiteral("0");
    QString m_paidText;
};
