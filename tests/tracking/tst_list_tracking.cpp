// The shipment list: paging, search and reload offsets, one list request at a time, rows made
// from odd entries, and every row action's request or refusal.
#include "export_readers.h"
#include "shop_window.h"
#include "test_app.h"

#include "config/config.h"
#include "kit/dialogs.h"
#include "kit/route_names.h"
#include "tracking/list_tracking.h"
#include "tracking/tracking_number_dialog.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QQuickItem>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A shipment's status is written in these tests as its position here, so the order must match the
// program's own status indexes: the rows test expects the text at position 6 to come back as
// Config::Done. Inserting or moving an entry changes the meaning of the bare numbers in the data
// tables below.
const QStringList kStatuses{
    QStringLiteral("ລໍຖ້າແພັກເຄື່ອງ"), QStringLiteral("ແພັກເຄື່ອງແລ້ວ"), QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ"),
    QStringLiteral("ຮອດໄປທາງແລ້ວ"),   QStringLiteral("ລູກຄ້າເອົາເຄື່ອງແລ້ວ"), QStringLiteral("ລໍຖ້າຂົນສົ່ງໂອນເງີນ"),
    QStringLiteral("ສໍາເລັດ"),         QStringLiteral("ເຄື່ອງຕີກັບ"),    QStringLiteral("ເຄື່ອງຕີກັບສໍາເລັດ"),
};
const QString kList = QStringLiteral("/tracking/list");

// Builds one shipment as the server would send it. The id also makes the order code, so record(5)
// is PM-5 and a test can tell rows apart by it. The goods contain a comma on purpose, which forces
// quoting in the CSV export, and the price is text, not a number. `status` indexes kStatuses and
// must be in its range.
QJsonObject record(int id, int status = 0, const QString &number = QString())
{
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("user_id"), 7},
        {QStringLiteral("payment_code"), QStringLiteral("PM-%1").arg(id)},
        {QStringLiteral("product_detail"), QStringLiteral("ເສື້ອ, ໂສ້ງ")},
        {QStringLiteral("sale_price"), QStringLiteral("150000")},
        {QStringLiteral("client_name"), QStringLiteral("ນາງ ແກ້ວ")},
        {QStringLiteral("client_phone"), QStringLiteral("55551234")},
        {QStringLiteral("client_address"), QStringLiteral("ສາຂາ ໂພນຕ້ອງ")},
        {QStringLiteral("company_logistic"), QStringLiteral("ຮຸ່ງອາລູນ")},
        {QStringLiteral("date_order"), QStringLiteral("2024-05-01T14:30:00.000")},
        {QStringLiteral("pay_option"), QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)")},
        {QStringLiteral("pay_hipping"), QStringLiteral("true")},
        {QStringLiteral("tracking_status"), kStatuses.at(status)},
        {QStringLiteral("tracking_number"), number},
    };
}

// Wraps a shipment the way the list answer nests it. "Order" is JSON null here, so a row made from
// it has no platform; a test that needs one replaces the value.
QJsonObject entry(const QJsonObject &tracking)
{
    return QJsonObject{{QStringLiteral("Tracking"), tracking}, {QStringLiteral("Order"), QJsonValue()}};
}

// A server holding `total` shipments for any keyword but "none", answering each list request with the
// slice it asks for; pages after the first arrive `pageDelay` late.
void serveShipments(TestApp &t, int total, std::chrono::milliseconds pageDelay = 0ms)
{
    // The handler runs long after this function has returned, so it takes its values by copy. It
    // cuts the slice from the query: with 13 shipments, offset 10 and limit 10 give the ids 11, 12
    // and 13, and an offset at or past the total gives an empty array with status 200.
    t.server.handle("GET", kList, [total, pageDelay](const RecordedRequest &request) {
        const int offset = request.queryValues(QStringLiteral("offset")).value(0).toInt();
        const int limit = request.queryValues(QStringLiteral("limit")).value(0).toInt();
        // Compared with the whole list of keyword values, so the answer is emptied only when
        // "none" is the single keyword sent.
        const bool none = request.queryValues(QStringLiteral("keyword")) == QStringList{QStringLiteral("none")};
        QJsonArray slice;
        for (int i = offset; !none && i < std::min(total, offset + limit); ++i)
            slice.append(entry(record(i + 1)));
        ScriptedAnswer answer = ScriptedAnswer::json(200, slice);
        // Delaying only the later pages lets a list open at once and still leaves its second page
        // on the way while the test does something else.
        if (offset > 0)
            answer.delay = pageDelay;
        return answer;
    });
}

// "offset,limit,keyword" of every list request so far.
QStringList listRequests(TestApp &t)
{
    // Kept in the order the server received them, so comparing the whole list checks number, order
    // and content of the requests together. A missing parameter reads as an empty string: "0,10,"
    // stands for no keyword as well as for an empty one.
    QStringList sent;
    for (const RecordedRequest &request : t.server.requestsTo(kList))
        sent << request.queryValues(QStringLiteral("offset")).value(0) + QLatin1Char(',') + request.queryValues(QStringLiteral("limit")).value(0)
                    + QLatin1Char(',') + request.queryValues(QStringLiteral("keyword")).value(0);
    return sent;
}

// Lets the program act on what just happened (a closed dialog resumes its opener from the
// event loop) and waits for every request that follows.
bool answered(TestApp &)
{
    // Without this first round the opener of a closed dialog would not have resumed yet, no
    // request would be in flight, and the wait below would end before anything was sent. The
    // second round lets the program act on the answers that came in.
    QCoreApplication::processEvents();
    const bool done = TestApp::waitForServer();
    QCoreApplication::processEvents();
    return done;
}

// Signs in, makes the shipment list the only route and waits for its first page. The list answer
// must be scripted before the call, because opening sends the "0,10" request by itself. Returns
// null when another screen is on top or the list is still loading when the wait runs out.
ListTracking *openList(TestApp &t, const QString &search = QString())
{
    t.signIn();
    t.nav().replaceAllWith(RouteNames::ListTracking, ListTracking::Args{search}.toArgs());
    auto *list = qobject_cast<ListTracking *>(t.nav().topScreen()->screen());
    if (!list || !QTest::qWaitFor([list] { return !list->loading(); }))
        return nullptr;
    return list;
}

// Looks at the topmost route, dialogs included, while openList uses topScreen(), which finds the
// screen beneath them. Null when there is no route or when the top one holds another type.
template<typename T>
T *topState(TestApp &t)
{
    return t.nav().top() ? qobject_cast<T *>(t.nav().top()->screen()) : nullptr;
}

// Gives an empty string when the top route has no DialogContent, so comparing with a non-empty
// text also shows that a dialog is up.
QString topText(TestApp &t)
{
    auto *content = topState<DialogContent>(t);
    return content ? content->text : QString();
}

// Reads a value through the model's data(), the same way the view's cards get it, so the
// formatting done by the model is covered too.
QVariant role(ListTracking *list, int row, int role)
{
    return list->rows()->data(list->rows()->index(row), role);
}

// Stands in for a screen of another area: records the arguments it was opened with.
struct Stand
{
    // Holds what the last opening passed. The count beside it tells a route opened with empty
    // arguments from one never opened.
    QVariantMap args;
    int opened = 0;
};

