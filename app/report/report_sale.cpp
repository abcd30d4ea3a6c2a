/*
 * Shows sales page by page, optionally for one date, and starts the actions on a sale: cancelling,
 * shipping, viewing the shipment and exporting. Requests take their date from m_dateText and go
 * through m_pages; the answers end up in m_rows, appended for a further page and replaced for a
 * search or a refresh. Rows are addressed by position, so an action that waits takes the sale's
 * code first. Coroutines check that the screen still exists before using it after a wait.
 */
#include "report/report_sale.h"

#include "services/services.h"
#include "records/record_field.h"
#include "core/detached.h"
#include "kit/dialogs.h"
#include "kit/digit_grouping.h"
#include "kit/navigator.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "kit/date_picker.h"
#include "report/sale_export.h"
#include "report/shipment_detail.h"
#include "kit/amount_format.h"
#include "kit/app_context.h"
#include "kit/notifier.h"

#include <QDate>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

const QString cancelledNotice = QStringLiteral("ຍົກເລີກການຂາຍສຳເລັດແລ້ວ");

} // namespace

ReportSale::ReportSale(AppContext &context, QObject *parent) : Screen(context, parent) { }

void ReportSale::initState()
{
    startDetached(open(), "sales report");
}

void ReportSale::setDateText(const QString &text)
{
    if (text == m_dateText)
        return;
    m_dateText = text;
    Q_EMIT changed();
}

// The first page goes through the same path as later ones; only the loading indicator is added
// around it.
QCoro::Task<> ReportSale::open()
{
    QPointer<ReportSale> self(this);
    m_loading = true;
    Q_EMIT changed();
    // Shared by both ways out. It tests the screen first, since it runs after a wait.
    auto loaded = [&self] {
        if (!self)
            return;
        self->m_loading = false;
        Q_EMIT self->changed();
    };
    // The indicator goes whether the first page came or something went wrong on the way.
    try {
        co_await getReportSale();
    } catch (...) {
        loaded();
        // Rethrown so that clearing the indicator does not swallow the failure.
        throw;
    }
    loaded();
}

// Copies the service and the date into the request, so editing the date field does not change one
// already made. The loader passes offset first, while reportSale() takes the limit first.
PagedLoader::Fetch ReportSale::reportRequest() const
{
    return [report = services().report, date = m_dateText](int offset, int limit) { return report.reportSale(limit, offset, date); };
}

QCoro::Task<> ReportSale::getReportSale()
{
    QPointer<ReportSale> self(this);
    // Without an answer the rows already shown stay, and no change is signalled.
    const std::optional<QJsonArray> groups = co_await m_pages.nextPage(reportRequest());
    if (!self || !groups)
        co_return;
    m_rows.append(*groups);
    Q_EMIT changed();
}

QCoro::Task<> ReportSale::getSearchListReportSale()
{
    QPointer<ReportSale> self(this);
    const std::optional<QJsonArray> groups = co_await m_pages.firstPage(reportRequest());
    if (!self || !groups)
        co_return;
    m_rows.replace(*groups);
    Q_EMIT changed();
}

// Used after a cancellation; the rows are replaced, not appended, so the sales shown do not appear
// twice.
QCoro::Task<> ReportSale::getReportSaleUpdate()
{
    QPointer<ReportSale> self(this);
    const std::optional<QJsonArray> groups = co_await m_pages.reload(reportRequest());
    if (!self || !groups)
        co_return;
    m_rows.replace(*groups);
    Q_EMIT changed();
}

void ReportSale::reachedEnd()
{
    startDetached(getReportSale(), "sales report page");
}

void ReportSale::toggleSearch()
{
    // Cleared before the request is built, because reportRequest() copies the date. Hiding the
    // search therefore lists sales without a date again, while showing it loads nothing yet.
    m_dateText.clear();
    m_searchShown = !m_searchShown;
    Q_EMIT changed();
    if (!m_searchShown)
        startDetached(getSearchListReportSale(), "sales report reload");
}

