/*
 * Converts amounts between doubles, typed text and JSON values. The US locale is fixed, so a comma
 * always groups thousands and a dot marks decimals, whatever the system's settings. money and
 * grouped both read through fromJson, whose empty result keeps an unreadable value distinct from a
 * real 0.
 */
#include "kit/amount_format.h"

#include "config/config.h"
#include "kit/digit_grouping.h"

#include <QLocale>
#include <cmath>

QString AmountFormat::format(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("0");
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Three decimals, then trailing zeros go: 1234.5 gives "1,234.500", then "1,234.5". The test
    // for a dot protects the zeros of a whole number.
    QString text = locale.toString(amount, 'f', 3);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative amount rounds to "-0".
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

double AmountFormat::read(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    plain = plain.trimmed();
    if (plain.isEmpty())
        return 0;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Unreadable text gives 0, just as empty text does.
    return ok && std::isfinite(value) ? value : 0;
}

QString AmountFormat::groupTyped(const QString &typed)
{
    QString digits = DigitGrouping::digitsOnly(typed);
    if (digits.isEmpty())
        return {};
    // More digits than a double holds exactly are cut, so the text and the amount agree.
    if (digits.size() > 15)
        digits.truncate(15);
    // Passing through a number also drops leading zeros: "0012345" becomes "12,345".
    return format(digits.toDouble());
}

std::optional<double> AmountFormat::fromJson(const QJsonValue &value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    text.remove(QLatin1Char(','));
    bool ok = false;
    const double read = text.toDouble(&ok);
    // An empty string fails here and yields no value, where read would return 0.
    if (!ok || !std::isfinite(read))
        return std::nullopt;
    return read;
}

QString AmountFormat::money(const QJsonValue &value)
{
    if (const std::optional<double> amount = fromJson(value))
        return Config::currencyFormat(*amount);
    // Text that is not a number is shown as it came; null, missing or empty values become "-".
    return value.isString() && !value.toString().isEmpty() ? value.toString() : QStringLiteral("-");
}

QString AmountFormat::grouped(const QJsonValue &value)
{
    const std::optional<double> read = fromJson(value);
    if (!read)
        return value.isString() && !value.toString().isEmpty() ? value.toString() : QStringLiteral("-");
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Below this bound a double holds whole numbers exactly and fits qint64: 1234.5 rounds to
    // "1,235". Larger values skip the conversion, which could overflow.
    if (std::fabs(*read) < 9e15)
        return locale.toString(qint64(std::llround(*read)));
    return locale.toString(*read, 'f', 0);
}
