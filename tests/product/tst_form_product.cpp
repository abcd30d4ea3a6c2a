// The product form: request bodies of create and update, input rules, validation, unit
// suggestions.
#include "shop_window.h"
#include "test_app.h"

#include "kit/screen.h"
#include "kit/dialogs.h"
#include "product/form_product.h"

#include <QJsonArray>
#include <QtTest>

namespace {

// Drives the product form through its setters and save(), then checks the requests a scripted
// server received, the open routes and the form's own state. Every test but tabThroughTheFields()
// opens it with openForm(): without arguments it creates a product, with a "product" such as this
// record it edits one. Two kinds of time are involved: requests and answers need the event loop,
// hence the QTRY macros and waitForServer(), while dialogs close on the test clock, which moves
// only when a test advances or drains it. An answer has to be queued before the step that requests
// it.
QJsonObject record()
{
    return QJsonObject{
        {QStringLiteral("id"), 12},
        {QStringLiteral("product_name"), QStringLiteral("ນ້ຳດື່ມ")},
        {QStringLiteral("product_code"), QStringLiteral("W-01")},
        {QStringLiteral("product_quantity"), QStringLiteral("24")},
        {QStringLiteral("product_unit"), QStringLiteral("ແກັດ")},
        {QStringLiteral("buy_price"), QStringLiteral("1500")},
        {QStringLiteral("sale_price"), QStringLiteral("15000")},
        {QStringLiteral("product_photo"), QStringLiteral("QUJD")},
    };
}

// Opens the form over a stand-in list screen and returns it. Unit answers a test queued before
// come first; after them the shop has no units.
FormProduct *openForm(TestApp &t, const QVariantMap &args = {})
{
    // The navigator keeps the factory after this function returns, and a test may push "List"
    // again later, so the lambda captures a pointer by value and not a reference to a local.
    AppContext *context = &t.app->context();
    t.nav().registerScreen(QStringLiteral("List"), [context](const QVariantMap &) {
        return new Route(QStringLiteral("List"), Route::Kind::Screen, new Screen(*context), QUrl());
    });
    // Has to be queued before the push below, since opening the form is what loads the units.
    t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonArray{});
    t.nav().replaceAllWith(QStringLiteral("List"));
    t.nav().pushNamed(QStringLiteral("FormProduct"), args);
    // Gives null when the top route holds some other screen; the tests use the result without
    // checking it.
    return qobject_cast<FormProduct *>(t.nav().top()->screen());
}

// Fills in values that pass validation but still need tidying. The outer spaces of name and unit
// are gone from the request, while the code keeps its leading space. The sale price "1,8000" loses
// its misplaced comma, becomes 18000 and shows as "18,000".
void fill(FormProduct *form)
{
    form->setName(QStringLiteral("  ນ້ຳດື່ມ ໃຫຍ່ "));
    form->setCode(QStringLiteral(" W-02"));
    form->setBuyPrice(QStringLiteral("15000"));
    form->setSalePrice(QStringLiteral("1,8000"));
    form->setQuantity(QStringLiteral("24"));
    form->setUnit(QStringLiteral(" ແກັດ "));
}

} // namespace

using namespace std::chrono_literals;

