/*
 * Turns server figures into the texts and row maps that reports show, keeping no state between
 * calls.
 */
#include "report/report_text.h"

#include "config/config.h"
#include "kit/amount_format.h"
#include "records/record_field.h"

#include <QDate>
#include <algorithm>

#include <QLocale>
#include <cmath>

namespace {

const QString nothing = QStringLiteral("-");

} // namespace

QString ReportText::count(const QJsonValue &value)
{
    return AmountFormat::grouped(value);
}

QVariantMap ReportText::row(const QString &label, const QString &value, const QString &colour)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("color"), colour}};
}

// "2024-05-01" becomes "01/05/2024", while "2024-02-30" is no real day and comes back unchanged.
QString ReportText::day(const QString &date)
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : date;
}

QVariantList ReportText::shareRows(const QJsonArray &entries, const QString &labelKey, const std::function<QString(const QString &)> &label)
{
    double largest = 0;
    for (const QJsonValue &entry : entries)
        largest = std::max(largest, AmountFormat::fromJson(RecordField::object(entry).value(QStringLiteral("total"))).value_or(0));
    QVariantList rows;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = RecordField::object(value);
        const double total = AmountFormat::fromJson(entry.value(QStringLiteral("total"))).value_or(0);
        rows.append(QVariantMap{{QStringLiteral("label"), label(RecordField::text(entry.value(labelKey)))},
                                {QStringLiteral("value"), QString(count(entry.value(QStringLiteral("total"))) + QStringLiteral(" ກີບ"))},
                                {QStringLiteral("fraction"), largest > 0 && total > 0 ? total / largest : 0.0}});
    }
    return rows;
}
