/*
 * Shows the shipments page by page and runs the searches, row actions, carrier synchronisation and
 * export on them. What is typed lives in m_searchText and reaches m_listedKeyword only when a load
 * or a search starts; paging, reloading and exporting use the latter, so they stay with the rows
 * on show. Answers come through m_pages and end up in m_rows. Row actions check the index, copy
 * what they need out of the record and start a detached coroutine; those that change a shipment
 * finish by reading the list again through getListTrackingUpdate(). Each coroutine that uses the
 * list after a wait tests a QPointer to it first.
 */
#include "tracking/list_tracking.h"

#include "services/services.h"
#include "config/config.h"
#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/date_picker.h"
#include "kit/dialogs.h"
#include "kit/amount_format.h"
#include "kit/helpers.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "tracking/tracking_number_dialog.h"
#include "tracking/tracking_writes.h"

#include <QDate>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

const QString kWhatsAppText = QStringLiteral("ນິ້ແມ່ນບີນຮັບເຄື່ອງເດີເຈົ້າ.");
// QColor takes an integer as opaque and ignores its top byte, so the leading FF only restates
// that.
const QColor kDarkRed(0xFFB71C1C);

} // namespace

// Without a configuration the rows get no statuses and an empty payment type; value(1) is also
// empty when fewer than two payment types are configured.
ListTracking::ListTracking(AppContext &context, Args args, QObject *parent)
    : Screen(context, parent)
    , m_initialSearch(std::move(args.search))
    , m_rows(config() ? config()->trackingStatuses : QStringList(), config() ? config()->paymentTypes.value(1) : QString())
    , m_billPrinter(new BillPrinter(*this))
{
}

void ListTracking::initState()
{
    startDetached(loadListTracking(), "shipment list");
}

void ListTracking::setSearchText(const QString &text)
{
    // The same text again sends no signal, so bindings on the search field are not run for
    // nothing.
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT searchTextChanged();
}

QStringList ListTracking::statuses() const
{
    return config() ? config()->trackingStatuses : QStringList();
}

QCoro::Task<> ListTracking::loadListTracking()
{
    QPointer<ListTracking> self(this);
    m_loading = true;
    Q_EMIT changed();
    // A search handed over by the opening screen is put into the search field too, so the user
    // sees what the list is narrowed to.
    if (!m_initialSearch.isEmpty())
        setSearchText(m_initialSearch);
    // Must be set before the request is built, since listRequest() copies the keyword at that
    // moment.
    m_listedKeyword = m_searchText;
    co_await getListTracking();
    if (!self)
        co_return;
    m_loading = false;
    Q_EMIT changed();
}

PagedLoader::Fetch ListTracking::listRequest() const
{
    // Captures copies of the service and the keyword, not the list: a fetch under way keeps its
    // own keyword when another search begins, and does not depend on the list still being there.
    return [tracking = services().tracking, keyword = m_listedKeyword](int offset, int limit) { return tracking.listTracking(offset, limit, keyword); };
}

QCoro::Task<> ListTracking::getListTracking()
{
    QPointer<ListTracking> self(this);
    const std::optional<QJsonArray> page = co_await m_pages.nextPage(listRequest());
    // No page leaves the rows as they are; only a page that came is added at the end.
    if (!self || !page)
        co_return;
    m_rows.appendEntries(*page);
    Q_EMIT changed();
}

QCoro::Task<> ListTracking::getSearchListTracking()
{
    QPointer<ListTracking> self(this);
    // From here on the typed text is the listed one, so later pages and reloads continue this
    // search.
    m_listedKeyword = m_searchText;
    const std::optional<QJsonArray> found = co_await m_pages.firstPage(listRequest());
    if (!self || !found)
        co_return;
    // Replaces the rows where getListTracking() appends to them, because a search begins again at
    // the first page.
    m_rows.setEntries(*found);
    Q_EMIT changed();
}

QCoro::Task<> ListTracking::getListTrackingUpdate()
{
    QPointer<ListTracking> self(this);
    // Keeps m_listedKeyword as it is: text typed but not yet searched must not change the list
    // after an edit or a status change.
    const std::optional<QJsonArray> all = co_await m_pages.reload(listRequest());
    if (!self || !all)
        co_return;
    m_rows.setEntries(*all);
    Q_EMIT changed();
}

