#pragma once

#include "kit/screen.h"
#include "report/date_range.h"
#include "kit/report_table.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Money received in a range of days (this month when it opens), per day and by how it came:
// cash at the counter, transfer, cash on delivery collected by the carriers; and by the platform
// of the order sold. The server computes every figure.
class ReportIncome : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportIncomeState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(DateRange *range READ range CONSTANT)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariantList totalRows READ totalRows NOTIFY changed)
    Q_PROPERTY(QVariantList dayRows READ dayRows NOTIFY changed)
    Q_PROPERTY(QVariantList platformRows READ platformRows NOTIFY changed)
public:
    explicit ReportIncome(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    DateRange *range() const { return m_range; }
    bool loaded() const { return !m_income.isEmpty(); }
    // {"label", "value", "color"}: cash, transfer, COD and the total.
    QVariantList totalRows() const;
    // {"date" (dd/MM/yyyy), "cash", "transfer", "cod", "total"} as "#,##0" texts, oldest first.
    QVariantList dayRows() const;
    // {"label", "value", "fraction"}.
    QVariantList platformRows() const;

    QCoro::Task<> reload();
    Q_INVOKABLE void search();

    // The days as shown, for export: date, cash, transfer, COD, total.
    ReportTable table() const;
    // 0: CSV, 1: XLSX, 2: PDF, through the file chooser.
    Q_INVOKABLE void exportReport(int format);

Q_SIGNALS:
    void changed();

private:
    DateRange *m_range;
    QJsonObject m_income;
};
