// The expenses report: the range's expenses and totals, the editor (add, edit, refusals), and
// deleting after a confirmation, pressed in the real window.
#include "report_rows.h"
#include "shop_window.h"
#include "test_app.h"

#include "kit/route_names.h"
#include "report/report_expense.h"

#include <QDate>
#include <QJsonArray>
#include <QQuickItem>
#include <QtTest>

namespace {

const QString listPath = QStringLiteral("/expense/list");
const QString summaryPath = QStringLiteral("/expense/summary");
const QString categoriesPath = QStringLiteral("/expense/categories");
const QString rent = QStringLiteral("ຄ່າເຊົ່າ");
const QString wages = QStringLiteral("ຄ່າແຮງງານ");

QJsonObject expense(int id, const QString &date, const QJsonValue &amount, const QString &category, const QString &note = {})
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("expense_date"), date}, {QStringLiteral("amount"), amount},
                       {QStringLiteral("category"), category}, {QStringLiteral("note"), note}};
}

QJsonObject summary()
{
    return QJsonObject{{QStringLiteral("total"), 2750000},
                       {QStringLiteral("count"), 2},
                       {QStringLiteral("by_category"), QJsonArray{QJsonObject{{QStringLiteral("category"), rent}, {QStringLiteral("total"), 2500000}},
                                                                  QJsonObject{{QStringLiteral("category"), wages}, {QStringLiteral("total"), 250000}}}},
                       {QStringLiteral("by_month"), QJsonArray{QJsonObject{{QStringLiteral("month"), QStringLiteral("2026-12")}, {QStringLiteral("total"), 2750000}}}}};
}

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

class TestReportExpense : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listAndTotals()
    {
        TestApp t;
        t.signIn();
        answerExpenses(t, QJsonArray{expense(4, QStringLiteral("2026-12-05"), QStringLiteral("2500000"), rent, QStringLiteral("ເດືອນທັນວາ")),
                                     expense(3, QStringLiteral("2026-12-01"), 250000, wages), QStringLiteral("not a record")});
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        // This month until today when it opens.
        const QDate today = QDate::currentDate();
        const RecordedRequest asked = t.server.requestsTo(listPath).value(0);
        QCOMPARE(asked.queryValues(QStringLiteral("date_start")), QStringList{QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd"))});
        QCOMPARE(asked.queryValues(QStringLiteral("date_end")), QStringList{today.toString(QStringLiteral("yyyy-MM-dd"))});
        QCOMPARE(field(report->rows(), QStringLiteral("date")), (QStringList{QStringLiteral("05/12/2026"), QStringLiteral("01/12/2026"), QString()}));
        QCOMPARE(field(report->rows(), QStringLiteral("amount")), (QStringList{QStringLiteral("2,500,000 ກີບ"), QStringLiteral("250,000 ກີບ"), QStringLiteral("0 ກີບ")}));
        QCOMPARE(report->totalText(), QStringLiteral("2,750,000 ກີບ"));
        QCOMPARE(field(report->categoryTotals(), QStringLiteral("label")), (QStringList{rent, wages}));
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
        t.server.onJson("GET", listPath, 200, QJsonArray{expense(1, QStringLiteral("2026-12-05"), 1000, rent)});
        t.server.onJson("GET", listPath, 200, QJsonObject{{QStringLiteral("x"), 1}});
        t.server.onJson("GET", summaryPath, 200, QJsonObject{{QStringLiteral("total"), QJsonArray()}, {QStringLiteral("by_category"), QStringLiteral("all")}});
        t.nav().replaceAllWith(RouteNames::ReportExpense);
        auto *report = qobject_cast<ReportExpense *>(t.nav().top()->screen());
        QVERIFY(report);
        t.runAll();
        QCOMPARE(report->rows().size(), 1);
        QCOMPARE(report->totalText(), QStringLiteral("- ກີບ"));
        QVERIFY(report->categoryTotals().isEmpty());
        QVERIFY(report->categories().isEmpty());
        QCoro::waitFor(report->reload());
        QCOMPARE(report->rows().size(), 1);
    }

    void refusedByTheEditor_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("error");
        QTest::newRow("no date") << QString() << QStringLiteral("1000") << 0 << QStringLiteral("ກະລຸນາເລືອກວັນທີ (yyyy-MM-dd)");
        QTest::newRow("a date that is none") << QStringLiteral("2026-02-30") << QStringLiteral("1000") << 0 << QStringLiteral("ກະລຸນາເລືອກວັນທີ (yyyy-MM-dd)");
        QTest::newRow("no amount") << QStringLiteral("2026-12-01") << QString() << 0 << QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ");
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
        report->addExpense();
        report->setEditDate(date);
        report->setEditAmount(amount);
        report->setEditCategory(category);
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
        QTRY_COMPARE(report->rows().size(), 1);

        // Add: the amount typed, a category chosen.
        QVERIFY(w.press(QStringLiteral("appBarTrailing")));
        QVERIFY(report->editing());
        QCOMPARE(report->editorTitle(), QStringLiteral("ເພີ່ມລາຍຈ່າຍ"));
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QCOMPARE(report->editError(), QStringLiteral("ກະລຸນາປ້ອນຈຳນວນເງິນ"));
        QVERIFY(w.press(QStringLiteral("expenseAmount")));
        w.type(QStringLiteral("250000"));
        QCOMPARE(report->editAmount(), QStringLiteral("250,000"));
        QVERIFY(w.press(QStringLiteral("category1")));
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/expense/create")), 1);
        const RecordedRequest created = w.t.server.requestsTo(QStringLiteral("/expense/create")).first();
        QCOMPARE(created.json().toObject(), (QJsonObject{{QStringLiteral("expense_date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                                                         {QStringLiteral("amount"), 250000}, {QStringLiteral("category"), wages}, {QStringLiteral("note"), QString()}}));
        QVERIFY(!created.headers.value("idempotency-key").isEmpty());
        QTRY_VERIFY(!report->editing());
        QTRY_COMPARE(w.t.server.countTo(listPath), 2);
        w.t.runAll();

        // Edit the first: its figures in the editor, the note changed.
        QVERIFY(w.press(QStringLiteral("editExpense0")));
        QCOMPARE(report->editorTitle(), QStringLiteral("ແກ້ໄຂລາຍຈ່າຍ"));
        QCOMPARE(report->editAmount(), QStringLiteral("2,500,000"));
        QCOMPARE(report->editCategory(), 0);
        QVERIFY(w.press(QStringLiteral("expenseNote")));
        w.type(QStringLiteral(" 2"));
        QVERIFY(w.press(QStringLiteral("saveExpense")));
        QTRY_COMPARE(w.t.server.countTo(QStringLiteral("/expense/update")), 1);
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
        QCOMPARE(report->editAmount(), QStringLiteral("5,000"));
        QVERIFY(!report->saving());
        t.runAll();
    }
};

QTEST_MAIN(TestReportExpense)
#include "tst_report_expense.moc"
