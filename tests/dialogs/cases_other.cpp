// The dialogs and sheets outside the product area: the sales report, the shipment list, the
// settings and carrier accounts, the side menu's and the bottom bar's sheets, the upgrade, and
// the watermark run.
#include "dialog_case.h"

#include "config/config.h"
#include "kit/route_names.h"
#include "kit/screen.h"
#include "menu/menu_left.h"
#include "report/report_sale.h"
#include "services/api_user.h"
#include "home/app_update.h"
#include "tracking/list_tracking.h"
#include "watermark/watermark.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

using Open = std::function<bool(ShopWindow &)>;
using Check = std::function<void(ShopWindow &)>;

const QString kOutside = QStringLiteral("<outside>");
const QString kEsc = QStringLiteral("<esc>");

const QString kReport = QStringLiteral("/product/report-sale");
const QString kCancelSale = QStringLiteral("/product/cancle-order");
const QString kList = QStringLiteral("/tracking/list");
const QString kDelete = QStringLiteral("/tracking/delete-by-payment-code");
const QString kStatus = QStringLiteral("/tracking/tracking_status");
const QString kNumber = QStringLiteral("/tracking/tracking_number");
const QString kAccounts = QStringLiteral("/logistics/7"); // the signed-in shop's carrier accounts
const QString kRemoval = QStringLiteral("/logistics/21");
const QString kConnectCarrier = QStringLiteral("/logistics/");
const QString kEditProfile = QStringLiteral("/user/edit-profile");
const QString kInstaller = QStringLiteral("/setup.exe");

DialogCase row(const QString &name, const Open &open, const QString &dialog, const QStringList &presses, const Check &check, bool closes = true)
{
    return DialogCase{name, open, dialog, presses, closes, check};
}

// A tap outside and Esc, a row each, for a dialog or sheet that either closes.
QList<DialogCase> dismissals(const QString &kind, const Open &open, const Check &check)
{
    return {row(kind + QStringLiteral(": tap outside"), open, kind, {kOutside}, check), row(kind + QStringLiteral(": Esc"), open, kind, {kEsc}, check)};
}

// ---- The sales report

// One day with one sale, "PM-1", shipped when `shipping` holds its shipment.
QJsonArray saleDay(const QJsonArray &shipping = QJsonArray())
{
    const QJsonObject line{{QStringLiteral("item"), QStringLiteral("ເສື້ອ")}, {QStringLiteral("quantity"), 2}, {QStringLiteral("amount"), 15000}};
    const QJsonObject sale{{QStringLiteral("payment_code"), QStringLiteral("PM-1")}, {QStringLiteral("items"), QJsonArray{line}},
                           {QStringLiteral("total_amount"), 30000},           {QStringLiteral("total_discount"), 0},
                           {QStringLiteral("total_payment"), 30000},          {QStringLiteral("shipping"), shipping}};
    return QJsonArray{QJsonObject{{QStringLiteral("date"), QStringLiteral("2026-12-01")}, {QStringLiteral("payment_code"), QJsonArray{sale}}}};
}

// The sales report showing `groups`; every later report request gets the same answer.
bool openReport(ShopWindow &w, const QJsonArray &groups = saleDay())
{
    w.t.server.onJson("GET", kReport, 200, groups);
    return w.open(RouteNames::ReportSale) != nullptr;
}

ReportSale *salesReport(ShopWindow &w)
{
    return w.topScreen<ReportSale>();
}

