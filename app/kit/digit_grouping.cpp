/*
 * Picks digits out of typed text, groups them in threes, and reads whole numbers from JSON numbers
 * or text.
 */
#include "kit/digit_grouping.h"

#include <cmath>

QString DigitGrouping::digitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

QString DigitGrouping::group(const QString &text)
{
    QString digits = digitsOnly(text);
    qsizetype zeros = 0;
    // Stops before the last digit so "000" keeps one "0"; with no digits the bound is -1 and
    // nothing runs.
    while (zeros < digits.size() - 1 && digits.at(zeros) == QLatin1Char('0'))
        ++zeros;
    digits.remove(0, zeros);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: "15000" has three left at
        // index 2, giving "15,000".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    return grouped;
}

std::optional<qint64> DigitGrouping::wholeNumber(const QJsonValue &value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Below this bound a double holds whole numbers exactly and the cast cannot overflow; it
        // cuts toward zero, so -2.7 gives -2.
        if (std::isfinite(number) && std::fabs(number) < 9e15)
            return qint64(number);
        return std::nullopt;
    }
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    bool ok = false;
    // Reading as an integer first keeps long numbers exact; "15000.75" fails here and goes on to
    // the double below.
    const qint64 whole = trimmed.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = trimmed.toDouble(&ok);
    if (ok && std::isfinite(number) && std::fabs(number) < 9e15)
        return qint64(number);
    return std::nullopt;
}