void ListTracking::loadMore()
{
    // The loader decides whether another page may be asked for, so the view can call this freely
    // while scrolling.
    if (m_pages.canLoadMore())
        startDetached(getListTracking(), "shipment page");
}

void ListTracking::toggleSearchPanel()
{
    // Opening and closing both empty the text. Opening leaves the rows alone, while closing
    // searches with the empty text and so brings the unfiltered list back.
    setSearchText(QString());
    m_panelShown = !m_panelShown;
    Q_EMIT changed();
    if (!m_panelShown)
        startDetached(getSearchListTracking(), "shipment search");
}

void ListTracking::chooseFilterStatus(int index)
{
    const QStringList all = statuses();
    // Only fills in the search text; the rows change when search() is called.
    if (index >= 0 && index < all.size())
        setSearchText(all.at(index));
}

void ListTracking::clearSearchText()
{
    setSearchText(QString());
}

void ListTracking::pickDate()
{
    QPointer<ListTracking> self(this);
    // The list is passed as a parameter and not captured: parameters are copied into the
    // coroutine's own frame, while captures belong to the lambda object, which is gone at the end
    // of this statement, before the user has picked a day.
    startDetached([](QPointer<ListTracking> list) -> QCoro::Task<> {
        const std::optional<QDate> date = co_await DatePicker::pick(list->navigator());
        if (list && date)
            list->setSearchText(DatePicker::fieldText(*date));
    }(self), "date picker");
}

void ListTracking::search()
{
    // The scroll is requested without waiting for the answer, so the view may move before the new
    // rows arrive.
    startDetached(getSearchListTracking(), "shipment search");
    Q_EMIT scrollToTopRequested(kScrollToTopMs);
}

void ListTracking::clearFilter()
{
    // Has to come before search(), which takes its keyword from this text.
    setSearchText(QString());
    m_listedKeyword.clear();
    Q_EMIT changed();
    search();
}

QVariantList ListTracking::rowMenu() const
{
    auto entry = [](const QString &title, const QString &icon, const QString &ink, const QString &action) {
        return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}, {QStringLiteral("ink"), ink}, {QStringLiteral("action"), action}};
    };
    // The last value of each entry is the name rowAction() compares with, so both must change
    // together. As a Qt colour "#DE000000" is black with alpha DE, 222 of 255, or about 87
    // percent.
    return {
        entry(QStringLiteral("ພິມບີນຂົນສົ່ງ"), QStringLiteral("print"), QStringLiteral("#DE000000"), QStringLiteral("print")),
        entry(QStringLiteral("ແກ້ໄຂ"), QStringLiteral("edit"), QStringLiteral("#DE000000"), QStringLiteral("edit")),
        entry(QStringLiteral("ລຶບ"), QStringLiteral("delete"), QStringLiteral("#F44336"), QStringLiteral("delete")),
    };
}

void ListTracking::rowAction(const QString &action, int row)
{
    // A name that is none of the three does nothing.
    if (action == QLatin1String("print"))
        printBill(row);
    else if (action == QLatin1String("edit"))
        editTracking(row);
    else if (action == QLatin1String("delete"))
        deleteTracking(row);
}

void ListTracking::printBill(int row)
{
    if (!validRow(row))
        return;
    highlight(row);
    m_billPrinter->print(m_rows.record(row).json().toVariantMap());
}

void ListTracking::editTracking(int row)
{
    if (!validRow(row))
        return;
    highlight(row);
    // Only the record is given, which is what makes the form open for editing and not for a new
    // parcel.
    const RouteArgs::FormTracking args{m_rows.record(row).json()};
    startDetached(openAndReload(RouteNames::FormTracking, args.toArgs()), "shipment form");
}

// Opens a screen and reads the list again only if it closes with the truth value true. Name and
// arguments are taken by value because the coroutine goes on after its caller has returned.
QCoro::Task<> ListTracking::openAndReload(QString name, QVariantMap args)
{
    QPointer<ListTracking> self(this);
    const QVariant result = co_await navigator().open(navigator().make(name, args));
    // A screen left without a result gives an invalid value; the type test also keeps a text or a
    // number from passing as true.
    if (!self || result.typeId() != QMetaType::Bool || !result.toBool())
        co_return;
    co_await getListTrackingUpdate();
}

