#pragma once

#include "records/route_args.h"
#include "kit/field_errors.h"
#include "config/ordered_json.h"
#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonObject>
#include <QStringList>
#include <QVariantMap>

// Creating or editing one product: six fields checked on save, prices grouped with commas
// while typing, unit suggestions from the shop's own units. The product service closes the
// form two seconds after a successful save, with the result true.
class FormProduct : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FormProductState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool editing READ editing CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString buyPrice READ buyPrice WRITE setBuyPrice NOTIFY changed)
    Q_PROPERTY(QString salePrice READ salePrice WRITE setSalePrice NOTIFY changed)
    Q_PROPERTY(QString quantity READ quantity WRITE setQuantity NOTIFY changed)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY changed)
    Q_PROPERTY(QStringList unitSuggestions READ unitSuggestions NOTIFY changed)
    Q_PROPERTY(bool suggestionsShown READ suggestionsShown NOTIFY changed)
    Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
    Q_PROPERTY(QString codeError READ codeError NOTIFY changed)
    Q_PROPERTY(QString buyPriceError READ buyPriceError NOTIFY changed)
    Q_PROPERTY(QString salePriceError READ salePriceError NOTIFY changed)
    Q_PROPERTY(QString quantityError READ quantityError NOTIFY changed)
    Q_PROPERTY(QString unitError READ unitError NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    using Args = RouteArgs::FormProduct;

    FormProduct(AppContext &context, const Args &args, QObject *parent = nullptr);

    void initState() override;
    // Fields changed since the form opened, which going back would throw away.
    QString unsavedWork() const override;

    bool editing() const { return m_editing; }
    bool saving() const { return m_saving; }
    QString name() const { return m_name; }
    QString code() const { return m_code; }
    QString buyPrice() const { return m_buyPrice; }
    QString salePrice() const { return m_salePrice; }
    QString quantity() const { return m_quantity; }
    QString unit() const { return m_unit; }
    // Each setter applies the field's input rule; a rejected keystroke still notifies, so the
    // field shows the text as the rule left it.
    void setName(const QString &value);
    void setCode(const QString &value);
    void setBuyPrice(const QString &value);
    void setSalePrice(const QString &value);
    void setQuantity(const QString &value);
    void setUnit(const QString &value);

    QStringList units() const { return m_units; }
    QStringList unitSuggestions() const { return filterUnits(m_units, m_unit); }
    bool suggestionsShown() const { return m_suggestionsOpen && !unitSuggestions().isEmpty(); }
    // The unit words containing `typed` (case-sensitive), in order; none for an empty text.
    static QStringList filterUnits(const QStringList &units, const QString &typed);

    QString nameError() const;
    QString codeError() const;
    QString buyPriceError() const;
    QString salePriceError() const;
    QString quantityError() const;
    QString unitError() const;

    void _loadUpdateProductData();
    QCoro::Task<> _loadUnitProduct();
    QCoro::Task<> _saveProduct();
    // The request body, keys in the order the server expects.
    OrderedJson body() const;

    Q_INVOKABLE void pickUnit(const QString &unit);
    Q_INVOKABLE void hideSuggestions();
    Q_INVOKABLE bool validate();
    // "ບັນທຶກ": validates, then saves; does nothing while a save is waiting for the server.
    Q_INVOKABLE void save();
    // The back arrow: closes the form without a result.
    Q_INVOKABLE void back();

Q_SIGNALS:
    void changed();

private:
    // The six fields as they stand now.
    QStringList fieldValues() const;

    QJsonObject m_product;
    bool m_editing = false;
    QString m_name;
    QString m_code;
    QString m_buyPrice;
    QString m_salePrice;
    QString m_quantity;
    QString m_unit;
    QStringList m_units;
    QStringList m_opened; // the fields when the form opened
    bool m_suggestionsOpen = false;
    FieldErrors m_errors{FieldErrors::Shown::AsTyped};
    bool m_saving = false;
};