void ReportSale::search()
{
    startDetached(getSearchListReportSale(), "sales report search");
    Q_EMIT scrollToTop();
}

void ReportSale::pickDate()
{
    startDetached(pickDateTask(), "sales report date");
}

QCoro::Task<> ReportSale::pickDateTask()
{
    QPointer<ReportSale> self(this);
    // The field is emptied before the picker opens, so leaving the picker without a date leaves no
    // date set.
    setDateText(QString());
    const std::optional<QDate> date = co_await DatePicker::pick(navigator());
    if (!self || !date)
        co_return;
    setDateText(DatePicker::fieldText(*date));
}

void ReportSale::cancelSale(int row)
{
    if (m_rows.shipment(row) == SaleRows::Cancelled)
        return;
    // The payment code is passed on instead of the row, which may hold another sale by the time
    // the user confirms.
    startDetached(confirmCancel(m_rows.sale(row).paymentCode()), "sale cancel");
}

QCoro::Task<> ReportSale::confirmCancel(QString paymentCode)
{
    QPointer<ReportSale> self(this);
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານຕ້ອງການຍົກເລີກການຂາຍນີ້ແທ້ບໍ?");
    spec->buttons = QStringList{QStringLiteral("ບໍ່"), QStringLiteral("ແມ່ນ")};
    spec->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("CancelSaleDialog"), spec, true));
    if (!self || !answer.isValid() || answer.toInt() != 1)
        co_return;
    // Held separately from the screen, so that the notice can still appear if the report was
    // closed during the request.
    QPointer<Notifier> notifier = context().notifier;
    // The confirmation of a cancellation cannot be dismissed: it closes two seconds later,
    // if it is still there. A failed cancellation shows none.
    if ((co_await services().product.cancleOrder(paymentCode)).ok && notifier)
        notifier->success(cancelledNotice, 22, Notifier::Then::CloseNotice, 2s);
    if (!self)
        co_return;
    // Runs after a refused cancellation as well, so the list shows the state the server has.
    co_await getReportSaleUpdate();
}

RouteArgs::FormTracking ReportSale::formTrackingArgs(const SaleRecord &sale)
{
    RouteArgs::FormTracking args;
    args.productDetail = sale.itemNames();
    const QJsonValue payment = sale.totalPayment();
    const std::optional<qint64> whole = DigitGrouping::wholeNumber(payment);
    // A whole amount is written as plain digits, such as "150000"; anything else is passed on as
    // the text it came with.
    args.amount = whole ? QString::number(*whole) : RecordField::text(payment);
    // An empty code gives none: the form then sends "payment_code" as null.
    const QString code = sale.paymentCode();
    if (!code.isEmpty())
        args.paymentCode = code;
    return args;
}

void ReportSale::openShipment(int row)
{
    // The sale is copied out of the rows, and its shipment state decides what opens: nothing when
    // cancelled, the form when not yet shipped, the details when shipped.
    const SaleRecord sale = m_rows.sale(row);
    switch (m_rows.shipment(row)) {
    case SaleRows::Cancelled:
        return;
    case SaleRows::NotShipped:
        // A sale the server gave without its code cannot be shipped: the parcel would belong to
        // no sale.
        if (sale.paymentCode().isEmpty())
            return;
        navigator().pushNamed(RouteNames::FormTracking, formTrackingArgs(sale).toArgs());
        return;
    case SaleRows::Shipped: {
        // The sheet is built directly with its own state object instead of being looked up by a
        // registered name.
        navigator().push(new Route(QStringLiteral("ShipmentDetail"), Route::Kind::Sheet, new ShipmentDetail(sale.shipment(), config()->accentColor),
                                   RouteModule::qml(QStringLiteral("report/ShipmentDetail.qml"))));
        return;
    }
    }
}

void ReportSale::openExport()
{
    // The export starts from the date now in the field, whether or not it has been searched.
    navigator().push(new Route(QStringLiteral("SaleExportDialog"), Route::Kind::Dialog, new SaleExport(context(), m_dateText),
                               RouteModule::qml(QStringLiteral("report/SaleExportDialog.qml"))));
}