void ListTracking::deleteTracking(int row)
{
    if (!validRow(row))
        return;
    const ShipmentRecord record = m_rows.record(row);
    const QString status = record.status();
    // A status passes if it contains one of the two configured names. The isEmpty() tests are
    // needed because every text contains the empty text: an unset name would otherwise make every
    // parcel deletable. Without a configuration deletion is refused.
    const Config *shared = config();
    // Only a parcel not yet handed over may be deleted.
    const bool deletable = shared
        && ((!shared->status(Config::WaitingPack).isEmpty() && status.contains(shared->status(Config::WaitingPack)))
            || (!shared->status(Config::Packed).isEmpty() && status.contains(shared->status(Config::Packed))));
    // The deletion goes by payment code and not by shipment id, so it concerns all the rows that
    // share the code.
    if (deletable)
        startDetached(confirmDelete(record.paymentCode()), "shipment delete");
    else
        startDetached(refuseDelete(), "shipment delete");
}

QCoro::Task<> ListTracking::confirmDelete(QString paymentCode)
{
    QPointer<ListTracking> self(this);
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານຕ້ອງການລຶບສີນຄ້ານີ້ແທ້ບໍ?");
    spec->buttons = QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ລຶບ")};
    spec->buttonColors = QVariantList{QColor(0xFF2196F3), QColor(0xFFF44336)};
    // The answer is the button's position: 0 cancels and 1 deletes, so the order of the buttons
    // above matters. A dialog dismissed without a button gives an invalid value and deletes
    // nothing.
    const QVariant choice = co_await navigator().open(Dialogs::make(QStringLiteral("DeleteTrackingDialog"), spec, true));
    if (!self || !choice.isValid() || choice.toInt() != 1)
        co_return;
    // Held apart from the list, so that the result is still told when the list was closed during
    // the request.
    QPointer<Notifier> notifier = context().notifier;
    const WriteResult deleted = co_await services().tracking.deleteTrackingByPaymentCode(paymentCode);
    if (deleted.ok && notifier)
        notifier->success(QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 22);
    if (!self)
        co_return;
    // The reload keeps what is shown when it comes back empty, so a deleted sale that was the
    // last one shown would linger: its rows go now.
    if (deleted.answer.value(QStringLiteral("status")) != QJsonValue(false) && m_rows.removePaymentCode(paymentCode))
        Q_EMIT changed();
    // Two seconds later the dialog then on top (the confirmation, or the error dialog of a
    // failure) closes: that one only, never one opened meanwhile.
    Route *top = navigator().top();
    if (top && top->kind() == Route::Kind::Dialog) {
        // Runs on its own so that the reload below need not wait the two seconds. Navigator and
        // dialog are parameters, kept in the coroutine's frame, and either may be gone when the
        // wait ends.
        startDetached([](QPointer<Navigator> nav, QPointer<Route> notice) -> QCoro::Task<> {
            co_await Delays::wait(2s);
            if (nav && notice)
                nav->close(notice);
        }(&navigator(), top), "delete notice");
    }
    co_await getListTrackingUpdate();
}

QCoro::Task<> ListTracking::refuseDelete()
{
    auto *spec = new DialogContent;
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານບໍ່ສາມາດລຶບລາຍການຈັດສົ່ງນີ້ໄດ້, ເພາະໄດ້ມີການຈັດສົ່ງແລ້ວ.!");
    spec->buttons = QStringList{QStringLiteral("ໂອເຄ")};
    spec->buttonColors = QVariantList{QColor(0xFFF44336)};
    // The answer is not used: the single button only dismisses the message.
    co_await navigator().open(Dialogs::make(QStringLiteral("DeleteRefusedDialog"), spec, true));
}

void ListTracking::chooseStatus(int row, int index)
{
    const QStringList all = statuses();
    if (!validRow(row) || index < 0 || index >= all.size())
        return;
    // Opened from the report with a status and not searched since, the row stays marked;
    // otherwise the mark goes.
    if (m_initialSearch.isEmpty() || !m_searchText.isEmpty())
        highlight(-1);
    else
        highlight(row);
    const ShipmentRecord record = m_rows.record(row);
    // The menu position is compared with Config's status constants, so the configured statuses
    // must stand in the order of those constants. Without a tracking number only the two statuses
    // before handing over can be chosen.
    if (!record.hasTrackingNumber() && index != Config::WaitingPack && index != Config::Packed) {
        startDetached(showStatusError(), "status error");
        return;
    }
    startDetached(updateStatus(record.id(), all.at(index)), "status change");
}

