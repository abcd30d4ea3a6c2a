/*
 * Runs an export dialog for past sales: it checks the typed range, closes itself and leaves the
 * reading and writing to ExportFlow. The work outlives the dialog, so collect builds a function
 * that carries its own copies of the report service and the dates. That function reads the day
 * groups page by page and flattens them into one table row per sale.
 */
#include "report/sale_export.h"

#include "core/detached.h"
#include "kit/amount_format.h"
#include "kit/app_context.h"
#include "kit/date_picker.h"
#include "kit/navigator.h"
#include "records/record_field.h"
#include "services/services.h"

#include <QDate>
#include <QJsonObject>

namespace {

// Text that is not a real day in this form gives an invalid QDate, which callers test with
// isValid().
QDate dayOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

SaleExport::SaleExport(AppContext &context, const QString &day) : m_context(context), m_range(new DateRange(*context.navigator, this))
{
    // A given day fills both ends; without a readable one the range keeps its own starting texts.
    if (dayOf(day).isValid()) {
        m_range->setStartText(day);
        m_range->setEndText(day);
    }
    // Editing a date takes away the message about the previous attempt. Connected after the texts
    // above are set, so filling them in does not run it.
    connect(m_range, &DateRange::changed, this, [this] {
        if (m_error.isEmpty())
            return;
        m_error.clear();
        Q_EMIT errorChanged();
    });
}

void SaleExport::exportAs(int format)
{
    // Must come before the cast to Format below, which checks nothing.
    if (format < 0 || format > 2)
        return;
    QDate start = dayOf(m_range->startText());
    QDate end = dayOf(m_range->endText());
    if (!start.isValid() || !end.isValid()) {
        m_error = QStringLiteral("ກະລຸນາປ້ອນວັນທີແບບ ປີ-ເດືອນ-ວັນ, ເຊັ່ນ 2024-05-01");
        Q_EMIT errorChanged();
        return;
    }
    // Dates entered the wrong way round are put in order rather than refused: 2024-05-31 to
    // 2024-05-01 exports the same days as the reverse.
    if (start > end)
        std::swap(start, end);
    // The texts are made again from the parsed dates, so spaces typed around them reach neither
    // the request nor the file name.
    const QString from = DatePicker::fieldText(start);
    const QString until = DatePicker::fieldText(end);
    // Closing the route can end this dialog's life, so what is needed afterwards is taken into
    // locals first and no member is used after the close.
    AppContext &context = m_context;
    const QString name = QStringLiteral("ການຂາຍ_") + from + (from == until ? QString() : QStringLiteral("_") + until);
    context.navigator->closeRouteOf(this); // this dialog goes now
    startDetached(ExportFlow::run(context, collect(context, from, until), ReportExport::Format(format), name), "sales export");
}

void SaleExport::close()
{
    m_context.navigator->closeRouteOf(this);
}

// The columns must stay in the order in which row() lists its cells.
ReportTable SaleExport::table(const QString &start, const QString &end)
{
    using Kind = ReportTable::Kind;
    ReportTable table;
    table.title = QStringLiteral("ການຂາຍຜ່ານມາ ") + start + (start == end ? QString() : QStringLiteral(" ຫາ ") + end);
    table.columns = {{QStringLiteral("ວັນທີ"), Kind::Day, 12},        {QStringLiteral("ເລກທີຂາຍ"), Kind::Text, 18},
                     {QStringLiteral("ສິນຄ້າ"), Kind::Text, 40},       {QStringLiteral("ລວມທັງໝົດ"), Kind::Money, 14},
                     {QStringLiteral("ສ່ວນຫຼຸດ"), Kind::Money, 12},     {QStringLiteral("ເງີນຕ້ອງຈ່າຍ"), Kind::Money, 14},
                     {QStringLiteral("ສະຖານະ"), Kind::Text, 16}};
    return table;
}

// Only the first ten characters of the payment date are read, so a time after the day does not
// matter. An unreadable amount becomes 0, and a cancelled sale keeps its row and amounts but
// carries a status text.
QVariantList SaleExport::row(const SaleRecord &sale)
{
    return QVariantList{QDate::fromString(sale.paymentDate().left(10), QStringLiteral("yyyy-MM-dd")), sale.paymentCode(), sale.itemNames(),
                        AmountFormat::fromJson(sale.totalAmount()).value_or(0), AmountFormat::fromJson(sale.totalDiscount()).value_or(0),
                        AmountFormat::fromJson(sale.totalPayment()).value_or(0), sale.isCancelled() ? QStringLiteral("ຖຶກຍົກເລີກແລ້ວ") : QString()};
}

ExportFlow::Collect SaleExport::collect(AppContext &context, QString start, QString end)
{
    // The captures live in the function object, not in the coroutine, so that object must stay
    // alive until the task has finished.
    return [report = context.services->report, start, end](QPointer<ExportProgress> progress) -> QCoro::Task<std::optional<ReportTable>> {
        ReportTable sales = table(start, end);
        // The page reader passes the offset first, while the report service takes the limit first.
        ExportFlow::PageFetch fetch = [report, start, end](int offset, int limit) { return report.reportSaleRange(limit, offset, start, end); };
        // Adds to the local table by reference, which holds because readPages is awaited before
        // the table goes out of scope.
        std::function<int(const QJsonArray &)> add = [&sales](const QJsonArray &groups) {
            int added = 0;
            for (const QJsonValue &group : groups) {
                for (const QJsonValue &sale : RecordField::list(group.toObject(), QStringLiteral("payment_code"))) {
                    sales.rows.append(row(SaleRecord(sale.toObject())));
                    ++added;
                }
            }
            return added;
        };
        // The pages count days, the progress counts sales.
        const bool complete = co_await ExportFlow::readPages(std::move(fetch), pageDays, progress, std::move(add));
        // A read that did not complete yields no table, so a partial list is never passed on as
        // the whole range.
        if (!complete)
            co_return std::nullopt;
        co_return sales;
    };
}
