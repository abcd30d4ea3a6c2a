#pragma once

#include "kit/export_flow.h"
#include "kit/report_table.h"
#include "records/sale_record.h"
#include "report/date_range.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppContext;

// The sales report's export: the dialog that chooses the range of days and the format, and the
// export itself, which reads every sale of the range from the server (not only the days the
// report has loaded), a page of days at a time, one row a sale.
class SaleExport : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SaleExportState)
    QML_UNCREATABLE("made by the sales report")
    Q_PROPERTY(DateRange *range READ range CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    // Days a request asks for.
    static constexpr int pageDays = 31;

    // The range starts as `day` alone when one is given ("yyyy-MM-dd"), else this month.
    SaleExport(AppContext &context, const QString &day);

    DateRange *range() const { return m_range; }
    // Why the range cannot be exported; empty while it can.
    QString error() const { return m_error; }

    // 0: CSV, 1: XLSX, 2: PDF: the dialog closes and the export starts.
    Q_INVOKABLE void exportAs(int format);
    Q_INVOKABLE void close();

    // The export's columns, titled for the range: day, code, goods, total, discount, to pay, and
    // whether it was cancelled.
    static ReportTable table(const QString &start, const QString &end);
    static QVariantList row(const SaleRecord &sale);
    // The sales from `start` to `end` ("yyyy-MM-dd"), read a page at a time.
    static ExportFlow::Collect collect(AppContext &context, QString start, QString end);

Q_SIGNALS:
    void errorChanged();

private:
    AppContext &m_context;
    DateRange *m_range;
    QString m_error;
};
