#pragma once

#include "records/route_args.h"
#include "kit/field_errors.h"
#include "config/ordered_json.h"
#include "kit/screen.h"
#include "services/idempotency_key.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>
#include <optional>

// The parcel of a sale: recorded new from the sale's goods, amount and code, or an existing one
// edited. Goods and price are read-only; the user gives the recipient, the carrier, the pick-up
// point (with suggestions from the shop's earlier addresses) and the payment terms. Fields are
// checked when "ບັນທຶກ" is pressed. After a recorded parcel the shipment service replaces every
// screen with the shipment list; after an edit it closes the form with the result true.
class FormTracking : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FormTrackingState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString productDetail READ productDetail NOTIFY changed)
    Q_PROPERTY(QString salePrice READ salePrice NOTIFY changed)
    Q_PROPERTY(QString clientName READ clientName WRITE setClientName NOTIFY changed)
    Q_PROPERTY(QString clientPhone READ clientPhone WRITE setClientPhone NOTIFY changed)
    Q_PROPERTY(QString clientAddress READ clientAddress WRITE setClientAddress NOTIFY changed)
    Q_PROPERTY(QString companyLogistic READ companyLogistic WRITE setCompanyLogistic NOTIFY changed)
    Q_PROPERTY(int logisticIndex READ logisticIndex NOTIFY changed)
    Q_PROPERTY(QStringList logisticList READ logisticList CONSTANT)
    Q_PROPERTY(QString dateOrder READ dateOrder WRITE setDateOrder NOTIFY changed)
    Q_PROPERTY(bool dateShown READ dateShown CONSTANT)
    Q_PROPERTY(QString payOption READ payOption WRITE setPayOption NOTIFY changed)
    Q_PROPERTY(bool shippingFeeAtDestination READ shippingFeeAtDestination WRITE setShippingFeeAtDestination NOTIFY changed)
    Q_PROPERTY(QStringList addressSuggestions READ addressSuggestions NOTIFY changed)
    Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY changed)
    Q_PROPERTY(QString productDetailError READ productDetailError NOTIFY changed)
    Q_PROPERTY(QString salePriceError READ salePriceError NOTIFY changed)
    Q_PROPERTY(QString clientNameError READ clientNameError NOTIFY changed)
    Q_PROPERTY(QString clientPhoneError READ clientPhoneError NOTIFY changed)
    Q_PROPERTY(QString companyLogisticError READ companyLogisticError NOTIFY changed)
    Q_PROPERTY(QString clientAddressError READ clientAddressError NOTIFY changed)
    Q_PROPERTY(QString dateOrderError READ dateOrderError NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
    Q_PROPERTY(bool outcomeUnknown READ outcomeUnknown NOTIFY changed)
    Q_PROPERTY(QString outcomeUnknownText READ outcomeUnknownText CONSTANT)
public:
    using Args = RouteArgs::FormTracking;

    // How the order date is held while the form is open.
    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

    FormTracking(AppContext &context, const Args &args, QObject *parent = nullptr);

    void initState() override;
    // Fields changed since the form opened, which going back would throw away.
    QString unsavedWork() const override;

    bool editing() const { return m_record.has_value(); }
    QString productDetail() const { return m_productDetail; }
    QString salePrice() const { return m_salePrice; }
    QString clientName() const { return m_clientName; }
    QString clientPhone() const { return m_clientPhone; }
    QString clientAddress() const { return m_clientAddress; }
    QString companyLogistic() const { return m_companyLogistic; }
    // The carrier's position in `logisticList`; -1 while none is chosen.
    int logisticIndex() const { return logisticList().indexOf(m_companyLogistic); }
    // The carrier names, in the configuration's order.
    QStringList logisticList() const;
    QString dateOrder() const { return m_dateOrder; }
    // The order date is kept out of sight, except for an edited record whose date could not be
    // read: then it is shown, to be typed as "yyyy-MM-dd HH:mm:ss".
    bool dateShown() const { return m_dateShown; }
    QString payOption() const { return m_payOption; }
    // "pay_hipping": "true" when the recipient pays the shipping fee at the destination.
    QString payHipping() const { return m_payHipping; }
    bool shippingFeeAtDestination() const { return m_payHipping == QLatin1String("true"); }
    QString trackingStatus() const { return m_trackingStatus; }
    QStringList addresses() const { return m_addresses; }
    QStringList addressSuggestions() const;
    bool suggestionsShown() const { return m_suggestionsOpen && !addressSuggestions().isEmpty(); }
    bool saving() const { return m_saving; }
    // The last create got no answer: the parcel may be recorded; saving again is safe.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    static QString outcomeUnknownText();

    void setClientName(const QString &value);
    void setClientPhone(const QString &value);
    void setClientAddress(const QString &value);
    void setCompanyLogistic(const QString &value);
    void setDateOrder(const QString &value);
    void setPayOption(const QString &value);
    void setShippingFeeAtDestination(bool value);

    QString productDetailError() const;
    QString salePriceError() const;
    QString clientNameError() const;
    QString clientPhoneError() const;
    QString companyLogisticError() const;
    QString clientAddressError() const;
    QString dateOrderError() const;

    void _loadUpdateTrackingData();
    QCoro::Task<> _loadAddressList();
    QCoro::Task<> _saveTracking();
    // The request body with `updated` as "date_update": a new parcel's, or the edited one's
    // (with its "id", "payment_code" and "tracking_number").
    OrderedJson body(const QDateTime &updated) const;

    Q_INVOKABLE void chooseLogistic(int index);
    Q_INVOKABLE void pickAddress(const QString &address);
    Q_INVOKABLE void hideSuggestions();
    Q_INVOKABLE bool validate();
    // "ບັນທຶກ": checks the fields, then saves; a press while a save is running does nothing.
    Q_INVOKABLE void save();
    // The back arrow: closes the form without a result.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();

private:
    // The order date as the server takes it, or an empty text when it cannot be read.
    QString isoDateOrder() const;

    // The fields the owner fills in, as they stand now.
    QStringList fieldValues() const;

    std::optional<QJsonObject> m_record;
    std::optional<QString> m_paymentCode;
    QString m_productDetail;
    QString m_salePrice;
    QString m_clientName;
    QString m_clientPhone;
    QString m_clientAddress;
    QString m_companyLogistic;
    QString m_dateOrder;
    bool m_dateShown = false;
    QString m_payOption;
    QString m_payHipping;
    QString m_trackingStatus;
    QStringList m_addresses;
    QStringList m_opened; // the fields when the form opened
    bool m_suggestionsOpen = false;
    FieldErrors m_errors{FieldErrors::Shown::AsTyped};
    bool m_saving = false;
    bool m_outcomeUnknown = false;
    bool m_recorded = false;
    // A parcel sent again unchanged goes with the same key and the same body, "date_update"
    // included, so that the server can answer it with the first result.
    IdempotencyKey m_createKey;
    QByteArray m_sentContent;
    QDateTime m_sentUpdate;
};
