// The expenses report: the range's expenses and totals, the editor (add, edit, refusals), and
// deleting after a confirmation, pressed in the real window.
#include "export_readers.h"
#include "report_rows.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/dialogs.h"
#include "kit/route_names.h"
#include "report/expense_categories.h"
#include "report/report_expense.h"

#include <QDate>
#include <QJsonArray>
#include <QLocale>
#include <QTemporaryDir>
#include <QQuickItem>
#include <QtTest>

namespace {

// These paths are used both to script the answers and to look up the recorded requests, so the two
// cannot drift apart.
const QString listPath = QStringLiteral("/expense/list");
const QString summaryPath = QStringLiteral("/expense/summary");
const QString categoriesPath = QStringLiteral("/expense/categories");
// The tests script the categories as rent, then wages, so index 0 means rent and index 1 means
// wages wherever a category is chosen by number.
const QString rent = QStringLiteral("ຄ່າເຊົ່າ");
const QString wages = QStringLiteral("ຄ່າແຮງງານ");

// The amount is a QJsonValue so that a test can send it as a number or as text; listAndTotals()
// does both. A note left out is sent as an empty string.
QJsonObject expense(int id, const QString &date, const QJsonValue &amount, const QString &category, const QString &note = {})
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("expense_date"), date}, {QStringLiteral("amount"), amount},
                       {QStringLiteral("category"), category}, {QStringLiteral("note"), note}};
}

// The parts agree with the total: 2,500,000 for rent and 250,000 for wages make 2,750,000, all of
// it in one month. The ratio of the two categories is what the fraction check in listAndTotals()
// rests on.
QJsonObject summary()
{
    return QJsonObject{{QStringLiteral("total"), 2750000},
                       {QStringLiteral("count"), 2},
                       {QStringLiteral("by_category"), QJsonArray{QJsonObject{{QStringLiteral("category"), rent}, {QStringLiteral("total"), 2500000}},
                                                                  QJsonObject{{QStringLiteral("category"), wages}, {QStringLiteral("total"), 250000}}}},
                       {QStringLiteral("by_month"), QJsonArray{QJsonObject{{QStringLiteral("month"), QStringLiteral("2026-12")}, {QStringLiteral("total"), 2750000}}}}};
}

// The report scrolled to its end, where the button for more stands.
bool scrollToEnd(ShopWindow &w)
{
    // Without the body item there is nothing to scroll, and the false return makes the caller's
    // QVERIFY fail at that spot.
    QQuickItem *body = findItem(w.window->contentItem(), QStringLiteral("expenseBody"));
    if (!body)
        return false;
    // The last position is the content's height less the visible height. When the content is
    // shorter than the view, say 400 in 700, that would be -300, so it is held at 0.
    body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
    return true;
}

// Scripts an answer for each path the expenses screen uses, with the given records as the list.
// The summary is fixed and does not follow the list. A test that needs a different first answer
// scripts it before calling this, as failedSaveKeepsTheEditor() does.
void answerExpenses(TestApp &t, const QJsonArray &list)
{
    t.server.onJson("GET", categoriesPath, 200, QJsonArray{rent, wages});
    t.server.onJson("GET", listPath, 200, list);
    t.server.onJson("GET", summaryPath, 200, summary());
    t.server.onJson("POST", QStringLiteral("/expense/create"), 200, QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("id"), 9}});
    t.server.onJson("POST", QStringLiteral("/expense/update"), 200, QJsonObject{{QStringLiteral("status"), true}, {QStringLiteral("id"), 4}});
    t.server.onJson("POST", QStringLiteral("/expense/delete"), 200, QJsonObject{{QStringLiteral("status"), true}});
}

} // namespace