QList<DialogCase> reportCases()
{
    QList<DialogCase> cases;

    // Cancelling a sale from its red mark: "ແມ່ນ" cancels it and reads the list again.
    const Open openCancel = [](ShopWindow &w) {
        w.t.server.onJson("POST", kCancelSale, 200, QJsonObject{{QStringLiteral("status"), true}});
        return openReport(w) && w.press(QStringLiteral("cancelMark"));
    };
    const Check notCancelled = [](ShopWindow &w) {
        QCOMPARE(w.t.server.countTo(kCancelSale), 0);
        QCOMPARE(w.t.server.countTo(kReport), 1);
    };
    cases << row(QStringLiteral("CancelSaleDialog: yes"), openCancel, QStringLiteral("CancelSaleDialog"), {QStringLiteral("ແມ່ນ")}, [](ShopWindow &w) {
        QTRY_COMPARE(w.t.server.countTo(kCancelSale), 1);
        QCOMPARE(w.t.server.requestsTo(kCancelSale).at(0).body, QByteArray(R"({"payment_code":"PM-1"})"));
        QTRY_COMPARE(w.t.server.countTo(kReport), 2);
        expectNotice(w, QStringLiteral("ຍົກເລີກການຂາຍສຳເລັດແລ້ວ"), 2s);
    });
    cases << row(QStringLiteral("CancelSaleDialog: no"), openCancel, QStringLiteral("CancelSaleDialog"), {QStringLiteral("ບໍ່")}, notCancelled)
          << dismissals(QStringLiteral("CancelSaleDialog"), openCancel, notCancelled);

    // The shipment made for a sale, from the sale's shipment button.
    const Open openShipment = [](ShopWindow &w) {
        const QJsonObject shipment{{QStringLiteral("payment_code"), QStringLiteral("PM-1")}, {QStringLiteral("tracking_number"), QStringLiteral("AN-77")}};
        return openReport(w, saleDay(QJsonArray{shipment})) && w.press(QStringLiteral("shipmentButton"));
    };
    cases << dismissals(QStringLiteral("ShipmentDetail"), openShipment, [](ShopWindow &w) { QCOMPARE(w.t.routes(), QStringList{RouteNames::ReportSale}); });

    // The calendar of the day search, from the date field's calendar icon: a day goes into the
    // field (searching is the search button's); anything else leaves the field empty.
    const Open openPicker = [](ShopWindow &w) {
        return openReport(w) && w.press(QStringLiteral("appBarTrailing")) && w.press(QStringLiteral("calendar_today"));
    };
    const Check noDay = [](ShopWindow &w) { QCOMPARE(salesReport(w)->dateText(), QString()); };
    const Check fifteenth = [](ShopWindow &w) {
        const QDate today = QDate::currentDate();
        QCOMPARE(salesReport(w)->dateText(), QDate(today.year(), today.month(), 15).toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(w.t.server.countTo(kReport), 1);
    };
    cases << row(QStringLiteral("DatePicker: the 15th, ok"), openPicker, QStringLiteral("DatePicker"), {QStringLiteral("15"), QStringLiteral("ຕົກລົງ")}, fifteenth)
          << row(QStringLiteral("DatePicker: the 15th, Enter"), openPicker, QStringLiteral("DatePicker"), {QStringLiteral("15"), QStringLiteral("<enter>")}, fifteenth);
    cases << row(QStringLiteral("DatePicker: the 15th, cancel"), openPicker, QStringLiteral("DatePicker"), {QStringLiteral("15"), QStringLiteral("ຍົກເລີກ")}, noDay)
          << dismissals(QStringLiteral("DatePicker"), openPicker, noDay);

    // A failed search shows the error dialog, which neither Esc nor a tap closes: it goes by
    // itself two seconds later.
    const Open openError = [](ShopWindow &w) {
        w.t.server.onJson("GET", kReport, 200, saleDay());
        w.t.server.onJson("GET", kReport, 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        return w.open(RouteNames::ReportSale) && w.press(QStringLiteral("appBarTrailing")) && w.press(QStringLiteral("ຄົ້ນຫາ"));
    };
    cases << row(
        QStringLiteral("ErrorDialog: Esc leaves it"), openError, QStringLiteral("ErrorDialog"), {kEsc},
        [](ShopWindow &w) {
            QCOMPARE(w.t.server.countTo(kReport), 2);
            w.t.clock->advance(2s);
            QTRY_VERIFY(!w.t.routes().contains(QStringLiteral("ErrorDialog")));
        },
        false);
    return cases;
}

// ---- The shipment list

// The shipment list with one shipment (id 42, sale "PM-42") at the status in position
// `status`; a reload gets an empty list, which keeps the rows shown.
bool openTracking(ShopWindow &w, int status, const QString &number = QString())
{
    const QJsonObject shipment{
        {QStringLiteral("id"), 42},
        {QStringLiteral("user_id"), 7},
        {QStringLiteral("payment_code"), QStringLiteral("PM-42")},
        {QStringLiteral("product_detail"), QStringLiteral("ເສື້ອ")},
        {QStringLiteral("sale_price"), QStringLiteral("150000")},
        {QStringLiteral("client_name"), QStringLiteral("ນາງ ແກ້ວ")},
        {QStringLiteral("client_phone"), QStringLiteral("55551234")},
        {QStringLiteral("company_logistic"), QStringLiteral("ຮຸ່ງອາລູນ")},
        {QStringLiteral("date_order"), QStringLiteral("2024-05-01T14:30:00.000")},
        {QStringLiteral("tracking_status"), w.t.app->config().trackingStatuses.value(status)},
        {QStringLiteral("tracking_number"), number},
    };
    w.t.server.onJson("GET", kList, 200, QJsonArray{QJsonObject{{QStringLiteral("Tracking"), shipment}, {QStringLiteral("Order"), QJsonValue()}}});
    w.t.server.onJson("GET", kList, 200, QJsonArray());
    return w.open(RouteNames::ListTracking) != nullptr;
}

ListTracking *shipments(ShopWindow &w)
{
    return w.topScreen<ListTracking>();
}

QList<DialogCase> trackingCases()
{
    QList<DialogCase> cases;
    const Check listOnly = [](ShopWindow &w) { QCOMPARE(w.t.routes(), QStringList{RouteNames::ListTracking}); };

    // Deleting a shipment not yet handed over, as the row menu's "ລຶບ" does: "ລຶບ" deletes its
    // sale and drops its row.
    const Open openDelete = [](ShopWindow &w) {
        w.t.server.onJson("POST", kDelete, 200, QJsonObject{{QStringLiteral("status"), true}});
        if (!openTracking(w, Config::WaitingPack))
            return false;
        shipments(w)->rowAction(QStringLiteral("delete"), 0);
        return true;
    };
    const Check notDeleted = [](ShopWindow &w) {
        QCOMPARE(w.t.server.countTo(kDelete), 0);
        QCOMPARE(shipments(w)->rows()->count(), 1);
    };
    cases << row(QStringLiteral("DeleteTrackingDialog: delete"), openDelete, QStringLiteral("DeleteTrackingDialog"), {QStringLiteral("ລຶບ")}, [](ShopWindow &w) {
        QTRY_COMPARE(w.t.server.countTo(kDelete), 1);
        QCOMPARE(w.t.server.requestsTo(kDelete).at(0).body, QByteArray(R"({"payment_code":"PM-42"})"));
        QTRY_COMPARE(shipments(w)->rows()->count(), 0);
        expectNotice(w, QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 2s);
    });
    cases << row(QStringLiteral("DeleteTrackingDialog: cancel"), openDelete, QStringLiteral("DeleteTrackingDialog"), {QStringLiteral("ຍົກເລີກ")}, notDeleted)
          << dismissals(QStringLiteral("DeleteTrackingDialog"), openDelete, notDeleted);

    // A shipment already sent cannot be deleted: the refusal only closes.
    const Open openRefused = [](ShopWindow &w) {
        if (!openTracking(w, Config::Sent))
            return false;
        shipments(w)->rowAction(QStringLiteral("delete"), 0);
        return true;
    };
    cases << row(QStringLiteral("DeleteRefusedDialog: ok"), openRefused, QStringLiteral("DeleteRefusedDialog"), {QStringLiteral("ໂອເຄ")}, notDeleted)
          << dismissals(QStringLiteral("DeleteRefusedDialog"), openRefused, notDeleted);

    // A bill to print on USB with no USB printer set up: two seconds after the row menu's print,
    // the sheet says that none was found and what to do, instead of opening blank.
    const Open openNoUsbPrinter = [](ShopWindow &w) {
        w.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("USB"));
        w.t.usbPrinter.printers.clear();
        if (!openTracking(w, Config::Packed) || !w.press(QStringLiteral("rowMenuButton")) || !w.press(QStringLiteral("ພິມບີນຂົນສົ່ງ")))
            return false;
        w.t.clock->advance(2s);
        return true;
    };
    cases << row(QStringLiteral("USB printer chooser with no printer"), openNoUsbPrinter, QStringLiteral("PrinterSheet"), {QStringLiteral("printerSheetEmpty")},
                 [](ShopWindow &w) {
                     QVERIFY(shownText(w, QStringLiteral("printerSheetEmpty")).startsWith(
                         QStringLiteral("ບໍ່ພົບເຄື່ອງພິມ USB. ")));
                     QVERIFY(w.t.usbPrinter.sent.isEmpty());
                 },
                 false);

    // "Arrived" chosen in the status menu for a shipment without its tracking number: refused,
    // nothing sent.
    const Open openStatusError = [](ShopWindow &w) {
        if (!openTracking(w, Config::WaitingPack))
            return false;
        shipments(w)->chooseStatus(0, Config::Arrived);
        return true;
    };
    cases << dismissals(QStringLiteral("StatusErrorDialog"), openStatusError, [](ShopWindow &w) { QCOMPARE(w.t.server.countTo(kStatus), 0); });

    // The tracking number typed into its dialog, from the row's "enter the number" link:
    // saving sends it and reads the list again; cancelling sends nothing.
    const Open openNumber = [](ShopWindow &w) {
        w.t.server.onJson("POST", kNumber, 200, QJsonObject{{QStringLiteral("status"), true}});
        return openTracking(w, Config::Packed) && w.press(QStringLiteral("enterNumberLink"));
    };
    const QStringList typeNumber{QStringLiteral("trackingNumberField"), QStringLiteral("type:AN123")};
    const Check numberSaved = [](ShopWindow &w) {
        QTRY_COMPARE(w.t.server.countTo(kNumber), 1);
        QCOMPARE(w.t.server.requestsTo(kNumber).at(0).body, QByteArray(R"({"tracking_id":42,"tracking_number":"AN123"})"));
        QTRY_COMPARE(w.t.server.countTo(kList), 2);
        expectNotice(w, QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 1s);
    };
    const Check numberNotSaved = [](ShopWindow &w) {
        QCOMPARE(w.t.server.countTo(kNumber), 0);
        QCOMPARE(w.t.server.countTo(kList), 1);
    };
    cases << row(QStringLiteral("TrackingNumberDialog: save"), openNumber, QStringLiteral("TrackingNumberDialog"), typeNumber + QStringList{QStringLiteral("ບັນທືກ")},
                 numberSaved);
    // Enter in the field presses the main button, once.
    cases << row(QStringLiteral("TrackingNumberDialog: Enter saves"), openNumber, QStringLiteral("TrackingNumberDialog"),
                 typeNumber + QStringList{QStringLiteral("<enter>")}, numberSaved);
    cases << row(QStringLiteral("TrackingNumberDialog: cancel"), openNumber, QStringLiteral("TrackingNumberDialog"),
                 typeNumber + QStringList{QStringLiteral("ຍົກເລີກ")}, numberNotSaved);
    // The dialog opens with the keyboard in its field: a number typed (or scanned) at once is
    // the one saved.
    cases << row(QStringLiteral("TrackingNumberDialog: typed at once"), openNumber, QStringLiteral("TrackingNumberDialog"),
                 {QStringLiteral("type:AN123"), QStringLiteral("<enter>")}, numberSaved);
    // A tap outside does not close it, so neither does Esc.
    cases << row(QStringLiteral("TrackingNumberDialog: Esc leaves it"), openNumber, QStringLiteral("TrackingNumberDialog"), typeNumber + QStringList{kEsc},
                 numberNotSaved, false);

    // The carrier synchronisation with no carrier account connected asks to connect one; its
    // button leads to the settings.
    const Open openConnect = [](ShopWindow &w) {
        w.t.server.onJson("GET", kAccounts, 200, QJsonArray());
        return openTracking(w, Config::WaitingPack) && w.press(QStringLiteral("syncButton"));
    };
    cases << row(QStringLiteral("ConnectCarrierDialog: go"), openConnect, QStringLiteral("ConnectCarrierDialog"), {QStringLiteral("ໄປເຊື່ອມຕໍ່ >>")},
                 [](ShopWindow &w) { QTRY_COMPARE(w.t.routes(), QStringList{RouteNames::ListProfile}); })
          << row(QStringLiteral("ConnectCarrierDialog: Enter goes"), openConnect, QStringLiteral("ConnectCarrierDialog"), {QStringLiteral("<enter>")},
                 [](ShopWindow &w) { QTRY_COMPARE(w.t.routes(), QStringList{RouteNames::ListProfile}); })
          << dismissals(QStringLiteral("ConnectCarrierDialog"), openConnect, listOnly);

    // Telling the customer (WhatsApp) about a shipment without its tracking number: the alert,
    // and nothing copied or opened.
    const Open openAlert = [](ShopWindow &w) { return openTracking(w, Config::WaitingPack) && w.press(QStringLiteral("notifyButton1")); };
    cases << dismissals(QStringLiteral("AlertDialog"), openAlert, [](ShopWindow &w) {
        QVERIFY(w.t.links.opened.isEmpty());
        QCOMPARE(w.t.clipboard.text, QString());
    });

    // The order summary sheet, from the row's summary button.
    const Open openSummary = [](ShopWindow &w) {
        w.t.server.onJson("GET", QStringLiteral("/tracking/report-by-order-number"), 200,
                          QJsonObject{{QStringLiteral("total_price_sale"), 150000}, {QStringLiteral("total_price_buy"), 100000}, {QStringLiteral("total_profit"), 50000}});
        return openTracking(w, Config::WaitingPack) && w.press(QStringLiteral("orderSummaryButton"));
    };
    cases << dismissals(RouteNames::ReportTrackingByNumber, openSummary, listOnly);
    return cases;
}

// ---- The settings screen, its carrier accounts, and the sheets over it

QJsonObject account(int id, const QString &carrier)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("user_id"), 7}, {QStringLiteral("logistics_name"), carrier}};
}

