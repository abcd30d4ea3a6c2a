#include "report/report_text.h"

#include "config/config.h"
#include "kit/digit_grouping.h"

#include <QLocale>
#include <cmath>

namespace {

const QString nothing = QStringLiteral("-");

} // namespace

std::optional<double> ReportText::number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double read = text.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return std::nullopt;
    return read;
}

QString ReportText::money(const QJsonValue &value)
{
    if (const std::optional<double> amount = number(value))
        return Config::currencyFormat(*amount);
    return value.isString() && !value.toString().isEmpty() ? value.toString() : nothing;
}

QString ReportText::count(const QJsonValue &value)
{
    const std::optional<double> read = number(value);
    if (!read)
        return value.isString() && !value.toString().isEmpty() ? value.toString() : nothing;
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (std::fabs(*read) < 9e15)
        return locale.toString(qint64(std::llround(*read)));
    return locale.toString(*read, 'f', 0);
}

QString ReportText::plain(const QJsonValue &value)
{
    if (value.isUndefined() || value.isNull() || value.isArray() || value.isObject())
        return {};
    return DigitGrouping::text(value);
}

QJsonArray ReportText::list(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isArray() ? value.toArray() : QJsonArray();
}

QJsonObject ReportText::map(const QJsonValue &value)
{
    return value.isObject() ? value.toObject() : QJsonObject();
}

QVariantMap ReportText::row(const QString &label, const QString &value, const QString &colour)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), colour}};
}
