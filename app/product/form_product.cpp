/*
 * Keeps the text of a product form from opening to saving, for a new product or an existing one.
 * The constructor picks the mode, and initState() fills the fields, remembers them as the starting
 * point and fetches the unit suggestions in the background. The setters tidy what is typed and
 * emit changed(). save() validates first, then _saveProduct() sends what body() builds and
 * announces a success.
 */
#include "product/form_product.h"

#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/digit_grouping.h"
#include "kit/leave_guard.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/suggestions.h"
#include "records/product_record.h"
#include "records/record_field.h"
#include "services/services.h"
#include "services/session.h"

#include <QJsonArray>
#include <QPointer>

using namespace std::chrono_literals;

FormProduct::FormProduct(AppContext &context, const Args &args, QObject *parent) : Screen(context, parent)
{
    // m_product is needed beyond loading: body() takes the id and the photo from it when editing.
    if (args.product) {
        m_editing = true;
        m_product = *args.product;
    }
    // Each rule reads its field through a lambda, so it sees the current text and not the text at
    // construction. The names given here are the keys that the error getters below look up.
    m_errors.required(QStringLiteral("name"), [this] { return m_name; }, QStringLiteral("ກະລຸນາປ້ອນຊື້ສີນຄ້າ"));
    m_errors.required(QStringLiteral("code"), [this] { return m_code; }, QStringLiteral("ກະລຸນາປ້ອນລະຫັດສີນຄ້າ"));
    m_errors.required(QStringLiteral("buyPrice"), [this] { return m_buyPrice; }, QStringLiteral("ກະລຸນາປ້ອນລາຄາຊື້"));
    m_errors.required(QStringLiteral("salePrice"), [this] { return m_salePrice; }, QStringLiteral("ກະລຸນາປ້ອນລາຄາຂາຍ"));
    m_errors.required(QStringLiteral("quantity"), [this] { return m_quantity; }, QStringLiteral("ກະລຸນາປ້ອນຈຳນວນ"));
    m_errors.required(QStringLiteral("unit"), [this] { return m_unit; }, QStringLiteral("ກະລຸນາປ້ອນຫົວໜ່ວຍ"));
}

void FormProduct::initState()
{
    _loadUpdateProductData();
    // Taken after the product is loaded; any earlier, an untouched edit form would differ from its
    // starting point and count as unsaved work.
    m_opened = fieldValues();
    startDetached(_loadUnitProduct(), "product units");
}

// The fields that unsavedWork() compares. A new input has to be added here, or changes to it go
// unnoticed on leaving.
QStringList FormProduct::fieldValues() const
{
    return {m_name, m_code, m_buyPrice, m_salePrice, m_quantity, m_unit};
}

QString FormProduct::unsavedWork() const
{
    // Values are compared rather than edits tracked, so typing something and then restoring it
    // leaves nothing unsaved.
    return fieldValues() != m_opened ? LeaveGuard::unsavedForm() : QString();
}

void FormProduct::_loadUpdateProductData()
{
    if (!m_editing)
        return;
    const ProductRecord product = ProductRecord::fromJson(m_product, ProductRecord::Photo::Left);
    m_name = product.name;
    m_code = product.code;
    // Prices show as whole numbers with thousands separated by ","; a price that is not a
    // number keeps only its digits, as typing would.
    auto priceText = [this](const QString &key) {
        const QJsonValue value = m_product.value(key);
        const auto whole = DigitGrouping::wholeNumber(value);
        // A whole number such as 12500 becomes "12,500"; a negative one takes the same text path
        // as a value that is not a number.
        return whole && *whole >= 0 ? DigitGrouping::group(QString::number(*whole)) : DigitGrouping::group(RecordField::text(value));
    };
    m_buyPrice = priceText(QStringLiteral("buy_price"));
    m_salePrice = priceText(QStringLiteral("sale_price"));
    m_quantity = product.stockText;
    m_unit = product.unit;
    Q_EMIT changed();
}

QCoro::Task<> FormProduct::_loadUnitProduct()
{
    // The form can be destroyed while the request runs, so this is checked before any member is
    // touched.
    QPointer<FormProduct> self(this);
    const QJsonArray entries = co_await services().product.getUnitProduct();
    if (!self)
        co_return;
    QStringList units;
    for (const QJsonValue &entry : entries) {
        // Entries whose unit text comes out empty are skipped; the order and any repeats stay as
        // received.
        const QString unit = RecordField::text(RecordField::object(entry).value(QStringLiteral("product_unit")));
        if (!unit.isEmpty())
            units.append(unit);
    }
    m_units = units;
    Q_EMIT changed();
}

void FormProduct::setName(const QString &value)
{
    m_name = value;
    Q_EMIT changed();
}

void FormProduct::setCode(const QString &value)
{
    m_code = value;
    Q_EMIT changed();
}