QCoro::Task<> ListTracking::showStatusError()
{
    auto *spec = new DialogContent;
    spec->icon = QStringLiteral("error");
    spec->iconColor = QColor(0xFFF44336);
    spec->title = QStringLiteral("ແຈ້ງເຕືອນ");
    spec->text = QStringLiteral("ທ່ານປ້ອນລະຫັດຂົນສົ່ງກ່ອນ, ຈື່ງສາມາດແກ້ໄຂສະຖານະ.!");
    spec->textSize = 14;
    spec->textBold = true;
    spec->textColor = kDarkRed;
    co_await navigator().open(Dialogs::make(QStringLiteral("StatusErrorDialog"), spec, true));
}

QCoro::Task<> ListTracking::updateStatus(int trackingId, QString status)
{
    QPointer<ListTracking> self(this);
    // The outcome is not looked at here: the list is read again either way and shows the status
    // the server holds.
    co_await TrackingWrites::updateStatus(context(), trackingId, status);
    if (self)
        co_await getListTrackingUpdate();
}

void ListTracking::enterTrackingNumber(int row)
{
    if (!validRow(row))
        return;
    highlight(row);
    // Id and number are copied now, because a reload while the dialog is open may put another
    // shipment on this row.
    const ShipmentRecord record = m_rows.record(row);
    startDetached(showDialogInputTrackingNumber(record.id(), record.trackingNumber()), "tracking number");
}

QCoro::Task<> ListTracking::showDialogInputTrackingNumber(int trackingId, QString number)
{
    QPointer<ListTracking> self(this);
    auto *dialog = new TrackingNumberDialog(navigator(), number);
    auto *route = new Route(QStringLiteral("TrackingNumberDialog"), Route::Kind::Dialog, dialog, RouteModule::qml(QStringLiteral("tracking/TrackingNumberDialog.qml")), false);
    const QVariant typed = co_await navigator().open(route);
    // A null result means no number was given: nothing is written and the list is not read again.
    if (!self || typed.isNull())
        co_return;
    co_await TrackingWrites::updateNumber(context(), trackingId, typed.toString());
    if (self)
        co_await getListTrackingUpdate();
}

QVariantList ListTracking::notifyPages() const
{
    return RowActions::notifyPages();
}

void ListTracking::notifyCustomer(int row, int page)
{
    if (!validRow(row) || page < Facebook || page > TikTok)
        return;
    const ShipmentRecord record = m_rows.record(row);
    // The message to the customer is about the shipping bill, so a parcel without a tracking
    // number gets an alert and no page is opened.
    if (!record.hasTrackingNumber()) {
        startDetached(Helpers::showAlert(context()), "alert");
        return;
    }
    RowActions::tellCustomer(context(), page, record, kWhatsAppText);
}

