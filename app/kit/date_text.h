#pragma once

#include <QDateTime>
#include <QJsonValue>

// Dates and times as the shop's server exchanges them.
namespace DateText {

// A date and time in ISO 8601 with a space or a "T" between date and time, read as local time;
// invalid when the value is not such a text.
QDateTime read(const QJsonValue &value);
// Local time in ISO 8601 extended form with milliseconds and no zone: 2024-05-01T14:30:00.000
QString iso(const QDateTime &time);

} // namespace DateText