void FormProduct::setBuyPrice(const QString &value)
{
    // The whole text is regrouped at each change, so the stored price carries commas until body()
    // strips them.
    m_buyPrice = DigitGrouping::group(value);
    Q_EMIT changed();
}

void FormProduct::setSalePrice(const QString &value)
{
    m_salePrice = DigitGrouping::group(value);
    Q_EMIT changed();
}

void FormProduct::setQuantity(const QString &value)
{
    // Kept as bare digits without grouping, which lets body() send it unchanged.
    m_quantity = DigitGrouping::digitsOnly(value);
    Q_EMIT changed();
}

void FormProduct::setUnit(const QString &value)
{
    m_unit = value;
    m_suggestionsOpen = true;
    Q_EMIT changed();
}

QStringList FormProduct::filterUnits(const QStringList &units, const QString &typed)
{
    return Suggestions::containing(units, typed);
}

void FormProduct::pickUnit(const QString &unit)
{
    // Set directly and not through setUnit(), which would open the suggestions again.
    m_unit = unit;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

void FormProduct::hideSuggestions()
{
    // Returning early avoids a changed() signal when there is nothing to hide.
    if (!m_suggestionsOpen)
        return;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

QString FormProduct::nameError() const
{
    return m_errors.error(QStringLiteral("name"));
}

QString FormProduct::codeError() const
{
    return m_errors.error(QStringLiteral("code"));
}

QString FormProduct::buyPriceError() const
{
    return m_errors.error(QStringLiteral("buyPrice"));
}

QString FormProduct::salePriceError() const
{
    return m_errors.error(QStringLiteral("salePrice"));
}

QString FormProduct::quantityError() const
{
    return m_errors.error(QStringLiteral("quantity"));
}

QString FormProduct::unitError() const
{
    return m_errors.error(QStringLiteral("unit"));
}

bool FormProduct::validate()
{
    // A text of spaces passes; it is sent trimmed where the body trims.
    const bool passes = m_errors.submit();
    // Emitted whether or not the check passes, so that the error texts are read again and old ones
    // can disappear.
    Q_EMIT changed();
    return passes;
}

OrderedJson FormProduct::body() const
{
    OrderedJson body;
    if (m_editing)
        body.add(QStringLiteral("id"), m_product.value(QStringLiteral("id")));
    // Copies, because remove() edits the string in place and the fields must keep their commas for
    // display: "12,500" is sent as "12500".
    QString buy = m_buyPrice;
    QString sale = m_salePrice;
    body.add(QStringLiteral("user_id"), Session::userId(preferences()))
        .add(QStringLiteral("product_name"), m_name.trimmed())
        .add(QStringLiteral("product_code"), m_code)
        .add(QStringLiteral("product_quantity"), m_quantity)
        .add(QStringLiteral("buy_price"), buy.remove(QLatin1Char(',')))
        .add(QStringLiteral("sale_price"), sale.remove(QLatin1Char(',')))
        .add(QStringLiteral("product_unit"), m_unit.trimmed());
    // An edited product sends back the photo it came with, since the form does not change it. A
    // new product, or one without that key, sends null, so the key is present in every body.
    const QJsonValue photo = m_editing ? m_product.value(QStringLiteral("product_photo")) : QJsonValue(QJsonValue::Null);
    body.add(QStringLiteral("product_photo"), photo.isUndefined() ? QJsonValue(QJsonValue::Null) : photo);
    body.add(QStringLiteral("product_status"), 1);
    return body;
}

QCoro::Task<> FormProduct::_saveProduct()
{
    QPointer<FormProduct> self(this);
    // Set before the first wait, so a second press of save during the request is turned away by
    // save().
    m_saving = true;
    Q_EMIT changed();
    const OrderedJson product = body();
    // The notice shows even when the form went away meanwhile, and two seconds later closes
    // with the form.
    QPointer<Notifier> notifier = context().notifier;
    // The two services report differently: an update answers with a truth value, while a creation
    // counts as failed when its answer is empty.
    const bool saved = m_editing ? co_await services().product.updateProduct(product) : !(co_await services().product.createProduct(product)).isEmpty();
    if (saved && notifier)
        notifier->success(m_editing ? QStringLiteral("ແກ້ໄຂສີນຄ້າສຳເລັດແລ້ວ") : QStringLiteral("ເພີ່ມສີນຄ້າສຳເລັດແລ້ວ"), 22, Notifier::Then::CloseNoticeAndScreen, 2s);
    // After a success the notice covers the form until it closes both.
    if (!self)
        co_return;
    // Lets save() run again, so a failed attempt can be repeated with the text still in the
    // fields.
    m_saving = false;
    Q_EMIT changed();
}

void FormProduct::save()
{
    // The running save is tested first, so a repeated press neither validates again nor sends the
    // product twice.
    if (m_saving || !validate())
        return;
    startDetached(_saveProduct(), "product save");
}

void FormProduct::back()
{
    LeaveGuard::closeScreen(*this);
}