class TestFormProduct : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createBody()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/create"), 200, QJsonObject{{QStringLiteral("id"), 99}});
        FormProduct *form = openForm(t);
        QVERIFY(!form->editing());
        fill(form);
        // The setters group the digits at once, before any save; the request further down carries
        // the same prices without commas.
        QCOMPARE(form->buyPrice(), QStringLiteral("15,000"));
        QCOMPARE(form->salePrice(), QStringLiteral("18,000"));
        QVariant result;
        // Connected before save(), while the form is still the top route; afterwards the notice is
        // on top and top() would return the wrong one.
        QObject::connect(t.nav().top(), &Route::closed, [&result](const QVariant &r) { result = r; });
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create")), 1);
        // Compared as text and not as parsed JSON, which also fixes the order of the keys, the
        // prices and quantity being strings, and the photo being an explicit null. QJsonObject
        // sorts its keys, so a body built by it would not match.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/create")).at(0).body,
                 QStringLiteral(R"({"user_id":7,"product_name":"ນ້ຳດື່ມ ໃຫຍ່","product_code":" W-02","product_quantity":"24",)"
                                R"("buy_price":"15000","sale_price":"18000","product_unit":"ແກັດ","product_photo":null,"product_status":1})")
                     .toUtf8());
        // The notice, and two seconds later the form closes with it, with true.
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, QStringLiteral("ເພີ່ມສີນຄ້າສຳເລັດແລ້ວ"));
        // Stops one millisecond short, where everything must still be open, and then takes the
        // last one, so a notice that closes earlier or later than two seconds fails.
        t.clock->advance(2s - 1ms);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("List"), QStringLiteral("FormProduct"), QStringLiteral("SuccessDialog")}));
        QVERIFY(!result.isValid());
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("List")});
        QCOMPARE(result, QVariant(true));
    }

    // A screen opened while the notice shows (a push message's, the user's) stays: the form
    // that saved is the one that closes.
    void noticeClosesTheFormNotWhatOpenedSince()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/create"), 200, QJsonObject{{QStringLiteral("id"), 99}});
        FormProduct *form = openForm(t);
        fill(form);
        QVariant result;
        QObject::connect(t.nav().top(), &Route::closed, [&result](const QVariant &r) { result = r; });
        form->save();
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(t.routes().last(), QStringLiteral("SuccessDialog"));
        t.clock->advance(1s);
        // Halfway through the notice's two seconds a second "List" goes on top of it. When the
        // time is up, the notice and the form must both leave from underneath; closing whatever is
        // on top would remove this new screen instead.
        t.nav().pushNamed(QStringLiteral("List"));
        t.clock->advance(1s);
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("List"), QStringLiteral("List")}));
        QCOMPARE(result, QVariant(true));
    }

    void updateBodyUntouched()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/update"), 200, QJsonObject{});
        // The record's prices are plain digits, "1500" and "15000". The form groups them for
        // display and must strip the commas again on save, so an untouched product goes back with
        // the values it came with.
        FormProduct *form = openForm(t, {{QStringLiteral("product"), record()}});
        QVERIFY(form->editing());
        QCOMPARE(form->buyPrice(), QStringLiteral("1,500"));
        QCOMPARE(form->salePrice(), QStringLiteral("15,000"));
        QCOMPARE(form->quantity(), QStringLiteral("24"));
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/update")), 1);
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/update")).at(0).body,
                 QStringLiteral(R"({"id":12,"user_id":7,"product_name":"ນ້ຳດື່ມ","product_code":"W-01","product_quantity":"24",)"
                                R"("buy_price":"1500","sale_price":"15000","product_unit":"ແກັດ","product_photo":"QUJD","product_status":1})")
                     .toUtf8());
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, QStringLiteral("ແກ້ໄຂສີນຄ້າສຳເລັດແລ້ວ"));
        t.clock->advance(2s);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("List")});
    }

    // A refused save shows the error, no notice, and leaves the form open to try again.
    void failedSaveKeepsTheForm()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/update"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        FormProduct *form = openForm(t, {{QStringLiteral("product"), record()}});
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/update")), 1);
        // The count above only shows that the request arrived; the error dialog needs the answer,
        // which this waits for.
        QVERIFY(TestApp::waitForServer());
        QCOMPARE(t.nav().top()->name(), QStringLiteral("ErrorDialog"));
        // Lets the pending timers run out, which closes the error dialog. The form must not be
        // taken down with it.
        t.runAll();
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("List"), QStringLiteral("FormProduct")}));
        // Were this still set, the next save() would be ignored, as
        // secondSaveWhileWaitingSendsNothing() shows.
        QVERIFY(!form->saving());
    }

    void updateWithoutPhotoSendsNull()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/update"), 200, QJsonObject{});
        QJsonObject product = record();
        product.insert(QStringLiteral("product_photo"), QJsonValue::Null);
        FormProduct *form = openForm(t, {{QStringLiteral("product"), product}});
        form->setBuyPrice(QStringLiteral("2,0000"));
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/update")), 1);
        const QJsonObject sent = t.server.requestsTo(QStringLiteral("/product/update")).at(0).json().toObject();
        QCOMPARE(sent.value(QStringLiteral("buy_price")), QJsonValue(QStringLiteral("20000")));
        // A missing key would read as undefined, for which isNull() is false, so this proves that
        // the key is sent and holds null.
        QVERIFY(sent.value(QStringLiteral("product_photo")).isNull());
        QCOMPARE(sent.value(QStringLiteral("product_status")), QJsonValue(1));
    }

    void pricesThatAreNotNumbers()
    {
        TestApp t;
        t.signIn();
        QJsonObject product = record();
        // Text without a number in it leaves the price field empty, so the save further down is
        // stopped by the same check as for a field never filled in.
        product.insert(QStringLiteral("buy_price"), QStringLiteral("ບໍ່ຮູ້"));
        product.insert(QStringLiteral("sale_price"), 2500.75); // a number where text belongs
        product.insert(QStringLiteral("product_quantity"), QJsonValue::Null);
        FormProduct *form = openForm(t, {{QStringLiteral("product"), product}});
        QCOMPARE(form->buyPrice(), QString());
        // The fraction is cut off: rounding would give 2,501, and dropping only the point, as
        // typed letters are dropped, would give 250,075.
        QCOMPARE(form->salePrice(), QStringLiteral("2,500"));
        QCOMPARE(form->quantity(), QString());
        form->save(); // the empty fields fail, nothing is sent
        QCOMPARE(form->buyPriceError(), QStringLiteral("ກະລຸນາປ້ອນລາຄາຊື້"));
        QCOMPARE(form->quantityError(), QStringLiteral("ກະລຸນາປ້ອນຈຳນວນ"));
        // Gives anything still scheduled the chance to run, so that the zero below does not merely
        // mean the request had not left yet.
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/update")), 0);
    }

    void inputRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("thousands") << "15000" << "15,000" << "15000";
        // This is what the field holds when a 0 is typed after "1,500": the old comma is now in
        // the wrong place and has to move.
        QTest::newRow("regrouped") << "1,5000" << "15,000" << "15000";
        QTest::newRow("millions") << "1234567" << "1,234,567" << "1234567";
        QTest::newRow("letters dropped") << "12a3" << "123" << "123";
        QTest::newRow("minus dropped") << "-50" << "50" << "50";
        // A price is treated as a number and loses its leading zeros, while a quantity stays the
        // digits as typed.
        QTest::newRow("leading zeros") << "0050" << "50" << "0050";
        // Stripping leading zeros must not empty the field when zero is the whole value.
        QTest::newRow("zero") << "0" << "0" << "0";
        QTest::newRow("nothing") << "" << "" << "";
    }

    void inputRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        TestApp t;
        t.signIn();
        FormProduct *form = openForm(t);
        form->setBuyPrice(typed);
        form->setSalePrice(typed);
        form->setQuantity(typed);
        QCOMPARE(form->buyPrice(), price);
        QCOMPARE(form->salePrice(), price);
        QCOMPARE(form->quantity(), quantity);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("empty");
        QTest::addColumn<QString>("message");
        // The first column is the name of a form property; validation() adds "Error" to it to find
        // the message, so "buyPrice" is checked through "buyPriceError".
        QTest::newRow("name") << "name" << "ກະລຸນາປ້ອນຊື້ສີນຄ້າ";
        QTest::newRow("code") << "code" << "ກະລຸນາປ້ອນລະຫັດສີນຄ້າ";
        QTest::newRow("buy price") << "buyPrice" << "ກະລຸນາປ້ອນລາຄາຊື້";
        QTest::newRow("sale price") << "salePrice" << "ກະລຸນາປ້ອນລາຄາຂາຍ";
        QTest::newRow("quantity") << "quantity" << "ກະລຸນາປ້ອນຈຳນວນ";
        QTest::newRow("unit") << "unit" << "ກະລຸນາປ້ອນຫົວໜ່ວຍ";
    }

    void validation()
    {
        QFETCH(QString, empty);
        QFETCH(QString, message);
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/create"), 200, QJsonObject{});
        FormProduct *form = openForm(t);
        fill(form);
        QVERIFY(form->nameError().isEmpty()); // messages appear only after a save attempt
        // Works by name: for an undeclared property Qt would quietly create a dynamic one and
        // leave the field filled, and the message expected below would then be missing.
        form->setProperty(empty.toUtf8(), QString());
        QCOMPARE(form->property((empty + QStringLiteral("Error")).toUtf8()).toString(), QString());
        form->save();
        QCOMPARE(form->property((empty + QStringLiteral("Error")).toUtf8()).toString(), message);
        const QStringList all{QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("buyPrice"), QStringLiteral("salePrice"), QStringLiteral("quantity"), QStringLiteral("unit")};
        // The other five fields hold valid values and must stay without a message, so an error put
        // on the wrong field is caught too.
        for (const QString &field : all)
            if (field != empty)
                QCOMPARE(form->property((field + QStringLiteral("Error")).toUtf8()).toString(), QString());
        t.runAll();
        QCOMPARE(t.server.countTo(QStringLiteral("/product/create")), 0);
    }

    // The check for an empty field comes before trimming: three spaces count as filled in, and the
    // request then carries an empty name.
    void spacesPassAndAreTrimmed()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("POST", QStringLiteral("/product/create"), 200, QJsonObject{});
        FormProduct *form = openForm(t);
        fill(form);
        form->setName(QStringLiteral("   "));
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create")), 1);
        QCOMPARE(t.server.requestsTo(QStringLiteral("/product/create")).at(0).json().toObject().value(QStringLiteral("product_name")), QJsonValue(QString()));
    }

    void secondSaveWhileWaitingSendsNothing()
    {
        TestApp t;
        t.signIn();
        // The delay keeps the first request unanswered while save() is called again, and the 500
        // makes it fail, so the form stays open for the retry at the end.
        ScriptedAnswer slow = ScriptedAnswer::json(500, QJsonObject{});
        slow.delay = std::chrono::milliseconds(300);
        t.server.on("POST", QStringLiteral("/product/create"), slow);
        FormProduct *form = openForm(t);
        fill(form);
        form->save();
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create")), 1);
        QVERIFY(form->saving());
        // A failed save leaves the form open with its contents, ready to try again.
        QTRY_VERIFY(!form->saving());
        QVERIFY(t.nav().isDialogOpen()); // the error dialog, for two seconds
        t.clock->advance(2s);
        QVERIFY(!t.nav().isDialogOpen());
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("List"), QStringLiteral("FormProduct")}));
        QCOMPARE(form->buyPrice(), QStringLiteral("15,000"));
        // The third call, but only the second request: the count of 2 shows both that the call
        // made while waiting sent nothing and that a failure allows a new attempt.
        form->save();
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/product/create")), 2);
    }

    void unitFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        // Matches come in the order the server listed the units, and the letter may stand
        // anywhere: in "ແກັດ" the vowel sign is stored first, so a test of the beginning alone
        // would miss it.
        QTest::newRow("Lao letter") << "ກ" << QStringList{QStringLiteral("ກັບ"), QStringLiteral("ແກັດ"), QStringLiteral("ກິໂລ")};
        QTest::newRow("whole word") << "ແກັດ" << QStringList{QStringLiteral("ແກັດ")};
        QTest::newRow("case-sensitive") << "B" << QStringList{QStringLiteral("Box")};
        QTest::newRow("inside a word") << "ox" << QStringList{QStringLiteral("Box"), QStringLiteral("box")};
        QTest::newRow("no match") << "z" << QStringList{};
        QTest::newRow("empty shows none") << "" << QStringList{};
    }

    void unitFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        TestApp t;
        t.signIn();
        QJsonArray units;
        for (const char *unit : {"ກັບ", "ແກັດ", "ອັນ", "Box", "box", "ກິໂລ"})
            units.append(QJsonObject{{QStringLiteral("product_unit"), QString::fromUtf8(unit)}, {QStringLiteral("count"), 3}});
        // A seventh entry without a unit, which must be skipped: six units are expected below.
        units.append(QJsonObject{{QStringLiteral("product_unit"), QJsonValue::Null}});
        t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, units);
        FormProduct *form = openForm(t);
        QTRY_COMPARE(form->units().size(), 6);
        form->setUnit(typed);
        QCOMPARE(form->unitSuggestions(), expected);
        QCOMPARE(form->suggestionsShown(), !expected.isEmpty());
        if (!expected.isEmpty()) {
            // The picked text still matches itself, as the "whole word" row shows, so picking has
            // to hide the list explicitly and not rely on the filter finding nothing.
            form->pickUnit(expected.first());
            QCOMPARE(form->unit(), expected.first());
            QVERIFY(!form->suggestionsShown());
        }
    }

    void failedUnitLoadLeavesNoSuggestions()
    {
        TestApp t;
        t.signIn();
        // The connection is dropped without an answer. Only the suggestions are lost; a unit can
        // still be typed by hand.
        t.server.on("GET", QStringLiteral("/product/group_by_unit"), ScriptedAnswer::drop());
        FormProduct *form = openForm(t);
        t.runAll();
        form->setUnit(QStringLiteral("ກ"));
        QVERIFY(form->unitSuggestions().isEmpty());
        QCOMPARE(form->unit(), QStringLiteral("ກ"));
    }

    // Tab moves from each field to the next in the order they are laid out, Shift+Tab back;
    // what is typed goes into the field that has the keyboard.
    void tabThroughTheFields()
    {
        // Uses a real window, since moving the focus and typing need key events, which the setters
        // used elsewhere bypass.
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonArray());
        QVERIFY(w.open(QStringLiteral("FormProduct")));
        auto *form = w.top<FormProduct>();
        QVERIFY(form);
        QVERIFY(w.press(QStringLiteral("nameField")));
        // Listed in the order of the fields, as each entry goes to whichever field has the focus.
        // A wrong Tab order would put a text in another field and fail the comparison.
        const QStringList typed = {QStringLiteral("ກາເຟ"), QStringLiteral("C01"), QStringLiteral("8000"), QStringLiteral("15000"),
                                   QStringLiteral("20"), QStringLiteral("ແກ້ວ")};
        for (qsizetype i = 0; i < typed.size(); ++i) {
            // The press already put the focus in the first field, so Tab comes only before the
            // later ones.
            if (i > 0)
                keyAt(w.window, w.t.clock->now().count(), Qt::Key_Tab);
            w.type(typed.at(i));
        }
        QCOMPARE((QStringList{form->name(), form->code(), form->buyPrice(), form->salePrice(), form->quantity(), form->unit()}),
                 (QStringList{QStringLiteral("ກາເຟ"), QStringLiteral("C01"), QStringLiteral("8,000"), QStringLiteral("15,000"),
                              QStringLiteral("20"), QStringLiteral("ແກ້ວ")}));
        // From the unit, the last field, this returns to the quantity. The 5 is added after the 20
        // already there, giving "205", so coming back neither replaces the text nor puts the
        // cursor in front of it.
        keyAt(w.window, w.t.clock->now().count(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
        w.type(QStringLiteral("5"));
        QCOMPARE(form->quantity(), QStringLiteral("205"));
    }

    void backClosesWithoutResult()
    {
        TestApp t;
        t.signIn();
        FormProduct *form = openForm(t);
        // Starts as a valid value, so the final check fails if closed is never emitted; only a
        // close that delivers an empty result clears it.
        QVariant result = QStringLiteral("unset");
        QObject::connect(t.nav().top(), &Route::closed, [&result](const QVariant &r) { result = r; });
        form->back();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("List")});
        QVERIFY(!result.isValid());
    }
};

// Unlike a guiless main, this creates the GUI application that the window in tabThroughTheFields()
// needs.
QTEST_MAIN(TestFormProduct)
#include "tst_form_product.moc"