// The settings screen, the shop holding `accounts`; read again, the shop holds none.
bool openProfile(ShopWindow &w, const QJsonArray &accounts = QJsonArray())
{
    w.t.server.onJson("GET", kAccounts, 200, accounts);
    w.t.server.onJson("GET", kAccounts, 200, QJsonArray());
    return w.open(RouteNames::ListProfile) != nullptr;
}

const Check profileOnly = [](ShopWindow &w) { QCOMPARE(w.t.routes(), QStringList{RouteNames::ListProfile}); };

QList<DialogCase> profileCases()
{
    QList<DialogCase> cases;

    // The shop's details, from the pencil: confirming sends them as the dialog was filled from
    // the stored record, then the screen reads its data again.
    const Open openEdit = [](ShopWindow &w) {
        w.t.server.onJson("POST", kEditProfile, 200, TestApp::defaultUser());
        return openProfile(w) && w.press(QStringLiteral("editProfile"));
    };
    cases << row(QStringLiteral("ProfileDialog: confirm"), openEdit, QStringLiteral("ProfileDialog"), {QStringLiteral("ຢຶນຢັນແກ້ໄຂ")}, [](ShopWindow &w) {
        QTRY_COMPARE(w.t.server.countTo(kEditProfile), 1);
        const QJsonObject user = TestApp::defaultUser();
        const QJsonObject sent{{QStringLiteral("user_id"), 7},
                               {QStringLiteral("name"), user.value(QStringLiteral("name"))},
                               {QStringLiteral("phone"), user.value(QStringLiteral("phone"))},
                               {QStringLiteral("email"), user.value(QStringLiteral("email"))},
                               {QStringLiteral("platform_order"), user.value(QStringLiteral("platform_order"))}};
        QCOMPARE(w.t.server.requestsTo(kEditProfile).at(0).json().toObject(), sent);
        QTRY_COMPARE(w.t.server.countTo(kAccounts), 2);
    });
    cases << row(QStringLiteral("ProfileDialog: cancel"), openEdit, QStringLiteral("ProfileDialog"), {QStringLiteral("ຍົກເລີກ")},
                 [](ShopWindow &w) { QCOMPARE(w.t.server.countTo(kEditProfile), 0); });
    // A refusal says why under the fields, in place of the error dialog that would hide the
    // edit dialog; what was typed stays for another try.
    const Open openRefused = [](ShopWindow &w) {
        w.t.server.onJson("POST", kEditProfile, 409, QJsonObject{{QStringLiteral("detail"), QStringLiteral("ເບີໂທນີ້ມີບັນຊີແລ້ວ")}});
        return openProfile(w) && w.press(QStringLiteral("editProfile"));
    };
    cases << row(QStringLiteral("ProfileDialog: refused by the server"), openRefused, QStringLiteral("ProfileDialog"),
                 {QStringLiteral("ຢຶນຢັນແກ້ໄຂ"), QStringLiteral("ບັນທຶກບໍ່ສຳເລັດ: ເບີໂທນີ້ມີບັນຊີແລ້ວ")},
                 [](ShopWindow &w) {
                     QCOMPARE(w.t.server.countTo(kEditProfile), 1);
                     QCOMPARE(w.t.routes(), (QStringList{RouteNames::ListProfile, QStringLiteral("ProfileDialog")}));
                 },
                 false);
    // A shop without a name: confirming says that the name is wanted, and sends nothing.
    const Open openNameless = [](ShopWindow &w) {
        QJsonObject user = TestApp::defaultUser();
        user.insert(QStringLiteral("name"), QString());
        w.t.signIn(user);
        return openProfile(w) && w.press(QStringLiteral("editProfile"));
    };
    cases << row(QStringLiteral("ProfileDialog: no shop name"), openNameless, QStringLiteral("ProfileDialog"),
                 {QStringLiteral("ຢຶນຢັນແກ້ໄຂ"), QStringLiteral("ກະລຸນາປ້ອນຊື້ຮ້ານ")},
                 [](ShopWindow &w) {
                     w.t.runAll();
                     QCOMPARE(w.t.server.countTo(kEditProfile), 0);
                 },
                 false);

    // The dialog opens with the keyboard in the shop's name: what is typed at once goes there.
    const Open openNamelessAnswered = [openNameless](ShopWindow &w) {
        w.t.server.onJson("POST", kEditProfile, 200, TestApp::defaultUser());
        return openNameless(w);
    };
    cases << row(QStringLiteral("ProfileDialog: typed at once"), openNamelessAnswered, QStringLiteral("ProfileDialog"),
                 {QStringLiteral("type:ຮ້ານໃໝ່"), QStringLiteral("ຢຶນຢັນແກ້ໄຂ")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.server.countTo(kEditProfile), 1);
                     QCOMPARE(w.t.server.requestsTo(kEditProfile).at(0).json().toObject().value(QStringLiteral("name")).toString(),
                              QStringLiteral("ຮ້ານໃໝ່"));
                 });

    // A connected carrier's button asks before disconnecting: the red button removes the
    // account, which the screen then no longer lists.
    const Open openDisconnect = [](ShopWindow &w) {
        w.t.server.onJson("DELETE", kRemoval, 200, QJsonObject{{QStringLiteral("status"), true}});
        return openProfile(w, QJsonArray{account(21, QStringLiteral("ອະນຸສິດ"))}) && w.press(QStringLiteral("carrierButton0"));
    };
    const Check stillConnected = [](ShopWindow &w) { QCOMPARE(w.t.server.countTo(kRemoval), 0); };
    cases << row(QStringLiteral("DisconnectDialog: disconnect"), openDisconnect, QStringLiteral("DisconnectDialog"), {QStringLiteral("ປິດການເຊື່ອມຕໍ່")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.server.countTo(kRemoval), 1);
                     QCOMPARE(w.t.server.requestsTo(kRemoval).at(0).method, QByteArray("DELETE"));
                     QTRY_COMPARE(w.t.barTexts(), QStringList{QStringLiteral("ປິດການເຊື່ອມຕໍ່ແລ້ວ")});
                     QTRY_COMPARE(w.t.server.countTo(kAccounts), 2);
                 });
    cases << row(QStringLiteral("DisconnectDialog: cancel"), openDisconnect, QStringLiteral("DisconnectDialog"), {QStringLiteral("ຍົກເລີກ")}, stillConnected)
          << dismissals(QStringLiteral("DisconnectDialog"), openDisconnect, stillConnected);

    // An unconnected carrier's button opens the account form: what is typed is sent on
    // "ເຊື່ອມຕໍ່"; however the form closes, the accounts are read again.
    const Open openForm = [](ShopWindow &w) {
        w.t.server.onJson("POST", kConnectCarrier, 200, QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("status"), true}});
        return openProfile(w) && w.press(QStringLiteral("carrierButton1"));
    };
    cases << row(QStringLiteral("FormLogistics: connect"), openForm, RouteNames::FormLogistics,
                 {QStringLiteral("carrierLogin"), QStringLiteral("type:shop01"), QStringLiteral("carrierPassword"), QStringLiteral("type:pw123"),
                  QStringLiteral("ເຊື່ອມຕໍ່")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.server.countTo(kConnectCarrier), 1);
                     QCOMPARE(w.t.server.requestsTo(kConnectCarrier).at(0).body,
                              QByteArray(R"({"user_id":7,"user_lg":"shop01","password_lg":"pw123","logistics_name":"ຮຸ່ງອາຮຸນ","token":null})"));
                     QTRY_COMPARE(w.t.server.countTo(kAccounts), 2);
                 });
    // The form opens with the keyboard in the login field.
    cases << row(QStringLiteral("FormLogistics: typed at once"), openForm, RouteNames::FormLogistics,
                 {QStringLiteral("type:shop01"), QStringLiteral("carrierPassword"), QStringLiteral("type:pw123"), QStringLiteral("ເຊື່ອມຕໍ່")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.server.countTo(kConnectCarrier), 1);
                     QCOMPARE(w.t.server.requestsTo(kConnectCarrier).at(0).json().toObject().value(QStringLiteral("user_lg")).toString(),
                              QStringLiteral("shop01"));
                 });
    cases << dismissals(RouteNames::FormLogistics, openForm, [](ShopWindow &w) {
        QCOMPARE(w.t.server.countTo(kConnectCarrier), 0);
        QTRY_COMPARE(w.t.server.countTo(kAccounts), 2);
    });
    return cases;
}