// Registers a route under `name` that holds a bare QObject and an empty page address, so a test
// can check the hand-over without the other area's code. The factory keeps a reference to `stand`,
// which must therefore be alive whenever the route can be opened; the name and kind are copied.
void standIn(TestApp &t, const QString &name, Stand &stand, Route::Kind kind = Route::Kind::Screen)
{
    t.nav().registerScreen(name, [name, kind, &stand](const QVariantMap &args) {
        stand.args = args;
        ++stand.opened;
        return new Route(name, kind, new QObject, QUrl());
    });
}

} // namespace

// Tests that need the program build their own TestApp or ShopWindow, so no scripted answer,
// request log or clock carries over between data rows. The usual course is to script the server,
// open the list, clear the request log, act, and compare what was sent and shown. Tests of static
// functions need no program at all.
class TestListTracking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The export takes every shipment of the list's keyword from the server, a page at a time
    // past the pages the list loaded, through the floating button's menu, the chooser and the
    // progress dialog; the file read back holds each shipment once with the server's figures.
    void exportEveryShipment_data()
    {
        QTest::addColumn<QString>("search"); // what the list was opened with
        QTest::addColumn<int>("total");
        // Used both as the position of the menu button to press and as the ReportExport::Format
        // value: 0 is CSV, 1 is XLSX, 2 is PDF. The two orders must stay the same.
        QTest::addColumn<int>("format");
        // The total is one full page and 120 more, so the second page comes back short and ends
        // the export after two requests.
        QTest::newRow("all, xlsx, a short last page") << QString() << ListTracking::kExportPageSize + 120 << 1;
        // With exactly two full pages nothing in the second answer shows that it was the last. The
        // export has to ask a third time and get an empty page before it can stop.
        QTest::newRow("a status, csv, full pages") << kStatuses.at(0) << ListTracking::kExportPageSize * 2 << 0;
        QTest::newRow("all, pdf") << QString() << 100 << 2;
    }
    void exportEveryShipment()
    {
        QFETCH(QString, search);
        QFETCH(int, total);
        QFETCH(int, format);
        QTemporaryDir dir;
        // The export is driven through the buttons a user presses, so it needs the real window and
        // not only the list object.
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        serveShipments(w.t, total);
        QVERIFY(w.open(RouteNames::ListTracking, ListTracking::Args{search}.toArgs()));
        auto *list = w.top<ListTracking>();
        QVERIFY(list);
        QTRY_VERIFY(list->rows()->count() > 0);
        // Drops the list's own first page from the log; what is compared later is then only what
        // the export asked for.
        w.t.server.clearRequests();
        const QString path = dir.filePath(QStringLiteral("shipments"));
        // The answer the fake file chooser will give. It has no extension, and the file is later
        // looked for with one, so adding it is part of what is tested.
        w.t.files.nextSave = path;
        QVERIFY(w.press(QStringLiteral("exportButton")));
        QVERIFY(w.press(QStringList{QStringLiteral("exportCSV"), QStringLiteral("exportXLSX"), QStringLiteral("exportPDF")}.at(format)));
        QTRY_COMPARE(w.topName(), QStringLiteral("ExportDoneDialog"));
        const QString extension = ReportExport::extension(ReportExport::Format(format));
        // The name offered in the chooser comes from the keyword and the day, while the file is
        // written under the name the chooser returned. Both are checked, here and with `file`
        // below.
        QCOMPARE(w.t.files.lastSuggested, ListTracking::exportName(search, QDate::currentDate()) + QLatin1Char('.') + extension);
        // Pages of the export's size from 0 with the list's keyword, until a short one.
        QStringList expected;
        // The bound is inclusive because a total that is a multiple of the page size needs one
        // more, empty page. For a page size P, a total of 2P gives the offsets 0, P and 2P, while
        // P + 120 gives only 0 and P.
        for (int offset = 0; offset <= total; offset += ListTracking::kExportPageSize)
            expected << QStringLiteral("%1,%2,%3").arg(offset).arg(ListTracking::kExportPageSize).arg(search);
        QCOMPARE(listRequests(w.t), expected);
        const QString file = path + QLatin1Char('.') + extension;
        // Requires exactly one file in the folder, so a partial or temporary file left beside the
        // export would fail here too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
        if (format == 0) {
            const QStringList lines = ExportReaders::csvLines(file);
            // One line for each shipment and one for the header. This count works because no
            // scripted value contains a line break.
            QCOMPARE(lines.size(), total + 1);
            QCOMPARE(lines.at(0), QStringLiteral("ວັນທີສັ່ງຊື້,ລະຫັດຂົນສົ່ງ,ລະຫັດສັ່ງຊື້,ຊື່ລູກຄ້າ,ເບິໂທລູກຄ້າ,ທີ່ຢູ່,ບໍລິສັດຂົນສົ່ງ,ສີນຄ້າ,ສະຖານະ,ເງື່ອນໄຂການຈ່າຍ,ຈໍານວນເງີນ"));
            // The first shipment has no tracking number, which leaves the second field empty. The
            // goods are quoted because of their comma, the order time is cut to its day, and the
            // price stays the plain 150000 so that a spreadsheet can calculate with it.
            QCOMPARE(lines.at(1), QStringLiteral("2024-05-01,,PM-1,ນາງ ແກ້ວ,55551234,ສາຂາ ໂພນຕ້ອງ,ຮຸ່ງອາລູນ,\"ເສື້ອ, ໂສ້ງ\",%1,ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ),150000").arg(kStatuses.at(0)));
            // The last line must be the last shipment. The commas on both sides make the match
            // exact: PM-62 would not pass for PM-620.
            QVERIFY(lines.last().contains(QStringLiteral(",PM-%1,").arg(total)));
        } else if (format == 1) {
            const QJsonArray rows = ExportReaders::readXlsx(file).value(QStringLiteral("rows")).toArray();
            QCOMPARE(rows.size(), total + 1);
            // A set drops repeated codes, so its size equals the total only if no shipment was
            // taken twice or left out where two pages meet.
            QSet<QString> codes;
            double sum = 0;
            for (int r = 1; r < rows.size(); ++r) {
                const QJsonArray cells = rows.at(r).toArray();
                QCOMPARE(cells.at(0).toString(), QStringLiteral("date:2024-05-01"));
                codes.insert(cells.at(2).toString());
                sum += cells.at(10).toDouble();
            }
            QCOMPARE(codes.size(), total);
            QCOMPARE(sum, 150000.0 * total);
        } else {
            const QString text = ExportReaders::pdfText(file);
            // (pdftotext gives back the tone mark over "ສົ່" apart from its cluster, so the title is
            // matched up to it.)
            QVERIFY2(text.contains(QStringLiteral("ລາຍການຈັດສົ")), qPrintable(text.left(300)));
            QVERIFY(text.contains(QStringLiteral("150,000")));
            // The code of the last shipment shows that the document runs to the end of the data
            // and not only over its first page.
            QVERIFY(text.contains(QStringLiteral("PM-%1").arg(total)));
            // The number of pages after the slash is left out of the match because it depends on
            // the layout.
            QVERIFY(text.contains(QStringLiteral("ໜ້າ 1 / ")));
            // Eleven columns are laid across the page: each day whole, not cut.
            const QSizeF page = ExportReaders::pdfPageSize(file);
            QVERIFY2(page.width() > page.height(), qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
            QVERIFY(text.contains(QStringLiteral("2024-05-01")));
        }
        QVERIFY(w.press(QStringLiteral("ເປີດໂຟນເດີ")));
        // The finished dialog's button opens the folder that holds the file, not the file itself.
        QTRY_COMPARE(w.t.links.opened, (QList<QUrl>{QUrl::fromLocalFile(dir.path())}));
    }

    // A keyword becomes part of the file name without what a file name may not hold.
    void exportName_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("name");
        // Without a keyword its part is left out together with its underscore; there is no double
        // underscore before the date.
        QTest::newRow("none") << QString() << QStringLiteral("ລາຍການຈັດສົ່ງ_2026-12-31");
        QTest::newRow("a status") << kStatuses.at(1) << QStringLiteral("ລາຍການຈັດສົ່ງ_%1_2026-12-31").arg(kStatuses.at(1));
        QTest::newRow("a day") << QStringLiteral("01/05/2024") << QStringLiteral("ລາຍການຈັດສົ່ງ_01-05-2024_2026-12-31");
        // Each forbidden character becomes one dash and runs are not shortened: the seven
        // characters after the x give seven dashes. Dots are kept, since without the slashes
        // between them they no longer lead to another folder.
        QTest::newRow("a path") << QStringLiteral("../../etc\\x:*?\"<>|") << QStringLiteral("ລາຍການຈັດສົ່ງ_..-..-etc-x-------_2026-12-31");
        QTest::newRow("a line break") << QStringLiteral("a\nb") << QStringLiteral("ລາຍການຈັດສົ່ງ_a-b_2026-12-31");
    }
    void exportName()
    {
        QFETCH(QString, keyword);
        QFETCH(QString, name);
        // The day is passed in, so the expected names do not depend on when the test runs.
        QCOMPARE(ListTracking::exportName(keyword, QDate(2026, 12, 31)), name);
    }

    void offsets_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("initialSearch");
        QTest::addColumn<QStringList>("steps"); // "more", "search:<keyword>", "reload", "panel"
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("rows");
        // Expected value of moreExpected() after the last step, that is, whether reaching the end
        // of the list would ask for another page.
        QTest::addColumn<bool>("more");

        // The second page brings 3 rows out of 10, which ends the paging. The second "more"
        // therefore sends nothing, and two steps leave only one request after the opening one.
        QTest::newRow("10 then 3, then no more paging") << 13 << QString() << QStringList{QStringLiteral("more"), QStringLiteral("more")}
                                                        << QStringList{QStringLiteral("0,10,"), QStringLiteral("10,10,")} << 13 << false;
        // After a search the next page starts at 10 although only 4 rows came. Neither the short
        // search answer nor the empty page after it ends the paging, unlike a short page reached
        // by plain paging in the row above.
        QTest::newRow("search then page from 10 with its keyword")
            << 4 << QString() << QStringList{QStringLiteral("search:ສໍາເລັດ"), QStringLiteral("more")}
            << QStringList{QStringLiteral("0,10,"), QStringLiteral("0,10,ສໍາເລັດ"), QStringLiteral("10,10,ສໍາເລັດ")} << 4 << true;
        // A reload asks for as many rows as are shown, in one request from 0, so a user who has
        // scrolled to 30 rows keeps all 30 and not only the first 10.
        QTest::newRow("reload of 30 asks for 30 from 0")
            << 45 << QString() << QStringList{QStringLiteral("more"), QStringLiteral("more"), QStringLiteral("reload")}
            << QStringList{QStringLiteral("0,10,"), QStringLiteral("10,10,"), QStringLiteral("20,10,"), QStringLiteral("0,30,")} << 30 << true;
        // The number of rows shown would be 0 here, so the reload falls back to a limit of 10 and
        // never asks for an empty page.
        QTest::newRow("reload before any row asks for 10") << 0 << QString() << QStringList{QStringLiteral("reload")}
                                                           << QStringList{QStringLiteral("0,10,"), QStringLiteral("0,10,")} << 0 << true;
        // Opening the panel clears the search text but leaves the rows of the earlier search in
        // place. Only closing it, in the next row, sends a request, and that one has no keyword.
        QTest::newRow("a status from the report; opening the panel sends nothing")
            << 3 << QStringLiteral("ສໍາເລັດ") << QStringList{QStringLiteral("panel")} << QStringList{QStringLiteral("0,10,ສໍາເລັດ")} << 3 << false;
        QTest::newRow("closing the panel lists everything")
            << 3 << QStringLiteral("ສໍາເລັດ") << QStringList{QStringLiteral("panel"), QStringLiteral("panel")}
            << QStringList{QStringLiteral("0,10,ສໍາເລັດ"), QStringLiteral("0,10,")} << 3 << true;
        // A search that finds nothing has to remove the old rows, or they would look like its
        // result. Paging still counts as possible afterwards.
        QTest::newRow("an empty search empties the list") << 5 << QString() << QStringList{QStringLiteral("search:none")}
                                                          << QStringList{QStringLiteral("0,10,"), QStringLiteral("0,10,none")} << 0 << true;
    }

    void offsets()
    {
        QFETCH(int, total);
        QFETCH(QString, initialSearch);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, requests);
        QFETCH(int, rows);
        QFETCH(bool, more);
        TestApp t;
        serveShipments(t, total);
        ListTracking *list = openList(t, initialSearch);
        QVERIFY(list);
        QCOMPARE(list->searchText(), initialSearch);
        // The steps run strictly one after another: each list call is awaited to its end before
        // the next starts. Overlapping calls are the subject of onePageRequestAtATime.
        for (const QString &step : steps) {
            if (step == QLatin1String("more")) {
                QCoro::waitFor(list->getListTracking());
            } else if (step == QLatin1String("reload")) {
                QCoro::waitFor(list->getListTrackingUpdate());
            } else if (step == QLatin1String("panel")) {
                list->toggleSearchPanel();
                // The text is emptied within the call itself, both on opening and on closing the
                // panel, so it is checked before any answer is waited for.
                QVERIFY(list->searchText().isEmpty());
                QVERIFY(t.waitForServer());
            } else {
                // Skips the 7 characters of "search:", so "search:none" searches for "none".
                list->setSearchText(step.mid(7));
                QCoro::waitFor(list->getSearchListTracking());
            }
        }
        QCOMPARE(listRequests(t), requests);
        QCOMPARE(list->rows()->count(), rows);
        QCOMPARE(list->moreExpected(), more);
    }

    void onePageRequestAtATime_data()
    {
        QTest::addColumn<QString>("during"); // what happens while the second page is on its way
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("nextPage"); // the request the list's end then makes
        // Two further calls while the page is on its way send nothing and are not remembered
        // either: the list ends with 20 rows and its next page starts at 20.
        QTest::newRow("the end reached again") << QStringLiteral("more") << QStringList{QStringLiteral("0,10,"), QStringLiteral("10,10,")} << 20
                                               << QStringLiteral("20,10,");
        // The search is sent although a page is still awaited. When that page arrives it belongs
        // to the old keyword and must be dropped, which leaves the 10 rows of the search and a
        // next page from 10 with its keyword.
        QTest::newRow("a search") << QStringLiteral("search")
                                  << QStringList{QStringLiteral("0,10,"), QStringLiteral("10,10,"), QStringLiteral("0,10,x")} << 10 << QStringLiteral("10,10,x");
        // The reload asks for the 10 rows shown at that moment. The late second page must not be
        // added behind them, and the offset must stay at 10, or the next page would skip or repeat
        // rows.
        QTest::newRow("a reload") << QStringLiteral("reload")
                                  << QStringList{QStringLiteral("0,10,"), QStringLiteral("10,10,"), QStringLiteral("0,10,")} << 10 << QStringLiteral("10,10,");
    }

    void onePageRequestAtATime()
    {
        QFETCH(QString, during);
        QFETCH(QStringList, requests);
        QFETCH(int, rows);
        QFETCH(QString, nextPage);
        TestApp t;
        // The second page answers after whatever comes next: its rows belong to the list as it
        // was when it was asked for.
        serveShipments(t, 40, 300ms);
        ListTracking *list = openList(t);
        // Starts the second page without waiting for it, unlike getListTracking(), which the tests
        // await. The request is therefore still open when the next action comes.
        list->loadMore();
        if (during == QLatin1String("more")) {
            list->loadMore();
            list->loadMore();
        } else if (during == QLatin1String("search")) {
            list->setSearchText(QStringLiteral("x"));
            QCoro::waitFor(list->getSearchListTracking());
        } else {
            QCoro::waitFor(list->getListTrackingUpdate());
        }
        // Waits for the late second page too. Only after it has arrived can the checks below show
        // that it was ignored or added once.
        QVERIFY(answered(t));
        QCOMPARE(listRequests(t), requests);
        QCOMPARE(list->rows()->count(), rows);
        // Every row once, in order.
        for (int row = 0; row < rows; ++row)
            QCOMPARE(list->rows()->record(row).id(), row + 1);
        // Leaves only the request of the next page in the log, which shows where the list believes
        // it stands.
        t.server.clearRequests();
        QCoro::waitFor(list->getListTracking());
        QCOMPARE(listRequests(t), QStringList{nextPage});
    }

    void failedPagesKeepTheList()
    {
        TestApp t;
        serveShipments(t, 25);
        ListTracking *list = openList(t);
        // Removes the paging handler first, so that the list address has only the failing answer
        // from here on.
        t.server.clearScript();
        t.server.onJson("GET", kList, 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        QCoro::waitFor(list->getListTracking());
        QCoro::waitFor(list->getListTrackingUpdate());
        QCOMPARE(list->rows()->count(), 10);
        // The offset moves on only after a page has arrived. A failed page is asked for again from
        // 10, so no rows are skipped.
        QCOMPARE(list->nextOffset(), 10);
        QVERIFY(list->moreExpected());
        // Lets whatever the two failures left waiting run out within the test.
        t.runAll();
    }

    void rows()
    {
        TestApp t;
        // The second row differs from the first in each thing the roles depend on: completed, paid
        // on delivery, a tracking number, an order with a platform, and a date written with a
        // space and no milliseconds.
        QJsonObject done = record(2, 6, QStringLiteral("HAL-9"));
        done.insert(QStringLiteral("pay_option"), QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)"));
        done.insert(QStringLiteral("date_order"), QStringLiteral("2024-05-01 09:05:07"));
        QJsonObject withOrder = entry(done);
        withOrder.insert(QStringLiteral("Order"), QJsonObject{{QStringLiteral("platform_order"), QStringLiteral("Facebook")}});
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(1)), withOrder});
        ListTracking *list = openList(t);
        QCOMPARE(role(list, 0, TrackingModel::PaymentCodeRole).toString(), QStringLiteral("PM-1"));
        // The 24-hour time 14:30 is shown as 02:30 PM. Both spellings of the date, with "T" and
        // with a space, must give this same form.
        QCOMPARE(role(list, 0, TrackingModel::DateOrderRole).toString(), QStringLiteral("01/05/2024 02:30:00 PM"));
        QCOMPARE(role(list, 0, TrackingModel::ClientRole).toString(), QStringLiteral("ນາງ ແກ້ວ, 55551234"));
        QCOMPARE(role(list, 0, TrackingModel::AmountRole).toString(), QStringLiteral("150,000.00 ກີບ"));
        QCOMPARE(role(list, 0, TrackingModel::PlatformRole).toString(), QString());
        QCOMPARE(role(list, 0, TrackingModel::PaidByTransferRole).toBool(), true);
        // The buttons for telling the customer belong to rows waiting to be packed (status 0); the
        // completed row below has none.
        QCOMPARE(role(list, 0, TrackingModel::NotifyButtonsRole).toBool(), true);
        QCOMPARE(role(list, 1, TrackingModel::DateOrderRole).toString(), QStringLiteral("01/05/2024 09:05:07 AM"));
        QCOMPARE(role(list, 1, TrackingModel::PlatformRole).toString(), QStringLiteral("Facebook"));
        QCOMPARE(role(list, 1, TrackingModel::PaidByTransferRole).toBool(), false);
        QCOMPARE(role(list, 1, TrackingModel::StatusIndexRole).toInt(), int(Config::Done));
        QCOMPARE(role(list, 1, TrackingModel::NotifyButtonsRole).toBool(), false);
        QCOMPARE(role(list, 1, TrackingModel::TrackingNumberRole).toString(), QStringLiteral("HAL-9"));
    }

    void badEntriesShowWhatTheyCan()
    {
        TestApp t;
        QJsonObject odd = record(3);
        odd.insert(QStringLiteral("date_order"), QStringLiteral("yesterday"));
        odd.insert(QStringLiteral("sale_price"), QStringLiteral("ບໍ່ຮູ້"));
        // A phone sent as a number must still be shown, as its digits.
        odd.insert(QStringLiteral("client_phone"), 2055);
        odd.remove(QStringLiteral("tracking_status"));
        odd.remove(QStringLiteral("company_logistic"));
        const QJsonArray entries{
            QJsonObject{{QStringLiteral("Tracking"), odd}},                                                  // no "Order"
            QJsonObject{{QStringLiteral("Tracking"), QStringLiteral("PM-4")}, {QStringLiteral("Order"), 5}}, // not objects
            QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("sale_price"), 2500}}}},  // nearly empty
            QStringLiteral("not an entry"),
        };
        t.server.onJson("GET", kList, 200, entries);
        ListTracking *list = openList(t);
        // Even an entry that is no object at all gets a row. Row numbers therefore stay equal to
        // positions in the answer, which the actions below rely on.
        QCOMPARE(list->rows()->count(), 4);
        QCOMPARE(role(list, 0, TrackingModel::DateOrderRole).toString(), QStringLiteral("yesterday"));
        // A price that cannot be read as a number is shown as it came, with the currency after it.
        // A real number such as 2500 below is grouped and given two decimals.
        QCOMPARE(role(list, 0, TrackingModel::AmountRole).toString(), QStringLiteral("ບໍ່ຮູ້ ກີບ"));
        QCOMPARE(role(list, 0, TrackingModel::ClientRole).toString(), QStringLiteral("ນາງ ແກ້ວ, 2055"));
        // A missing status gives -1 and not 0. With 0 the row would count as waiting to be packed
        // and could be deleted.
        QCOMPARE(role(list, 0, TrackingModel::StatusIndexRole).toInt(), -1);
        QCOMPARE(role(list, 1, TrackingModel::PaymentCodeRole).toString(), QString());
        QCOMPARE(role(list, 1, TrackingModel::PlatformRole).toString(), QString());
        QCOMPARE(role(list, 2, TrackingModel::AmountRole).toString(), QStringLiteral("2,500.00 ກີບ"));
        QCOMPARE(role(list, 3, TrackingModel::ClientRole).toString(), QStringLiteral(", "));
        // Acting on them sends nothing that cannot be sent: no status, no carrier.
        t.server.clearRequests();
        // Row 1 has no status, so the delete is refused before any confirmation is asked for.
        list->deleteTracking(1);
        QCOMPARE(t.nav().top()->name(), QStringLiteral("DeleteRefusedDialog"));
        t.nav().closeTop();
        list->openWebView(0, int(ListTracking::WebMode::Tracking));
        // Row 3 has no tracking number, and "completed" may not be set without one.
        list->chooseStatus(3, int(Config::Done));
        QCOMPARE(t.nav().top()->name(), QStringLiteral("StatusErrorDialog"));
        t.nav().closeTop();
        list->notifyCustomer(2, ListTracking::WhatsApp);
        QCOMPARE(t.nav().top()->name(), QStringLiteral("AlertDialog"));
        t.runAll();
        // Checked after runAll(), so a request sent late by one of these actions would be counted
        // as well.
        QCOMPARE(t.server.requests().size(), 0);
    }

    void billAreaWidth()
    {
        // Above 500 the bill area is a fixed 375 wide; up to and including 500 it takes the whole
        // width. The values 500 and 501 pin the edge.
        QCOMPARE(ListTracking::billAreaWidthFor(600), 375);
        QCOMPARE(ListTracking::billAreaWidthFor(501), 375);
        QCOMPARE(ListTracking::billAreaWidthFor(500), 500);
        QCOMPARE(ListTracking::billAreaWidthFor(480), 480);
    }

    void deleteRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("answer"); // the button pressed in the confirmation; -1: none
        QTest::addColumn<int>("serverStatus");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("sent");
        // Statuses 0 and 1 lead to the confirmation. From 2 on the parcel is already with the
        // carrier, so the rows for 2 and 6 expect the refusal at once, with no question and no
        // request.
        QTest::newRow("waiting to be packed, confirmed") << 0 << 1 << 200 << QStringLiteral("DeleteTrackingDialog") << true;
        QTest::newRow("packed, confirmed") << 1 << 1 << 200 << QStringLiteral("DeleteTrackingDialog") << true;
        QTest::newRow("packed, cancelled") << 1 << 0 << 200 << QStringLiteral("DeleteTrackingDialog") << false;
        QTest::newRow("refused by the server") << 0 << 1 << 500 << QStringLiteral("DeleteTrackingDialog") << true;
        QTest::newRow("handed over: refused") << 2 << -1 << 200 << QStringLiteral("DeleteRefusedDialog") << false;
        QTest::newRow("completed: refused") << 6 << -1 << 200 << QStringLiteral("DeleteRefusedDialog") << false;
    }

    void deleteRow()
    {
        QFETCH(int, status);
        QFETCH(int, answer);
        QFETCH(int, serverStatus);
        QFETCH(QString, dialog);
        QFETCH(bool, sent);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(5, status))});
        t.server.onJson("POST", QStringLiteral("/tracking/delete-by-payment-code"), serverStatus, QJsonObject{{QStringLiteral("status"), serverStatus == 200}});
        ListTracking *list = openList(t);
        // The shop holds nothing more after the delete: the reload answers an empty list,
        // which keeps what is shown.
        t.server.clearScript();
        // The script is replaced after the list has opened, since the opening needed the shipment
        // and the reload after the delete must not find it. The delete answer is scripted again
        // because clearing removed it too.
        t.server.onJson("GET", kList, 200, QJsonArray{});
        t.server.onJson("POST", QStringLiteral("/tracking/delete-by-payment-code"), serverStatus, QJsonObject{{QStringLiteral("status"), serverStatus == 200}});
        t.server.clearRequests();
        list->deleteTracking(0);
        QCOMPARE(t.nav().top()->name(), dialog);
        if (dialog == QLatin1String("DeleteRefusedDialog")) {
            QCOMPARE(topText(t), QStringLiteral("ທ່ານບໍ່ສາມາດລຶບລາຍການຈັດສົ່ງນີ້ໄດ້, ເພາະໄດ້ມີການຈັດສົ່ງແລ້ວ.!"));
            t.nav().closeTop(0);
        } else {
            QCOMPARE(topText(t), QStringLiteral("ທ່ານຕ້ອງການລຶບສີນຄ້ານີ້ແທ້ບໍ?"));
            // Passes the number of the pressed button as the dialog's result; 1 confirms and 0
            // cancels.
            t.nav().closeTop(answer);
        }
        QVERIFY(answered(t));
        QCOMPARE(t.server.countTo(QStringLiteral("/tracking/delete-by-payment-code")), sent ? 1 : 0);
        if (sent) {
            // The whole body is compared: the delete names the order code and nothing else, not
            // the shipment's id.
            QCOMPARE(t.server.requestsTo(QStringLiteral("/tracking/delete-by-payment-code")).value(0).body, QByteArray(R"({"payment_code":"PM-5"})"));
            // The confirmation (or the error dialog) is up, and the reload went out at once.
            QCOMPARE(t.nav().top()->name(), serverStatus == 200 ? QStringLiteral("SuccessDialog") : QStringLiteral("ErrorDialog"));
            QCOMPARE(listRequests(t), QStringList{QStringLiteral("0,10,")});
            // The dialog closes by itself after exactly 2 seconds. It must still be open at 1999
            // ms, and the last millisecond makes its time up.
            t.clock->advance(1999ms);
            QVERIFY(t.nav().isDialogOpen());
            t.clock->advance(1ms);
        }
        t.runAll();
        QVERIFY(!t.nav().isDialogOpen());
        QCOMPARE(t.routes(), QStringList{RouteNames::ListTracking});
        // A deleted sale's row goes; a refused or failed delete keeps it.
        QCOMPARE(list->rows()->count(), sent && serverStatus == 200 ? 0 : 1);
    }

    void status_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("sent");
        // Row 42 stands at status 2 with no number. Only 0 and 1 may be chosen then, since any
        // later status means a carrier has the parcel and a number exists.
        QTest::newRow("no number, arrived: refused") << QString() << 3 << false;
        QTest::newRow("no number, packed: sent") << QString() << 1 << true;
        QTest::newRow("no number, waiting: sent") << QString() << 0 << true;
        QTest::newRow("a number, completed: sent") << QStringLiteral("HAL-1") << 6 << true;
        // Choosing the status the row already has is not filtered out; the request and the reload
        // go out as for any other.
        QTest::newRow("the same status: sent all the same") << QStringLiteral("HAL-1") << 2 << true;
    }

    void status()
    {
        QFETCH(QString, number);
        QFETCH(int, chosen);
        QFETCH(bool, sent);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(42, 2, number))});
        t.server.onJson("POST", QStringLiteral("/tracking/tracking_status"), 200, QJsonObject{{QStringLiteral("status"), true}});
        ListTracking *list = openList(t);
        t.server.clearRequests();
        list->chooseStatus(0, chosen);
        QVERIFY(answered(t));
        if (!sent) {
            QCOMPARE(t.nav().top()->name(), QStringLiteral("StatusErrorDialog"));
            QCOMPARE(topText(t), QStringLiteral("ທ່ານປ້ອນລະຫັດຂົນສົ່ງກ່ອນ, ຈື່ງສາມາດແກ້ໄຂສະຖານະ.!"));
            // This refusal is only a notice, so the user may dismiss it, unlike the dialog for
            // entering a tracking number.
            QVERIFY(t.nav().top()->dismissible());
            QCOMPARE(t.server.requests().size(), 0);
            return;
        }
        // The id must go out as a JSON number and the status as its full text, not as its index.
        // Comparing bytes also fixes the order of the two keys.
        const QByteArray body = QByteArray(R"({"tracking_id":42,"tracking_status":")") + kStatuses.at(chosen).toUtf8() + QByteArray(R"("})");
        QCOMPARE(t.server.requestsTo(QStringLiteral("/tracking/tracking_status")).value(0).body, body);
        QCOMPARE(listRequests(t), QStringList{QStringLiteral("0,10,")});
        QCOMPARE(topText(t), QStringLiteral("ສຳເລັດການແກ້ໄຂສະຖານະແລ້ວ"));
        t.runAll();
        QVERIFY(!t.nav().isDialogOpen());
    }

    void statusHighlight_data()
    {
        QTest::addColumn<QString>("initialSearch");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("opened without a search") << QString() << QString() << -1;
        // The mark survives a status change only if the list was opened with a search and the
        // field is now empty. The other two rows each break one of these conditions and expect -1.
        QTest::newRow("from the report, field emptied") << QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ") << QString() << 0;
        QTest::newRow("from the report, field in use") << QStringLiteral("ຈັດສົ່ງຕົ້ນທາງແລ້ວ") << QStringLiteral("HAL") << -1;
    }

    void statusHighlight()
    {
        QFETCH(QString, initialSearch);
        QFETCH(QString, field);
        QFETCH(int, highlighted);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(42, 2))});
        ListTracking *list = openList(t, initialSearch);
        list->enterTrackingNumber(0); // marks the row
        // Closes the number dialog that marking the row has opened, so the status change starts
        // from the plain list.
        t.nav().closeTop();
        QCOMPARE(list->highlightedRow(), 0);
        list->setSearchText(field);
        list->chooseStatus(0, 3);
        QCOMPARE(list->highlightedRow(), highlighted);
        t.runAll();
    }

    void trackingNumber_data()
    {
        QTest::addColumn<QString>("existing");
        // A null string and a string of spaces take different paths: isNull() is true only for
        // QString(), which makes the test press cancel, while the spaces are typed and saved.
        QTest::addColumn<QString>("typed"); // null: cancelled
        QTest::addColumn<QString>("sent");  // empty: nothing sent
        QTest::newRow("typed with spaces around") << QString() << QStringLiteral("  AN-123  ") << QStringLiteral("AN-123");
        QTest::newRow("only spaces") << QString() << QStringLiteral("   ") << QString();
        QTest::newRow("cancelled") << QString() << QString() << QString();
        QTest::newRow("an existing number corrected") << QStringLiteral("AN-12") << QStringLiteral("AN-123") << QStringLiteral("AN-123");
    }

    void trackingNumber()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(42, 1, existing))});
        t.server.onJson("POST", QStringLiteral("/tracking/tracking_number"), 200, QJsonObject{{QStringLiteral("status"), true}});
        ListTracking *list = openList(t);
        t.server.clearRequests();
        list->enterTrackingNumber(0);
        auto *dialog = topState<TrackingNumberDialog>(t);
        QVERIFY(dialog);
        QCOMPARE(dialog->number(), existing);
        // It cannot be dismissed from outside, so saving and cancelling are the ways to leave it.
        QVERIFY(!t.nav().top()->dismissible());
        if (typed.isNull()) {
            dialog->cancel();
        } else {
            dialog->setNumber(typed);
            dialog->save();
        }
        QVERIFY(answered(t));
        if (sent.isEmpty()) {
            // Cancelling closes the dialog. Saving only spaces sends nothing and leaves the dialog
            // open, so the user can still type a number.
            QCOMPARE(t.nav().isDialogOpen(), !typed.isNull()); // a blank number keeps the dialog
            QCOMPARE(t.server.requests().size(), 0);
            return;
        }
        QCOMPARE(t.server.requestsTo(QStringLiteral("/tracking/tracking_number")).value(0).body,
                 QByteArray(R"({"tracking_id":42,"tracking_number":")") + sent.toUtf8() + QByteArray(R"("})"));
        QCOMPARE(listRequests(t), QStringList{QStringLiteral("0,10,")});
        t.runAll();
        QVERIFY(!t.nav().isDialogOpen());
        // The next dialog for a shipment without a number starts empty.
        t.server.clearScript();
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(43, 1))});
        // The reload puts shipment 43, which has no number, into row 0. If the dialog kept its
        // text from last time, the number typed for shipment 42 would appear for another customer.
        QCoro::waitFor(list->getListTrackingUpdate());
        list->enterTrackingNumber(0);
        QCOMPARE(topState<TrackingNumberDialog>(t)->number(), QString());
    }

    void notifyCustomer_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("opened");
        QTest::newRow("Facebook") << int(ListTracking::Facebook) << QStringLiteral("https://business.facebook.com/");
        // The phone in the record, 55551234, is put into international form: 856, then 20, then
        // the number. The message is percent-encoded to survive as a query value.
        QTest::newRow("WhatsApp") << int(ListTracking::WhatsApp)
                                  << QStringLiteral("https://wa.me/8562055551234?text=") + QString::fromUtf8(QUrl::toPercentEncoding(QStringLiteral("ນິ້ແມ່ນບີນຮັບເຄື່ອງເດີເຈົ້າ.")));
        QTest::newRow("TikTok") << int(ListTracking::TikTok) << QStringLiteral("https://www.tiktok.com/");
    }

    void notifyCustomer()
    {
        QFETCH(int, page);
        QFETCH(QString, opened);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(1, 0)), entry(record(2, 1, QStringLiteral("AN-7")))});
        ListTracking *list = openList(t);
        // Without a tracking number: the alert, nothing copied, nothing opened.
        list->notifyCustomer(0, page);
        QCOMPARE(t.nav().top()->name(), QStringLiteral("AlertDialog"));
        QCOMPARE(t.clipboard.text, QString());
        QVERIFY(t.links.opened.isEmpty());
        t.nav().closeTop();
        list->notifyCustomer(1, page);
        QCoreApplication::processEvents();
        // The order code is copied for each of the three pages, since the addresses themselves do
        // not carry it.
        QCOMPARE(t.clipboard.text, QStringLiteral("PM-2"));
        // Both sides are brought to the fully encoded form, so the comparison does not depend on
        // how QUrl chooses to display the Lao text.
        QCOMPARE(t.links.opened.value(0).toString(QUrl::FullyEncoded), QUrl(opened).toString(QUrl::FullyEncoded));
    }

    void orderCodeAndSummary()
    {
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(9, 0))});
        ListTracking *list = openList(t);
        list->copyOrderCode(0);
        QCOMPARE(t.clipboard.text, QStringLiteral("PM-9"));
        QCOMPARE(t.barTexts(), QStringList{QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ")});
        QCOMPARE(t.nav().messageBars().value(0)->title, QStringLiteral("Copy ແລ້ວ"));
        Stand summary;
        standIn(t, RouteNames::ReportTrackingByNumber, summary, Route::Kind::Sheet);
        list->showOrderSummary(0);
        // The summary gets the date in the form the row shows, not the server's timestamp.
        QCOMPARE(summary.args,
                 (QVariantMap{{QStringLiteral("paymentCode"), QStringLiteral("PM-9")}, {QStringLiteral("dateOrder"), QStringLiteral("01/05/2024 02:30:00 PM")}}));
        t.runAll();
    }

    void editAwaitsTheForm_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("saved") << QVariant(true) << true;
        QTest::newRow("closed without saving") << QVariant() << false;
    }

    void editAwaitsTheForm()
    {
        QFETCH(QVariant, result);
        QFETCH(bool, reloads);
        TestApp t;
        // Kept apart so that the arguments can be compared with the full record. The form must get
        // every field of the shipment as the server sent it, not just those the row displays.
        const QJsonObject shipment = record(8, 1);
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(7)), entry(shipment)});
        ListTracking *list = openList(t);
        Stand form;
        standIn(t, RouteNames::FormTracking, form);
        t.server.clearRequests();
        // Row 1 and not 0, so that an action which always took the first row would fail.
        list->editTracking(1);
        QCOMPARE(list->highlightedRow(), 1);
        QCOMPARE(form.args, (QVariantMap{{QStringLiteral("record"), shipment.toVariantMap()}}));
        // Closing the route hands `result` to the list, which is waiting for it. Only true means
        // the shipment was saved; an invalid QVariant, as from a plain close, must not cause a
        // reload.
        t.nav().close(t.nav().top(), result);
        QVERIFY(answered(t));
        QCOMPARE(listRequests(t), reloads ? QStringList{QStringLiteral("0,10,")} : QStringList());
    }

    void webViews_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariantMap>("args"); // empty: nothing opens
        const QString hal = QStringLiteral("ຮຸ່ງອາລູນ");
        // For tracking, the number HAL-5 is the end of the address, and the phone and id stay
        // empty and 0 because the page only displays.
        QTest::newRow("tracking") << hal << int(ListTracking::WebMode::Tracking)
                                  << QVariantMap{{QStringLiteral("url"), QStringLiteral("https://hal.hal-logistics.la/tracking/HAL-5")},
                                                 {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + hal)},
                                                 {QStringLiteral("logisticIndex"), 1},
                                                 {QStringLiteral("tracking"), true},
                                                 {QStringLiteral("clientPhone"), QString()},
                                                 {QStringLiteral("id"), 0},
                                                 {QStringLiteral("saving"), false}};
        const QString portal = QStringLiteral("https://business.hal-logistics.la/parcel/shipment/status/out?tab=0&status=processing");
        // The fetching modes open the carrier's portal and pass the phone and id of the shipment
        // the result is meant for. This row and the next differ only in the `saving` flag.
        QTest::newRow("fetch and save") << hal << int(ListTracking::WebMode::FetchAndSave)
                                        << QVariantMap{{QStringLiteral("url"), portal},
                                                       {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + hal)},
                                                       {QStringLiteral("logisticIndex"), 1},
                                                       {QStringLiteral("tracking"), false},
                                                       {QStringLiteral("clientPhone"), QStringLiteral("55551234")},
                                                       {QStringLiteral("id"), 5},
                                                       {QStringLiteral("saving"), true}};
        QTest::newRow("fetch only") << hal << int(ListTracking::WebMode::FetchOnly)
                                    << QVariantMap{{QStringLiteral("url"), portal},
                                                   {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + hal)},
                                                   {QStringLiteral("logisticIndex"), 1},
                                                   {QStringLiteral("tracking"), false},
                                                   {QStringLiteral("clientPhone"), QStringLiteral("55551234")},
                                                   {QStringLiteral("id"), 5},
                                                   {QStringLiteral("saving"), false}};
        const QString mixay = QStringLiteral("ມີໄຊ");
        // The page opens even with an empty address. Only an unknown carrier, in the last row,
        // keeps it from opening at all.
        QTest::newRow("a carrier without a second page: the empty address") << mixay << int(ListTracking::WebMode::FetchAndSave)
                                                                             << QVariantMap{{QStringLiteral("url"), QString()},
                                                                                            {QStringLiteral("title"), QString(QStringLiteral("ຂົນສົ່ງ") + mixay)},
                                                                                            {QStringLiteral("logisticIndex"), 2},
                                                                                            {QStringLiteral("tracking"), false},
                                                                                            {QStringLiteral("clientPhone"), QStringLiteral("55551234")},
                                                                                            {QStringLiteral("id"), 5},
                                                                                            {QStringLiteral("saving"), true}};
        QTest::newRow("an unknown carrier") << QStringLiteral("DHL") << int(ListTracking::WebMode::Tracking) << QVariantMap();
    }

    void webViews()
    {
        QFETCH(QString, carrier);
        QFETCH(int, mode);
        QFETCH(QVariantMap, args);
        TestApp t;
        QJsonObject shipment = record(5, 2, QStringLiteral("HAL-5"));
        shipment.insert(QStringLiteral("company_logistic"), carrier);
        t.server.onJson("GET", kList, 200, QJsonArray{entry(shipment)});
        ListTracking *list = openList(t);
        Stand web;
        standIn(t, RouteNames::WebViewURL, web);
        t.server.clearRequests();
        list->openWebView(0, mode);
        QCOMPARE(web.opened, args.isEmpty() ? 0 : 1);
        // The row is marked only when a page really opens, so a refused action leaves no trace in
        // the list.
        QCOMPARE(list->highlightedRow(), args.isEmpty() ? -1 : 0);
        if (args.isEmpty())
            return;
        QCOMPARE(web.args, args);
        // The fetching modes wait for the page: true reloads the list.
        t.nav().close(t.nav().top(), true);
        QVERIFY(answered(t));
        // Closing with true reloads the list after the two fetching modes. The tracking mode
        // ignores the result, since looking at a parcel changes nothing.
        QCOMPARE(listRequests(t).size(), mode == int(ListTracking::WebMode::Tracking) ? 0 : 1);
    }

    // The customer's name and phone are drawn as selectable text: the shop copies a phone from
    // the row.
    void customerLineSelectable()
    {
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("GET", kList, 200, QJsonArray{entry(record(1))});
        QVERIFY(w.open(RouteNames::ListTracking));
        QQuickItem *line = nullptr;
        // The card is created only after the answer has arrived, so the search is repeated until
        // the text is found. The lambda keeps the found item in `line` for the checks below.
        QVERIFY(QTest::qWaitFor([&] { return (line = shownItem(w.window, QStringLiteral("ນາງ ແກ້ວ, 55551234"))) != nullptr; }, 5000));
        // A plain Text item cannot be selected, which is why the type is checked together with the
        // two properties: selectable by mouse but not editable.
        QVERIFY(line->inherits("QQuickTextEdit"));
        QVERIFY(line->property("selectByMouse").toBool());
        QVERIFY(line->property("readOnly").toBool());
    }

    // Scrolled down, the cards are reused for later rows: each card shows the buttons that tell
    // the customer exactly when its own row is waiting to be packed, and a button pressed tells
    // the customer of the row it is drawn on.
    void notifyButtonsOnReusedCards()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(480, 800)));
        // Even rows wait to be packed (with a number, so that telling goes ahead); odd rows
        // are sent and have no buttons.
        const int total = 24;
        // Has its own handler because serveShipments gives all rows status 0. The ids start at 0
        // here, so id and row index are equal and even rows are the waiting ones.
        w.t.server.handle("GET", kList, [total](const RecordedRequest &request) {
            const int offset = request.queryValues(QStringLiteral("offset")).value(0).toInt();
            const int limit = request.queryValues(QStringLiteral("limit")).value(0).toInt();
            QJsonArray slice;
            for (int i = offset; i < std::min(total, offset + limit); ++i)
                slice.append(entry(record(i, i % 2 == 0 ? 0 : 2, QStringLiteral("AN-%1").arg(i))));
            return ScriptedAnswer::json(200, slice);
        });
        QVERIFY(w.open(RouteNames::ListTracking));
        auto *list = w.topScreen<ListTracking>();
        QVERIFY(list);
        QQuickItem *view = findItem(w.window->contentItem(), QStringLiteral("trackingList"));
        QVERIFY(view);
        // Computed afresh on each call, because the content height grows as pages arrive. A
        // ListView may also move its origin while it estimates the heights of cards it has not
        // created, so originY has to be included.
        auto bottom = [view] {
            return view->property("originY").toDouble() + view->property("contentHeight").toDouble() + view->property("bottomMargin").toDouble()
                - view->height();
        };
        // Down to the last row, a screenful at a time, as a finger would.
        for (int step = 0; step < 200 && !(list->rows()->count() == total && view->property("contentY").toDouble() >= bottom()); ++step) {
            view->setProperty("contentY", std::min(bottom(), view->property("contentY").toDouble() + 600));
            QVERIFY(TestApp::waitForServer());
            QCoreApplication::processEvents();
            // processEvents() may leave objects given to deleteLater() alive, so they are deleted
            // here. Otherwise items already discarded could still be among the children examined
            // below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(list->rows()->count(), total);
        int shown = 0;
        const QList<QQuickItem *> cards = view->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *card : cards) {
            // The content item also holds children that are not cards, and cards put aside for
            // reuse are invisible. Neither says anything about a row on screen.
            if (!card->isVisible() || !card->property("paymentCode").isValid())
                continue;
            const int row = card->property("index").toInt();
            QQuickItem *button = findItem(card, QStringLiteral("notifyButton1"));
            QCOMPARE(button && button->isVisible(), row % 2 == 0);
            shown += button && button->isVisible() ? 1 : 0;
        }
        // Without this the loop above would also pass if it had found no waiting row at all.
        QVERIFY(shown > 0);
        QQuickItem *pressed = shownItem(w.window, QStringLiteral("notifyButton1"));
        QVERIFY(pressed);
        QQuickItem *card = pressed;
        // Climbs from the button to the card it is drawn on, known by its paymentCode property, to
        // learn which row the press should act on.
        while (card && !card->property("paymentCode").isValid())
            card = card->parentItem();
        QVERIFY(card);
        QVERIFY(card->property("index").toInt() >= 10); // a card drawn again for a later row
        QVERIFY(w.press(QStringLiteral("notifyButton1")));
        QCoreApplication::processEvents();
        // If a reused card kept the row it was first made for, the code copied here would be that
        // of an earlier shipment.
        QCOMPARE(w.t.clipboard.text, card->property("paymentCode").toString());
        QCOMPARE(w.t.links.opened.size(), 1);
        QVERIFY(w.t.links.opened.value(0).toString().startsWith(QStringLiteral("https://wa.me/")));
    }

    void synchronisation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("accounts");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("updateStatus"); // the answer to the update from the accounts
        const QJsonValue one(QJsonArray{QJsonObject{{QStringLiteral("id"), 1}}});
        QTest::newRow("one account") << 200 << one << true << 200;
        QTest::newRow("one account, the update fails") << 200 << one << true << 500;
        QTest::newRow("none") << 200 << QJsonValue(QJsonArray{}) << false << 200;
        // Not knowing the accounts is treated like having none: the update is not sent and the
        // user is led to connect a carrier. The error is shown as well.
        QTest::newRow("failed: counts as none") << 500 << QJsonValue(QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}}) << false << 200;
    }

    void synchronisation()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, accounts);
        QFETCH(bool, connected);
        QFETCH(int, updateStatus);
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{entry(record(1))});
        t.server.onJson("GET", QStringLiteral("/logistics/7"), status, accounts);
        t.server.onJson("GET", QStringLiteral("/logistics/all-logistics-processing"), updateStatus, QJsonObject{});
        ListTracking *list = openList(t, QStringLiteral("ສໍາເລັດ"));
        Stand profile;
        standIn(t, RouteNames::ListProfile, profile);
        t.server.clearRequests();
        list->synchronise();
        // Checked before any answer has been processed, so the loading dialog must come up within
        // the call itself.
        QCOMPARE(t.nav().top()->name(), QStringLiteral("LoadingDialog"));
        QCOMPARE(topText(t), QStringLiteral("ກໍາລັງໂຫລດ..."));
        QVERIFY(answered(t));
        QCOMPARE(t.server.countTo(QStringLiteral("/logistics/all-logistics-processing")), connected ? 1 : 0);
        if (connected && updateStatus != 200) {
            // The failure is told, over the list as it was; nothing replaces it.
            QCOMPARE(t.routes(), (QStringList{RouteNames::ListTracking, QStringLiteral("ErrorDialog")}));
            // The same object must still be there. A new list with the same name would satisfy the
            // route check but lose the user's pages and position.
            QCOMPARE(t.nav().topScreen()->screen(), list);
            t.runAll();
            QCOMPARE(t.routes(), QStringList{RouteNames::ListTracking});
            QCOMPARE(t.nav().topScreen()->screen(), list);
            return;
        }
        if (connected) {
            // A fresh list with the same search text replaces everything.
            QCOMPARE(t.routes(), QStringList{RouteNames::ListTracking});
            auto *fresh = qobject_cast<ListTracking *>(t.nav().topScreen()->screen());
            QVERIFY(fresh);
            // The new list sends its own first request on opening; waiting for it leaves nothing
            // in flight when the test ends.
            QVERIFY(t.waitForServer());
            QCOMPARE(fresh->searchText(), QStringLiteral("ສໍາເລັດ"));
            return;
        }
        QVERIFY(!t.routes().contains(QStringLiteral("LoadingDialog")));
        QCOMPARE(t.routes().count(QStringLiteral("ConnectCarrierDialog")), 1);
        // A failure under the loading dialog is told once, by its own error dialog.
        QCOMPARE(t.routes().count(QStringLiteral("ErrorDialog")), status == 200 ? 0 : 1);
        t.runAll(); // an error dialog of the failure closes by itself
        // runAll() has let all delays run out, so this dialog is one that stays until the user
        // presses its button, while the error dialog has closed by itself.
        QCOMPARE(t.nav().top()->name(), QStringLiteral("ConnectCarrierDialog"));
        QCOMPARE(topText(t), QStringLiteral("ທ່ານຕ້ອງເຂົ້າໄປເຊື່ອມຕໍ່ຂົນສົ່ງກ່ອນຈື່ງໃຊ້ໄດ້.!"));
        QCOMPARE(topState<DialogContent>(t)->buttons, QStringList{QStringLiteral("ໄປເຊື່ອມຕໍ່ >>")});
        t.nav().closeTop(0);
        QCoreApplication::processEvents();
        // The carrier profile replaces the whole stack, so the shipment list is no longer beneath
        // it.
        QCOMPARE(t.routes(), QStringList{RouteNames::ListProfile});
        QCOMPARE(profile.opened, 1);
    }

    void floatingReportButton()
    {
        TestApp t;
        t.server.onJson("GET", kList, 200, QJsonArray{});
        ListTracking *list = openList(t);
        Stand report;
        standIn(t, RouteNames::ReportTracking, report);
        list->openReport();
        // The report opens on top of the list, so going back leads to it again.
        QCOMPARE(t.routes(), (QStringList{RouteNames::ListTracking, RouteNames::ReportTracking}));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class is complete. Without it the test's meta-object would be missing
// at link time.
QTEST_MAIN(TestListTracking)
#include "tst_list_tracking.moc"
