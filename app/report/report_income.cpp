/*
 * Holds the server's last income answer as one JSON object and derives the view's rows and the
 * export table from it on demand. reload() is the only place that replaces the object, and its
 * changed() signal makes the view read everything again. No sums are made here; the code only
 * picks fields and formats them.
 */
#include "report/report_income.h"

#include "core/detached.h"
#include "kit/amount_format.h"
#include "records/record_field.h"
#include "kit/export_flow.h"
#include "report/report_text.h"
#include "services/services.h"

#include <QDate>
#include <QPointer>

ReportIncome::ReportIncome(AppContext &context, QObject *parent) : Screen(context, parent), m_range(new DateRange(navigator(), this)) { }

void ReportIncome::initState()
{
    startDetached(reload(), "income report");
}

// The answer is swapped in whole, so totals, days and platforms come from the same request.
QCoro::Task<> ReportIncome::reload()
{
    QPointer<ReportIncome> self(this);
    const QJsonObject income = co_await services().report.reportIncome(m_range->startText(), m_range->endText());
    // A failed request keeps what was shown.
    if (!self || income.isEmpty())
        co_return;
    m_income = income;
    Q_EMIT changed();
}

void ReportIncome::search()
{
    startDetached(reload(), "income report");
}

QVariantList ReportIncome::totalRows() const
{
    // Before the first answer there are no rows, so the view does not show a column of empty
    // totals.
    if (m_income.isEmpty())
        return {};
    const QJsonObject totals = RecordField::object(m_income.value(QStringLiteral("totals")));
    // Looks up one field of "totals" and adds the currency. The keys are UTF-16 literals, hence
    // fromUtf16().
    auto money = [&totals](const char16_t *key) { return QString(ReportText::count(totals.value(QString::fromUtf16(key))) + QStringLiteral(" ກີບ")); };
    using ReportText::row;
    return {
        row(QStringLiteral("ເງິນສົດໜ້າຮ້ານ:"), money(u"cash"), QStringLiteral("#000000")),
        row(QStringLiteral("ເງິນໂອນ:"), money(u"transfer"), QStringLiteral("#1565C0")),
        row(QStringLiteral("ເກັບເງິນປາຍທາງ (COD):"), money(u"cod"), QStringLiteral("#E65100")),
        row(QStringLiteral("ລວມລາຍຮັບ:"), money(u"total"), QStringLiteral("#2E7D32")),
    };
}

QVariantList ReportIncome::dayRows() const
{
    QVariantList rows;
    for (const QJsonValue &value : RecordField::list(m_income, QStringLiteral("days"))) {
        const QJsonObject day = RecordField::object(value);
        QVariantMap row{{QStringLiteral("date"), ReportText::day(RecordField::text(day.value(QStringLiteral("date"))))}};
        // The JSON keys also serve as the row's keys, so renaming one here changes what the view
        // has to read.
        for (const char16_t *key : {u"cash", u"transfer", u"cod", u"total"})
            row.insert(QString::fromUtf16(key), ReportText::count(day.value(QString::fromUtf16(key))));
        rows.append(row);
    }
    return rows;
}

QVariantList ReportIncome::platformRows() const
{
    // Platform names serve as labels unchanged; the function passed in only hands the name back.
    return ReportText::shareRows(RecordField::list(m_income, QStringLiteral("platforms")), QStringLiteral("platform"), [](const QString &name) { return name; });
}

// Reads the same days as dayRows() but keeps raw values: a QDate and numbers in place of formatted
// texts, for the Day and Money columns.
ReportTable ReportIncome::table() const
{
    using Kind = ReportTable::Kind;
    ReportTable table;
    table.title = QStringLiteral("ລາຍງານລາຍຮັບ ") + m_range->startText() + QStringLiteral(" ຫາ ") + m_range->endText();
    table.columns = {{QStringLiteral("ວັນທີ"), Kind::Day, 12},
                     {QStringLiteral("ເງິນສົດໜ້າຮ້ານ"), Kind::Money, 16},
                     {QStringLiteral("ເງິນໂອນ"), Kind::Money, 16},
                     {QStringLiteral("ເກັບເງິນປາຍທາງ (COD)"), Kind::Money, 20},
                     {QStringLiteral("ລວມລາຍຮັບ"), Kind::Money, 16}};
    for (const QJsonValue &value : RecordField::list(m_income, QStringLiteral("days"))) {
        const QJsonObject day = RecordField::object(value);
        QVariantList row{QDate::fromString(RecordField::text(day.value(QStringLiteral("date"))), QStringLiteral("yyyy-MM-dd"))};
        // The key order must match the columns above, after the date. An amount that cannot be
        // read is exported as 0, which keeps the later cells in their columns.
        for (const char16_t *key : {u"cash", u"transfer", u"cod", u"total"})
            row << AmountFormat::fromJson(day.value(QString::fromUtf16(key))).value_or(0);
        table.rows.append(row);
    }
    return table;
}

void ReportIncome::exportReport(int format)
{
    // Only 0 to 2 correspond to a ReportExport::Format, so other numbers are ignored before the
    // cast.
    if (format < 0 || format > 2)
        return;
    const QString name = QStringLiteral("ລາຍຮັບ_") + m_range->startText() + QLatin1Char('_') + m_range->endText();
    // table() is evaluated here and handed over by value, so a search made while the file chooser
    // is open does not change the exported rows.
    startDetached(ExportFlow::run(context(), table(), ReportExport::Format(format), name), "income export");
}