// Opens the settings screen, then does `step` of its side menu, as the menu's link does.
bool fromSideMenu(ShopWindow &w, void (MenuLeft::*step)())
{
    if (!openProfile(w))
        return false;
    auto *screen = w.topScreen<Screen>();
    auto *menu = screen ? qobject_cast<MenuLeft *>(screen->menuLeft()) : nullptr;
    if (!menu)
        return false;
    (menu->*step)();
    return true;
}

QList<DialogCase> sheetCases()
{
    QList<DialogCase> cases;

    // The terms and the keyboard help: the ✕ of each sheet's bar closes that sheet alone.
    const Open openTerms = [](ShopWindow &w) { return fromSideMenu(w, &MenuLeft::openTerms); };
    cases << row(RouteNames::Term + QStringLiteral(": close"), openTerms, RouteNames::Term, {QStringLiteral("appBarLeading")}, profileOnly)
          << dismissals(RouteNames::Term, openTerms, profileOnly);
    const Open openShortcuts = [](ShopWindow &w) { return fromSideMenu(w, &MenuLeft::openShortcuts); };
    cases << row(RouteNames::ShortcutHelp + QStringLiteral(": close"), openShortcuts, RouteNames::ShortcutHelp, {QStringLiteral("appBarLeading")}, profileOnly)
          << dismissals(RouteNames::ShortcutHelp, openShortcuts, profileOnly);

    // The report menu, from the bottom bar: a report replaces every screen.
    const Open openReports = [](ShopWindow &w) {
        w.t.server.onJson("GET", kReport, 200, QJsonArray());
        w.t.server.onJson("GET", QStringLiteral("/payment/report-income"), 200, QJsonObject());
        return openProfile(w) && w.press(QStringLiteral("ລາຍງານ"));
    };
    cases << row(RouteNames::MenuReport + QStringLiteral(": past sales"), openReports, RouteNames::MenuReport, {QStringLiteral("ການຂາຍຜ່ານມາ")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.routes(), QStringList{RouteNames::ReportSale});
                     QTRY_COMPARE(w.t.server.countTo(kReport), 1);
                 });
    cases << row(RouteNames::MenuReport + QStringLiteral(": income"), openReports, RouteNames::MenuReport, {QStringLiteral("ລາຍງານລາຍຮັບ")},
                 [](ShopWindow &w) {
                     QTRY_COMPARE(w.t.routes(), QStringList{RouteNames::ReportIncome});
                     QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/payment/report-income")), 1);
                 })
          << dismissals(RouteNames::MenuReport, openReports, profileOnly);
    return cases;
}

