#include "product/form_product.h"

#include "core/detached.h"
#include "kit/digit_grouping.h"
#include "kit/navigator.h"
#include "kit/suggestions.h"
#include "product/catalogue_model.h"
#include "services/api_product.h"
#include "services/session.h"
#include "kit/app_context.h"
#include "kit/notifier.h"

#include <QJsonArray>
#include <QPointer>

using namespace std::chrono_literals;

QVariantMap FormProduct::Args::toArgs() const
{
    return product ? QVariantMap{{QStringLiteral("product"), *product}} : QVariantMap();
}

FormProduct::Args FormProduct::Args::fromArgs(const QVariantMap &args)
{
    // "product" may be a QJsonObject or a QVariantMap.
    const QVariant product = args.value(QStringLiteral("product"));
    if (!product.isValid())
        return {};
    return {product.typeId() == QMetaType::QJsonObject ? product.toJsonObject() : QJsonObject::fromVariantMap(product.toMap())};
}

FormProduct::FormProduct(AppContext &context, const Args &args, QObject *parent) : Screen(context, parent)
{
    if (args.product) {
        m_editing = true;
        m_product = *args.product;
    }
}

void FormProduct::initState()
{
    _loadUpdateProductData();
    startDetached(_loadUnitProduct(), "product units");
}

void FormProduct::_loadUpdateProductData()
{
    if (!m_editing)
        return;
    m_name = CatalogueModel::text(m_product, QStringLiteral("product_name"));
    m_code = CatalogueModel::text(m_product, QStringLiteral("product_code"));
    // Prices show as whole numbers with thousands separated by ","; a price that is not a
    // number keeps only its digits, as typing would.
    auto priceText = [this](const QString &key) {
        const QJsonValue value = m_product.value(key);
        const auto whole = DigitGrouping::wholeNumber(value);
        return whole && *whole >= 0 ? DigitGrouping::group(QString::number(*whole)) : DigitGrouping::group(DigitGrouping::text(value));
    };
    m_buyPrice = priceText(QStringLiteral("buy_price"));
    m_salePrice = priceText(QStringLiteral("sale_price"));
    m_quantity = CatalogueModel::text(m_product, QStringLiteral("product_quantity"));
    m_unit = CatalogueModel::text(m_product, QStringLiteral("product_unit"));
    Q_EMIT changed();
}

QCoro::Task<> FormProduct::_loadUnitProduct()
{
    QPointer<FormProduct> self(this);
    const QJsonArray entries = co_await ApiProduct::getUnitProduct();
    if (!self)
        co_return;
    QStringList units;
    for (const QJsonValue &entry : entries) {
        const QString unit = DigitGrouping::text(entry.toObject().value(QStringLiteral("product_unit")));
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
    m_unit = unit;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

void FormProduct::hideSuggestions()
{
    if (!m_suggestionsOpen)
        return;
    m_suggestionsOpen = false;
    Q_EMIT changed();
}

QString FormProduct::error(const QString &text, const QString &message) const
{
    return m_submitted && text.isEmpty() ? message : QString();
}

QString FormProduct::nameError() const
{
    return error(m_name, QStringLiteral("ກະລຸນາປ້ອນຊື້ສີນຄ້າ"));
}

QString FormProduct::codeError() const
{
    return error(m_code, QStringLiteral("ກະລຸນາປ້ອນລະຫັດສີນຄ້າ"));
}

QString FormProduct::buyPriceError() const
{
    return error(m_buyPrice, QStringLiteral("ກະລຸນາປ້ອນລາຄາຊື້"));
}

QString FormProduct::salePriceError() const
{
    return error(m_salePrice, QStringLiteral("ກະລຸນາປ້ອນລາຄາຂາຍ"));
}

QString FormProduct::quantityError() const
{
    return error(m_quantity, QStringLiteral("ກະລຸນາປ້ອນຈຳນວນ"));
}

QString FormProduct::unitError() const
{
    return error(m_unit, QStringLiteral("ກະລຸນາປ້ອນຫົວໜ່ວຍ"));
}

bool FormProduct::validate()
{
    m_submitted = true;
    Q_EMIT changed();
    // A text of spaces passes; it is sent trimmed where the body trims.
    return !m_name.isEmpty() && !m_code.isEmpty() && !m_buyPrice.isEmpty() && !m_salePrice.isEmpty() && !m_quantity.isEmpty() && !m_unit.isEmpty();
}

OrderedJson FormProduct::body() const
{
    OrderedJson body;
    if (m_editing)
        body.add(QStringLiteral("id"), m_product.value(QStringLiteral("id")));
    QString buy = m_buyPrice;
    QString sale = m_salePrice;
    body.add(QStringLiteral("user_id"), Session::userId(preferences()))
        .add(QStringLiteral("product_name"), m_name.trimmed())
        .add(QStringLiteral("product_code"), m_code)
        .add(QStringLiteral("product_quantity"), m_quantity)
        .add(QStringLiteral("buy_price"), buy.remove(QLatin1Char(',')))
        .add(QStringLiteral("sale_price"), sale.remove(QLatin1Char(',')))
        .add(QStringLiteral("product_unit"), m_unit.trimmed());
    const QJsonValue photo = m_editing ? m_product.value(QStringLiteral("product_photo")) : QJsonValue(QJsonValue::Null);
    body.add(QStringLiteral("product_photo"), photo.isUndefined() ? QJsonValue(QJsonValue::Null) : photo);
    body.add(QStringLiteral("product_status"), 1);
    return body;
}

QCoro::Task<> FormProduct::_saveProduct()
{
    QPointer<FormProduct> self(this);
    m_saving = true;
    Q_EMIT changed();
    const OrderedJson product = body();
    // The notice shows even when the form went away meanwhile, and two seconds later closes
    // with the form.
    QPointer<Notifier> notifier = context().notifier;
    const bool saved = m_editing ? co_await ApiProduct::updateProduct(product) : !(co_await ApiProduct::createProduct(product)).isEmpty();
    if (saved && notifier)
        notifier->success(m_editing ? QStringLiteral("ແກ້ໄຂສີນຄ້າສຳເລັດແລ້ວ") : QStringLiteral("ເພີ່ມສີນຄ້າສຳເລັດແລ້ວ"), 22, Notifier::Then::CloseNoticeAndScreen, 2s);
    // After a success the notice covers the form until it closes both.
    if (!self)
        co_return;
    m_saving = false;
    Q_EMIT changed();
}

void FormProduct::save()
{
    if (m_saving || !validate())
        return;
    startDetached(_saveProduct(), "product save");
}

void FormProduct::back()
{
    closeSelf();
}
