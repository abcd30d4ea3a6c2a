#include "report/report_income.h"

#include "core/detached.h"
#include "records/record_field.h"
#include "report/report_text.h"
#include "services/services.h"

#include <QPointer>

ReportIncome::ReportIncome(AppContext &context, QObject *parent) : Screen(context, parent), m_range(new DateRange(navigator(), this)) { }

void ReportIncome::initState()
{
    startDetached(reload(), "income report");
}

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
    if (m_income.isEmpty())
        return {};
    const QJsonObject totals = RecordField::object(m_income.value(QStringLiteral("totals")));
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
        for (const char16_t *key : {u"cash", u"transfer", u"cod", u"total"})
            row.insert(QString::fromUtf16(key), ReportText::count(day.value(QString::fromUtf16(key))));
        rows.append(row);
    }
    return rows;
}

QVariantList ReportIncome::platformRows() const
{
    return ReportText::shareRows(RecordField::list(m_income, QStringLiteral("platforms")), QStringLiteral("platform"), [](const QString &name) { return name; });
}