// ---- The upgrade

// Home, whose server offers another version, downloadable from the fake server. Home is not
// waited for as a screen: the upgrade dialog comes over it while it loads.
bool openHomeWithUpgrade(ShopWindow &w)
{
    FakeServer &server = w.t.server;
    server.onJson("GET", QStringLiteral("/user/check-version"), 200,
                  QJsonObject{{QStringLiteral("latest_version"), QString(ApiUser::appVersion() + QStringLiteral(".1"))},
                              {QStringLiteral("download_url"), QString(server.baseUrl() + QStringLiteral("setup.exe"))}});
    server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
    server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{{QStringLiteral("status"), true}});
    server.onJson("GET", QStringLiteral("/logistics/list-notification-tracking"), 200, QJsonArray());
    server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, QJsonArray());
    server.on("GET", kInstaller, ScriptedAnswer::raw(200, QByteArray(4000, 'x'), "application/octet-stream"));
    return w.t.nav().replaceAllWith(RouteNames::Home);
}

QList<DialogCase> updateCases()
{
    QList<DialogCase> cases;
    const Check nothingFetched = [](ShopWindow &w) {
        QCOMPARE(w.t.server.countTo(kInstaller), 0);
        QVERIFY(w.t.links.opened.isEmpty());
    };

    // "ອັບເກຣດ" downloads the installer, has it checked and opens it.
    cases << row(QStringLiteral("UpgradeDialog: upgrade"), openHomeWithUpgrade, QStringLiteral("UpgradeDialog"), {QStringLiteral("ອັບເກຣດ")}, [](ShopWindow &w) {
        const QString saved = QDir(w.t.documentsFolder()).filePath(QStringLiteral("setup.exe"));
        QTRY_COMPARE(w.t.links.opened, QList<QUrl>{QUrl::fromLocalFile(saved)});
        QCOMPARE(w.t.installerCheck.checked, QStringList{saved});
    });
    cases << row(QStringLiteral("UpgradeDialog: cancel"), openHomeWithUpgrade, QStringLiteral("UpgradeDialog"), {QStringLiteral("ຍົກເລີກ")}, nothingFetched);
    cases << row(
        QStringLiteral("UpgradeDialog: tap outside leaves it"), openHomeWithUpgrade, QStringLiteral("UpgradeDialog"), {kOutside},
        [nothingFetched](ShopWindow &w) {
            QCOMPARE(w.topName(), QStringLiteral("UpgradeDialog"));
            nothingFetched(w);
        },
        false);

    // The download's progress dialog: its button only hides it. Pushed as the upgrade pushes
    // it, over a real screen, because while the download runs a request is in flight, and the
    // table waits for none before it presses.
    const Open openProgress = [](ShopWindow &w) {
        if (!openProfile(w))
            return false;
        w.t.nav().push(AppUpdate::makeProgressDialog(new DownloadProgress));
        return true;
    };
    cases << row(QStringLiteral("DownloadProgressDialog: cancel"), openProgress, QStringLiteral("DownloadProgressDialog"), {QStringLiteral("ຍົກເລີກ")}, profileOnly);
    return cases;
}