// Tests built on TestApp call the screen's methods directly; those built on ShopWindow press and
// type in the drawn window, which also covers the layout. Each test makes its own app or window,
// so no requests or answers carry over between them.
class TestReportExpense : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listAndTotals()
    {
        TestApp t;
        t.signIn();
        // The first amount is text and the second a number, and both must be formatted alike. The
        // third entry is no object at all, to see what the list does with it.
        answerExpenses(t, QJsonArray{expense(4, QStringLiteral("2026-12-05"), QStringLiteral("2500000"), rent, QStringLiteral("ເດືອນທັນວາ")),
                                     expense(3, QStringLiteral("2026-12-01"), 250000, wages), QStringLiteral("not a record")});
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        // Stops the test here when another screen is on top, before the pointer is used.
        QVERIFY(report);
        t.runAll();
        // This month until today when it opens.
        const QDate today = QDate::currentDate();
        const RecordedRequest asked = t.server.requestsTo(listPath).value(0);
        // The expected range is worked out from the clock: on 5 December 2026 it runs from
        // 2026-12-01 to 2026-12-05.
        QCOMPARE(asked.queryValues(QStringLiteral("date_start")), QStringList{QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"))});
        QCOMPARE(asked.queryValues(QStringLiteral("date_end")), QStringList{today.toString(QStringLiteral("yyyy-MM-dd"))});
        // The entry that is no record still takes up a row, with an empty date and an amount of 0.
        // Dates are turned from 2026-12-05 into 05/12/2026 for showing.
        QCOMPARE(field(report->rows(), QStringLiteral("date")), (QStringList{QStringLiteral("05/12/2026"), QStringLiteral("01/12/2026"), QString()}));
        QCOMPARE(field(report->rows(), QStringLiteral("amount")), (QStringList{QStringLiteral("2,500,000 ກີບ"), QStringLiteral("250,000 ກີບ"), QStringLiteral("0 ກີບ")}));
        QCOMPARE(report->totalText(), QStringLiteral("2,750,000 ກີບ"));
        QCOMPARE(field(report->categoryTotals(), QStringLiteral("label")), (QStringList{rent, wages}));
        // The fraction is measured against rent's 2,500,000 and not against the total: 250,000 /
        // 2,500,000 is 0.1, whereas a share of 2,750,000 would be about 0.09.
        QCOMPARE(report->categoryTotals().at(1).toMap().value(QStringLiteral("fraction")).toDouble(), 0.1);
        QCOMPARE(field(report->monthTotals(), QStringLiteral("label")), QStringList{QStringLiteral("12/2026")});
        QCOMPARE(report->categories(), (QStringList{rent, wages}));
    }

    // An answer of the wrong kind keeps what was shown and breaks nothing.
    void malformedAnswers()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", categoriesPath, 200, QJsonObject{{QStringLiteral("x"), 1}});
        // Two answers are scripted for the same path and used in turn: the opening load gets the
        // good list, and the reload further down gets an object where a list belongs.
        t.server.onJson("GET", listPath, 200, QJsonArray{expense(1, QStringLiteral("2026-12-05"), 1000, rent)});
        t.server.onJson("GET", listPath, 200, QJsonObject{{QStringLiteral("x"), 1}});
        t.server.onJson("GET", summaryPath, 200, QJsonObject{{QStringLiteral("total"), QJsonArray()}, {QStringLiteral("by_category"), QStringLiteral("all")}});
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        QCOMPARE(report->rows().size(), 1);
        // A total that cannot be read is shown as a dash and not as 0, so it cannot be taken for a
        // day without expenses.
        QCOMPARE(report->totalText(), QStringLiteral("- ກີບ"));
        QVERIFY(report->categoryTotals().isEmpty());
        QVERIFY(report->categories().isEmpty());
        // Waits for the reload to end. It receives the object, and the row from the first load
        // must still be there.
        QCoro::waitFor(report->reload());
        QCOMPARE(report->rows().size(), 1);
    }

    // Each row has one fault and is otherwise valid, so the message shows which check refused it.
    // The category is an index into the report's categories, and -1 means none is chosen.
    void refusedByTheEditor_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("error");
        QTest::newRow("no date") << QString() << QStringLiteral("1000") << 0 << QStringLiteral("ກະລຸນາເລືອກວັນທີ (yyyy-MM-dd)");
        // The text has the right form, but February has no 30th, so checking the pattern alone
        // would let it through.
        QTest::newRow("a date that is none") << QStringLiteral("2026-02-30") << QStringLiteral("1000") << 0 << QStringLiteral("ກະລຸນາເລືອກວັນທີ (yyyy-MM-dd)");
        QTest::newRow("no amount") << QStringLiteral("2026-12-01") << QString() << 0 << QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ");
        // The field is not empty here, but its value is zero, and it gets the same message as a
        // missing amount.
        QTest::newRow("an amount of zero") << QStringLiteral("2026-12-01") << QStringLiteral("000") << 0 << QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ");
        QTest::newRow("no category") << QStringLiteral("2026-12-01") << QStringLiteral("1000") << -1 << QStringLiteral("ກະລຸນາເລືອກປະເພດລາຍຈ່າຍ");
    }

    // The editor says what is missing and sends nothing.
    void refusedByTheEditor()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(int, category);
        QFETCH(QString, error);
        TestApp t;
        t.signIn();
        answerExpenses(t, QJsonArray());
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        // Opening the editor comes first, as it fills in today's date; the setters then replace
        // what it holds. For the "no date" row this is what empties the date again.
        report->addExpense();
        report->setEditDate(date);
        report->setEditAmount(amount);
        report->setEditCategory(category);
        // save() gives false when it refuses. The editor has to stay open with the message, and no
        // create request may have been sent.
        QVERIFY(!QCoro::waitFor(report->save()));
        QCOMPARE(report->editError(), error);
        QVERIFY(report->editing());
        QCOMPARE(t.server.countTo(QStringLiteral("/expense/create")), 0);
    }

    // Add, edit and delete, as the user presses them.
    void pressedThroughTheWindow()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        answerExpenses(w.t, QJsonArray{expense(4, QStringLiteral("2026-12-05"), 2500000, rent, QStringLiteral("ເດືອນທັນວາ"))});
        QVERIFY(w.open(RouteNames::ReportExpense));
        auto *report = w.top<ReportExpense>();
        QVERIFY(report);
        // The list arrives after the screen is open, so the test waits for its row before it
        // presses anything.
        QTRY_COMPARE(report->rows().size(), 1);

        // Add: the amount typed, a category chosen.
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(report->editing());
        QCOMPARE(report->editorTitle(), QStringLiteral("ເພີ່ມລາຍຈ່າຍ"));
        // No date was entered, yet the refusal is about the amount, because the editor opens with
        // today's date already in place.
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QCOMPARE(report->editError(), QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ"));
        QVERIFY(w.press(QStringLiteral("expenseAmount")));
        w.type(QStringLiteral("250000"));
        // The field groups the digits while the text is typed. The request checked below must
        // carry the plain number 250000 and not this text.
        QCOMPARE(report->editAmount(), QStringLiteral("250,000"));
        QVERIFY(w.press(QStringLiteral("category1")));
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/expense/create")), 1);
        const RecordedRequest created = w.t.server.requestsTo(QStringLiteral("/expense/create")).first();
        // The whole body is compared, so an extra key such as an id would fail as well. The date
        // is the one the editor filled in, and the untouched note is sent as an empty string.
        QCOMPARE(created.json().toObject(), (QJsonObject{{QStringLiteral("expense_date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                                                         {QStringLiteral("amount"), 250000}, {QStringLiteral("category"), wages}, {QStringLiteral("note"), QString()}}));
        // The create request has to carry an idempotency key, by which a server can tell a
        // repeated request from a second expense.
        QVERIFY(!created.headers.value("idempotency-key").isEmpty());
        QTRY_VERIFY(!report->editing());
        // One request came from opening the screen and the other from the save, which has the
        // report read its list again.
        QTRY_COMPARE(w.t.server.countTo(listPath), 2);
        w.t.runAll();

        // Edit the first: its figures in the editor, the note changed.
        QVERIFY(w.press(QStringLiteral("editExpense0")));
        QCOMPARE(report->editorTitle(), QStringLiteral("ແກ້ໄຂລາຍຈ່າຍ"));
        // The editor starts from the record: 2500000 is shown grouped, and the category's name is
        // turned back into its index, 0 for rent.
        QCOMPARE(report->editAmount(), QStringLiteral("2,500,000"));
        QCOMPARE(report->editCategory(), 0);
        QVERIFY(w.press(QStringLiteral("expenseNote")));
        // The text is added after the note already there, which is why the request holds the old
        // note followed by " 2".
        w.type(QStringLiteral(" 2"));
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/expense/update")), 1);
        // An update carries the id and the fields that were not touched too. The date goes out as
        // 2026-12-05, not in the day-first form shown in the list.
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/expense/update")).first().json().toObject(),
                 (QJsonObject{{QStringLiteral("id"), 4}, {QStringLiteral("expense_date"), QStringLiteral("2026-12-05")}, {QStringLiteral("amount"), 2500000},
                              {QStringLiteral("category"), rent}, {QStringLiteral("note"), QStringLiteral("ເດືອນທັນວາ 2")}}));
        QTRY_VERIFY(!report->editing());
        w.t.runAll();

        // Delete: "ບໍ່" keeps it, "ແມ່ນ" deletes it.
        QVERIFY(w.press(QStringLiteral("deleteExpense0")));
        QVERIFY(w.t.nav().isDialogOpen());
        QVERIFY(w.press(QStringLiteral("ບໍ່")));
        QVERIFY(!w.t.nav().isDialogOpen());
        // Closing the question with "ບໍ່" must send nothing. This is checked before the second
        // press, so the single delete counted below belongs to "ແມ່ນ".
        QCOMPARE(w.t.server.countTo(QStringLiteral("/expense/delete")), 0);
        QVERIFY(w.press(QStringLiteral("deleteExpense0")));
        QVERIFY(w.press(QStringLiteral("ແມ່ນ")));
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/expense/delete")), 1);
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/expense/delete")).first().json().toObject(), (QJsonObject{{QStringLiteral("id"), 4}}));
        w.t.runAll();
    }

    // A refused save keeps the editor open with what was typed.
    void failedSaveKeepsTheEditor()
    {
        TestApp t;
        t.signIn();
        // Scripted before answerExpenses(), which adds a successful answer for the same path; the
        // first save therefore meets the 500.
        t.server.onJson("POST", QStringLiteral("/expense/create"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        answerExpenses(t, QJsonArray());
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        report->addExpense();
        report->setEditAmount(QStringLiteral("5000"));
        report->setEditCategory(0);
        QVERIFY(!QCoro::waitFor(report->save()));
        QVERIFY(report->editing());
        // The amount set as "5000" is kept, in its grouped form. The saving state must also have
        // ended, or the editor would still look busy after the failure.
        QCOMPARE(report->editAmount(), QStringLiteral("5,000"));
        QVERIFY(!report->saving());
        t.runAll();
    }

    // A range with more expenses than a page: a page at a time by the button after the list,
    // with the range as it was searched; the export reads every page and the file holds every
    // expense once, with the server's amounts.
    void pagesAndTheWholeExport()
    {
        QTemporaryDir dir;
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        // Two full pages and a part of a third. With a page of 100 this would be 250 expenses,
        // read as 100, 100 and 50.
        const int total = ReportExpense::pageSize * 2 + 50;
        answerExpenses(w.t, QJsonArray());
        // Set after answerExpenses() so that the list is served from here and not from the fixed
        // empty answer. A request without a limit reads as 0 and gets an empty page.
        w.t.server.handle("GET", listPath, [total](const RecordedRequest &request) {
            const int offset = request.queryValues(QStringLiteral("offset")).value(0).toInt();
            const int limit = request.queryValues(QStringLiteral("limit")).value(0).toInt();
            QJsonArray page;
            // Expense i has the id i + 1 and the amount 1000 * (i + 1), so no two amounts are
            // equal. Ten share a date, going back from 31 December: i = 25 falls on 29 December.
            // Even ones are wages, odd ones rent.
            for (int i = offset; i < std::min(total, offset + limit); ++i)
                page.append(expense(i + 1, QDate(2026, 12, 31).addDays(-(i / 10)).toString(QStringLiteral("yyyy-MM-dd")), 1000 * (i + 1), i % 2 ? rent : wages));
            return ScriptedAnswer::json(200, page);
        });
        QVERIFY(w.open(RouteNames::ReportExpense));
        auto *report = w.top<ReportExpense>();
        QVERIFY(report);
        QTRY_COMPARE(report->rows().size(), ReportExpense::pageSize);
        QVERIFY(report->hasMore());
        // Read before the start is overwritten below, because the page requests and the file's
        // name are compared with it.
        const QString start = report->range()->startText();
        // Typed but not searched: the pages still belong to the range listed.
        report->range()->setStartText(QStringLiteral("2020-01-01"));
        QVERIFY(scrollToEnd(w));
        QVERIFY(w.press(QStringLiteral("moreExpenses")));
        // The rows have to be in before the next scroll, since they make the content longer and
        // move its end down.
        QTRY_COMPARE(report->rows().size(), ReportExpense::pageSize * 2);
        QVERIFY(scrollToEnd(w));
        QVERIFY(w.press(QStringLiteral("moreExpenses")));
        QTRY_COMPARE(report->rows().size(), total);
        // The last page brought 50 expenses, so nothing is left to offer.
        QVERIFY(!report->hasMore());
        // One string per request, start date and offset. There must be exactly three, with offsets
        // of zero, one and two pages and the searched start in each. They are gathered before the
        // export, which reads pages of its own.
        QStringList pages;
        for (const RecordedRequest &request : w.t.server.requestsTo(listPath))
            pages << request.queryValues(QStringLiteral("date_start")).value(0) + QLatin1Char(',') + request.queryValues(QStringLiteral("offset")).value(0);
        QCOMPARE(pages, (QStringList{start + QStringLiteral(",0"), start + QStringLiteral(",%1").arg(ReportExpense::pageSize),
                                     start + QStringLiteral(",%1").arg(ReportExpense::pageSize * 2)}));
        // The last expense is number total, so its amount is 1000 * total. The English locale
        // gives the comma grouping whatever the machine's own locale is.
        QCOMPARE(report->rows().last().toMap().value(QStringLiteral("amount")).toString(), QStringLiteral("%1 ກີບ").arg(QLocale(QLocale::English).toString(1000 * total)));

        // The place to save is set before the press, so the file lands in the temporary directory
        // and can be read back from there.
        w.t.files.nextSave = dir.filePath(QStringLiteral("expenses.csv"));
        // The body was left at its end by the paging and is put back to the top before the export
        // button is pressed.
        findItem(w.window->contentItem(), QStringLiteral("expenseBody"))->setProperty("contentY", 0);
        QVERIFY(w.press(QStringLiteral("exportCSV")));
        QTRY_COMPARE(w.topName(), QStringLiteral("ExportDoneDialog"));
        // The suggested name begins with the range that was searched, not with the 2020-01-01
        // typed afterwards.
        QVERIFY(w.t.files.lastSuggested.startsWith(QStringLiteral("ລາຍຈ່າຍ_") + start + QLatin1Char('_')));
        const QStringList lines = ExportReaders::csvLines(dir.filePath(QStringLiteral("expenses.csv")));
        QCOMPARE(lines.size(), total + 1);
        QCOMPARE(lines.at(0), QStringLiteral("ວັນທີ,ປະເພດ,ຈຳນວນເງິນ (ກີບ),ໝາຍເຫດ"));
        // In the file the date stays as the server sent it and the amount is a bare 1000 without
        // grouping or currency. The comma at the end stands before an empty note.
        QCOMPARE(lines.at(1), QStringLiteral("2026-12-31,%1,1000,").arg(wages));
        qint64 sum = 0;
        // The header is skipped, and the amount is the third field. Splitting at commas is enough
        // here, as neither the category names nor the empty notes contain one.
        for (const QString &line : lines.mid(1))
            sum += line.split(QLatin1Char(',')).at(2).toLongLong();
        // The amounts are 1000 times 1 to total, so they add up to 1000 * total * (total + 1) / 2;
        // for 250 expenses that is 31,375,000. A lost or doubled page changes the sum. The product
        // starts as qint64 so that it is not worked out in int.
        QCOMPARE(sum, qint64(1000) * total * (total + 1) / 2);
        QVERIFY(w.press(QStringLiteral("ປິດ")));
        w.t.runAll();
    }

    // The categories' screen from the report: add, rename and remove (after asking), each sent as
    // the shop's whole list; a name the shop has already or an empty one is refused before
    // sending; what the server refuses is shown as it says it; the report reads the list again.
    void categoriesPressedThroughTheWindow()
    {
        ShopWindow w;
        QVERIFY(w.show(QSize(1280, 800)));
        answerExpenses(w.t, QJsonArray{expense(4, QStringLiteral("2026-12-05"), 2500000, rent)});
        // The list the scripted server holds. Both handlers share it by reference, so what a POST
        // saves is what the next GET gives back.
        QStringList saved{rent, wages};
        QString refuse;
        w.t.server.handle("GET", categoriesPath, [&saved](const RecordedRequest &) { return ScriptedAnswer::json(200, QJsonArray::fromStringList(saved)); });
        // The refusal is checked before the list is cleared, so a refused request leaves the saved
        // names as they were. An accepted one replaces the whole list and answers with it.
        w.t.server.handle("POST", categoriesPath, [&saved, &refuse](const RecordedRequest &request) {
            if (!refuse.isEmpty())
                return ScriptedAnswer::json(400, QJsonObject{{QStringLiteral("detail"), refuse}});
            saved.clear();
            for (const QJsonValue &name : request.json().toObject().value(QStringLiteral("categories")).toArray())
                saved << name.toString().trimmed();
            return ScriptedAnswer::json(200, QJsonArray::fromStringList(saved));
        });
        QVERIFY(w.open(RouteNames::ReportExpense));
        auto *report = w.top<ReportExpense>();
        QVERIFY(report);
        QTRY_COMPARE(report->categories(), (QStringList{rent, wages}));
        QVERIFY(w.press(QStringLiteral("editCategories")));
        QVERIFY(w.waitForTop(RouteNames::ExpenseCategories));
        auto *screen = w.top<ExpenseCategories>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->categories(), (QStringList{rent, wages}));
        // Reading and saving use the same path, so the requests are filtered by method. Each POST
        // becomes one string, its names joined by "|", which keeps the order visible.
        auto sent = [&w] {
            QStringList bodies;
            for (const RecordedRequest &request : w.t.server.requestsTo(categoriesPath)) {
                if (request.method == "POST") {
                    QStringList names;
                    for (const QJsonValue &name : request.json().toObject().value(QStringLiteral("categories")).toArray())
                        names << name.toString();
                    bodies << names.join(QLatin1Char('|'));
                }
            }
            return bodies;
        };

        // Add: an empty name and one the shop has are refused here; a new one is sent.
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(screen->editing());
        QVERIFY(w.press(QStringLiteral("saveCategory")));
        QCOMPARE(screen->editError(), QStringLiteral("ກະລຸນາປ້ອນຊື່ໝວດ"));
        QVERIFY(w.press(QStringLiteral("categoryName")));
        w.type(QStringLiteral("ຄ່າເຊົ່າ"));
        QVERIFY(w.press(QStringLiteral("saveCategory")));
        QCOMPARE(screen->editError(), QStringLiteral("ມີໝວດນີ້ແລ້ວ"));
        QVERIFY(w.press(QStringLiteral("cancelCategory")));
        QVERIFY(!screen->editing());
        // Both refused attempts and the cancel are behind us, and no list has gone out.
        QVERIFY(sent().isEmpty());
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(w.press(QStringLiteral("categoryName")));
        w.type(QStringLiteral("ຄ່າໄຟ"));
        QVERIFY(w.press(QStringLiteral("saveCategory")));
        // A new name goes to the end, so the indexes of rent and wages stay the same for the
        // presses that follow.
        QTRY_COMPARE(screen->categories(), (QStringList{rent, wages, QStringLiteral("ຄ່າໄຟ")}));
        QTRY_VERIFY(!screen->editing());
        w.t.runAll();

        // Rename the second.
        QVERIFY(w.press(QStringLiteral("renameCategory1")));
        // The editor opens with the present name, and the typed text is added after it.
        QCOMPARE(screen->editText(), wages);
        QVERIFY(w.press(QStringLiteral("categoryName")));
        w.type(QStringLiteral(" ພະນັກງານ"));
        QVERIFY(w.press(QStringLiteral("saveCategory")));
        // The renamed category keeps its place in the middle instead of moving to the end.
        QTRY_COMPARE(screen->categories(), (QStringList{rent, wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}));
        w.t.runAll();

        // Remove the first: "ບໍ່" keeps it, "ລຶບ" sends the list without it.
        QVERIFY(w.press(QStringLiteral("removeCategory0")));
        QCOMPARE(w.topName(), QStringLiteral("RemoveCategoryDialog"));
        QVERIFY(w.press(QStringLiteral("ບໍ່")));
        // The two are the adding and the renaming; answering "ບໍ່" added none.
        QCOMPARE(sent().size(), 2);
        QVERIFY(w.press(QStringLiteral("removeCategory0")));
        QVERIFY(w.press(QStringLiteral("ລຶບ")));
        QTRY_COMPARE(screen->categories(), (QStringList{wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}));
        w.t.runAll();
        // Each request holds the complete list as it should be afterwards, not just the change:
        // three names, three names, then two.
        QCOMPARE(sent(), (QStringList{QStringList{rent, wages, QStringLiteral("ຄ່າໄຟ")}.join(QLatin1Char('|')),
                                      QStringList{rent, wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}.join(QLatin1Char('|')),
                                      QStringList{wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}.join(QLatin1Char('|'))}));

        // The server refuses: its words are shown, and the list stays as the server has it.
        refuse = QStringLiteral("ໝວດນີ້ລຶບບໍ່ໄດ້ ເພາະມີລາຍຈ່າຍໃຊ້ຢູ່");
        QVERIFY(w.press(QStringLiteral("removeCategory1")));
        QVERIFY(w.press(QStringLiteral("ລຶບ")));
        QTRY_COMPARE(w.topName(), QStringLiteral("ErrorDialog"));
        QVERIFY(qobject_cast<DialogContent *>(w.t.nav().top()->screen())->text.contains(refuse));
        // The category whose removal was refused must still be listed, so the screen may not drop
        // it for good before the server agrees.
        QTRY_COMPARE(screen->categories(), (QStringList{wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}));
        w.t.runAll(); // the error dialog closes itself
        QVERIFY(!w.t.nav().isDialogOpen());
        refuse.clear();

        // Back: the report offers the categories as saved.
        QVERIFY(w.press(QStringLiteral("appBarLeading")));
        QVERIFY(w.waitForTop(RouteNames::ReportExpense));
        // The report read its categories when it opened, before these changes, so it has to ask
        // again on return; the test waits for that answer.
        QTRY_COMPARE(report->categories(), (QStringList{wages + QStringLiteral(" ພະນັກງານ"), QStringLiteral("ຄ່າໄຟ")}));
        w.t.runAll();
    }

    // What a name may be, before anything is sent.
    void categoryRefusals_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QStringList two{rent, wages};
        QTest::newRow("new") << two << -1 << QStringLiteral("ຄ່າໄຟ") << QString();
        QTest::newRow("blank") << two << -1 << QStringLiteral("   ") << QStringLiteral("ກະລຸນາປ້ອນຊື່ໝວດ");
        // The name is compared without the spaces around it, so padding does not make a second
        // rent.
        QTest::newRow("there, with spaces") << two << -1 << QStringLiteral(" ຄ່າເຊົ່າ ") << QStringLiteral("ມີໝວດນີ້ແລ້ວ");
        // The category's own row is left out of the search for duplicates; otherwise saving an
        // unchanged name would be refused.
        QTest::newRow("renamed to itself") << two << 0 << rent << QString();
        QTest::newRow("renamed to another's") << two << 0 << wages << QStringLiteral("ມີໝວດນີ້ແລ້ວ");
        // The limit itself is still allowed and one character more is refused. A single repeated
        // letter makes the length exact.
        QTest::newRow("longest") << two << -1 << QString(ExpenseCategories::maxLength, QChar(0x0E81)) << QString();
        QTest::newRow("too long") << two << -1 << QString(ExpenseCategories::maxLength + 1, QChar(0x0E81)) << QStringLiteral("ຊື່ໝວດຍາວບໍ່ເກີນ 60 ຕົວອັກສອນ");
        QStringList full;
        // Fills the list right up to its limit, with names that all differ and do not match the
        // one tried below.
        for (int i = 0; i < ExpenseCategories::maxCategories; ++i)
            full << QStringLiteral("ໝວດ %1").arg(i);
        QTest::newRow("one too many") << full << -1 << QStringLiteral("ຄ່າໄຟ") << QStringLiteral("ມີໄດ້ບໍ່ເກີນ 20 ໝວດ");
        // A rename does not make the list longer, so the limit on the number of categories does
        // not stop it.
        QTest::newRow("renamed in a full list") << full << 3 << QStringLiteral("ຄ່າໄຟ") << QString();
    }
    void categoryRefusals()
    {
        QFETCH(QStringList, categories);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        // The rule is a static function of the list, the row and the name, so it is tested without
        // an app, a window or a server.
        QCOMPARE(ExpenseCategories::refusal(categories, row, name), refusal);
    }
};

// Supplies main(), and the .moc include brings in the meta-object code through which Qt Test finds
// the private slots of the class above.
QTEST_MAIN(TestReportExpense)
#include "tst_report_expense.moc"
