#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

// How the reports read and show the server's figures. Answers are read as they come and
// defensively: a number may arrive as text, a list as something else; whatever cannot be read
// shows as "-" instead of a made-up figure.
namespace ReportText {

// Amounts are read and shown by AmountFormat::fromJson and AmountFormat::money, as on every
// screen that shows money.
// A count with "," between thousands ("#,##0"): 1234 -> "1,234".
QString count(const QJsonValue &value);
// A day "yyyy-MM-dd" as the reports show it, "dd/MM/yyyy"; anything else as it came.
QString day(const QString &date);
// A totals list of the server ([{labelKey, "total"}]) as rows {"label" (through `label`),
// "value" ("#,##0 ກີບ"), "fraction" (of the largest total, 0 to 1)}.
QVariantList shareRows(const QJsonArray &entries, const QString &labelKey, const std::function<QString(const QString &)> &label);
// One labelled figure of a totals box: {"label", "value", "color"}.
QVariantMap row(const QString &label, const QString &value, const QString &colour);

} // namespace ReportText