// ---- The watermark run

QList<DialogCase> watermarkCases()
{
    // One photo chosen and run: the completion dialog, over the stamped photo saved.
    const Open openDone = [](ShopWindow &w) {
        auto *screen = qobject_cast<MultiImageWatermark *>(w.open(RouteNames::MultiImageWatermark));
        if (!screen)
            return false;
        screen->setOutputFolder(w.t.dir.filePath(QStringLiteral("Pictures/Velmora")));
        const QString photo = w.t.dir.filePath(QStringLiteral("photo.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        if (!image.save(photo, "JPEG"))
            return false;
        w.t.files.nextMany = QStringList{photo};
        return w.press(QStringLiteral("pickPhotos")) && w.press(QStringLiteral("runBatch"));
    };
    return dismissals(QStringLiteral("WatermarkDone"), openDone, [](ShopWindow &w) {
        auto *screen = w.topScreen<MultiImageWatermark>();
        QVERIFY(screen);
        QCOMPARE(QDir(screen->outputFolder()).entryList(QStringList{QStringLiteral("brisko-*.png")}, QDir::Files).size(), 1);
        QCOMPARE(w.t.routes(), QStringList{RouteNames::MultiImageWatermark});
    });
}

} // namespace

QList<DialogCase> otherCases()
{
    return reportCases() + trackingCases() + profileCases() + sheetCases() + updateCases() + watermarkCases();
}
