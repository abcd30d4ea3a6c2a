#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Numbers typed into price and quantity fields, and numbers that travel as text.
namespace DigitGrouping {

// Only the digits of `text`, in order.
QString digitsOnly(const QString &text);
// The digits of `text` with "," between thousands, as a price field shows them while typing:
// "15000" and "15,000" both give "15,000". Leading zeros go; no digits give "".
QString group(const QString &text);
// A whole number read from a value the server sends as text (or, defensively, as a number):
// "15000" -> 15000, "15000.75" -> 15000; nothing for a text that is not a number.
std::optional<qint64> wholeNumber(const QJsonValue &value);

} // namespace DigitGrouping