void ListTracking::copyOrderCode(int row)
{
    if (validRow(row))
        RowActions::copyWithBar(context(), m_rows.record(row).paymentCode(), QStringLiteral("Copy ແລ້ວ"),
                                QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ"));
}

void ListTracking::showOrderSummary(int row)
{
    if (!validRow(row))
        return;
    const ShipmentRecord record = m_rows.record(row);
    navigator().pushNamed(RouteNames::ReportTrackingByNumber, RouteArgs::ReportTrackingByNumber{record.paymentCode(), record.dateOrder()}.toArgs());
}

std::optional<RouteArgs::WebViewURL> ListTracking::webViewArgs(int row, WebMode mode) const
{
    // The configuration is dereferenced below, so a missing one ends here with no arguments, just
    // like an invalid row.
    if (!validRow(row) || !config())
        return std::nullopt;
    return RowActions::webViewArgs(*config(), m_rows.record(row), mode);
}

void ListTracking::openWebView(int row, int mode)
{
    // The mode arrives as a plain number and is checked against the first and last WebMode before
    // it is cast.
    if (mode < int(WebMode::Tracking) || mode > int(WebMode::FetchOnly))
        return;
    const std::optional<RouteArgs::WebViewURL> args = webViewArgs(row, WebMode(mode));
    if (!args)
        return;
    highlight(row);
    // Plain tracking is opened without waiting for a result; the other modes go through
    // openAndReload(), since they can close with true and the rows then need reading again.
    if (WebMode(mode) == WebMode::Tracking)
        navigator().pushNamed(RouteNames::WebViewURL, args->toArgs());
    else
        startDetached(openAndReload(RouteNames::WebViewURL, args->toArgs()), "carrier page");
}

void ListTracking::synchronise()
{
    startDetached(runSynchronisation(), "carrier synchronisation");
}

// Keeps a loading dialog up while it asks which carriers are connected and, if there are some, has
// the server update the tracking numbers. With none listed the user is asked to connect one.
QCoro::Task<> ListTracking::runSynchronisation()
{
    QPointer<ListTracking> self(this);
    auto *loading = new DialogContent;
    loading->text = QStringLiteral("ກໍາລັງໂຫລດ...");
    // Held through a QPointer because the dialog may be gone before the answers come; it is closed
    // below only if it still exists.
    QPointer<Route> dialog = new Route(QStringLiteral("LoadingDialog"), Route::Kind::Dialog, loading, RouteModule::qml(QStringLiteral("tracking/LoadingDialog.qml")), true);
    navigator().push(dialog);
    // A failure under the loading dialog is told by its own error dialog.
    QPointer<Notifier> notifier = context().notifier;
    const ServiceResult connected = co_await services().logistics.getListLogicsConnected();
    // Comes before the test of the list, so a failure is told even when the list was closed
    // meanwhile.
    if (notifier)
        notifier->reportFailureUnderDialog(connected.response);
    if (!self)
        co_return;
    if (!connected.list().isEmpty()) {
        const ServiceResult saved = co_await services().logistics.saveAllTrackingID();
        if (notifier)
            notifier->reportFailureUnderDialog(saved.response);
        if (!self)
            co_return;
        if (saved.ok) {
            // Replaces all the screens, this list included, with a fresh list under the same
            // initial search. The coroutine must end right after it and touch no member.
            navigator().replaceAllWith(RouteNames::ListTracking, Args{m_initialSearch}.toArgs());
            co_return;
        }
        // A failed update stays in sight: its error dialog shows over the list as it was, and
        // only the loading dialog goes.
        if (dialog)
            navigator().close(dialog);
        // Without this return a failed update would go on to the request to connect a carrier,
        // though one is connected.
        co_return;
    }
    if (dialog)
        navigator().close(dialog);
    co_await askToConnect();
}

QCoro::Task<> ListTracking::askToConnect()
{
    QPointer<ListTracking> self(this);
    auto *spec = new DialogContent;
    spec->icon = QStringLiteral("warning");
    spec->iconColor = kDarkRed;
    spec->text = QStringLiteral("ທ່ານຕ້ອງເຂົ້າໄປເຊື່ອມຕໍ່ຂົນສົ່ງກ່ອນຈື່ງໃຊ້ໄດ້.!");
    spec->textBold = true;
    spec->textColor = kDarkRed;
    spec->buttons = QStringList{QStringLiteral("ໄປເຊື່ອມຕໍ່ >>")};
    spec->primaryButton = 0;
    spec->primaryColor = kDarkRed;
    spec->buttonFontSize = 12;
    const QVariant answer = co_await navigator().open(Dialogs::make(QStringLiteral("ConnectCarrierDialog"), spec, true));
    // isValid() has to be tested as well: an invalid answer also converts to 0, so dismissing the
    // dialog would otherwise count as pressing the button.
    if (self && answer.isValid() && answer.toInt() == 0)
        navigator().replaceAllWith(RouteNames::ListProfile);
}

void ListTracking::openReport()
{
    navigator().pushNamed(RouteNames::ReportTracking);
}

ReportTable ListTracking::exportTable(const QString &keyword)
{
    using Kind = ReportTable::Kind;
    ReportTable table;
    table.title = QStringLiteral("ລາຍການຈັດສົ່ງ") + (keyword.isEmpty() ? QString() : QStringLiteral(": ") + keyword);
    // The eleven columns match the eleven values of exportRow() by position, so a column added or
    // moved here needs the same change there.
    table.columns = {{QStringLiteral("ວັນທີສັ່ງຊື້"), Kind::Day, 12},    {QStringLiteral("ລະຫັດຂົນສົ່ງ"), Kind::Text, 18},
                     {QStringLiteral("ລະຫັດສັ່ງຊື້"), Kind::Text, 18},   {QStringLiteral("ຊື່ລູກຄ້າ"), Kind::Text, 18},
                     {QStringLiteral("ເບິໂທລູກຄ້າ"), Kind::Text, 14},   {QStringLiteral("ທີ່ຢູ່"), Kind::Text, 24},
                     {QStringLiteral("ບໍລິສັດຂົນສົ່ງ"), Kind::Text, 14}, {QStringLiteral("ສີນຄ້າ"), Kind::Text, 24},
                     {QStringLiteral("ສະຖານະ"), Kind::Text, 16},        {QStringLiteral("ເງື່ອນໄຂການຈ່າຍ"), Kind::Text, 16},
                     {QStringLiteral("ຈໍານວນເງີນ"), Kind::Money, 14}};
    return table;
}

QVariantList ListTracking::exportRow(const ShipmentRecord &shipment)
{
    const QDateTime ordered = shipment.orderDate();
    // A date that cannot be read is exported as the text the record holds, and an amount that
    // cannot be read as 0, so the row keeps its place in the table.
    return QVariantList{ordered.isValid() ? QVariant(ordered.date()) : QVariant(shipment.text(QStringLiteral("date_order"))),
                        shipment.trackingNumber(),
                        shipment.paymentCode(),
                        shipment.clientName(),
                        shipment.clientPhone(),
                        shipment.clientAddress(),
                        shipment.company(),
                        shipment.productDetail(),
                        shipment.status(),
                        shipment.payOption(),
                        AmountFormat::fromJson(shipment.json().value(QStringLiteral("sale_price"))).value_or(0)};
}

QString ListTracking::exportName(const QString &keyword, const QDate &today)
{
    QString name = QStringLiteral("ລາຍການຈັດສົ່ງ_");
    if (!keyword.trimmed().isEmpty()) {
        // A keyword may be a date with "/" or anything typed: only what a file name may hold.
        QString part = keyword.trimmed().left(40);
        // Control characters and the nine characters listed become "-": the keyword "a/b:c" adds
        // "a-b-c_" to the name. The text was trimmed and cut to 40 characters first, so a long
        // search cannot make an overlong name.
        for (QChar &c : part) {
            if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
                c = QLatin1Char('-');
        }
        name += part + QLatin1Char('_');
    }
    return name + today.toString(QStringLiteral("yyyy-MM-dd"));
}

void ListTracking::exportList(int format)
{
    // The number is cast to ReportExport::Format further down, so values outside 0 to 2 stop here.
    if (format < 0 || format > 2)
        return;
    // The keyword of the rows shown, read now: a search typed meanwhile does not change it.
    ExportFlow::Collect collect = [tracking = services().tracking, keyword = m_listedKeyword](QPointer<ExportProgress> progress) -> QCoro::Task<std::optional<ReportTable>> {
        ReportTable table = exportTable(keyword);
        // Takes its own copies of the service and the keyword, so the pages read later do not
        // depend on the enclosing lambda.
        ExportFlow::PageFetch fetch = [tracking, keyword](int offset, int limit) { return tracking.listTrackingPage(offset, limit, keyword); };
        // Refers to the table in this coroutine's frame, which stays alive while readPages() is
        // awaited below.
        std::function<int(const QJsonArray &)> add = [&table](const QJsonArray &page) {
            for (const QJsonValue &entry : page)
                table.rows.append(exportRow(ShipmentRecord::fromEntry(entry)));
            return int(page.size());
        };
        // An incomplete read gives no table at all, so a partial list is never passed on as the
        // whole.
        const bool complete = co_await ExportFlow::readPages(std::move(fetch), kExportPageSize, progress, std::move(add));
        if (!complete)
            co_return std::nullopt;
        co_return table;
    };
    // The file name uses the listed keyword too, so it agrees with the title and the rows of the
    // table.
    startDetached(ExportFlow::run(context(), std::move(collect), ReportExport::Format(format), exportName(m_listedKeyword, QDate::currentDate())),
                  "shipment export");
}

void ListTracking::highlight(int row)
{
    // A row of -1 takes the mark away. Marking the same row again sends no signal.
    if (row == m_highlightedRow)
        return;
    m_highlightedRow = row;
    Q_EMIT changed();
}
