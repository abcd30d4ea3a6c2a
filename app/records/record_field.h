#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// How every record reads a field the server sent. The server is not trusted to send the type it
// should: a number may come as text and a text as a number, and anything else reads as empty,
// never as a fault. Amounts are read by AmountFormat::fromJson, the one reading of money.
namespace RecordField {

// A field as text: a text as it is, a number written out in full ("15000", "1500.5", never in
// exponent form), a truth value as true/false; anything else as empty text.
QString text(const QJsonValue &value);
// A record's id: a number, or a text of one; 0 for anything else.
int id(const QJsonValue &value);
// A whole number that must be whole (a stock count): a number without a fraction, or a text of
// digits; clamped to the range of int. Nothing for anything else.
std::optional<int> count(const QJsonValue &value);
// The object or list a field holds, or an empty one when it holds something else.
QJsonObject object(const QJsonValue &value);
QJsonArray list(const QJsonObject &record, const QString &key);

} // namespace RecordField
