// Asking before work is lost, pressed in the real window: leaving the counter with goods in the
// cart, signing out, and going back from a product or shipment form or the sign-up screen with
// changes. Each question is answered both ways (and dismissed); where nothing would be lost,
// nothing is asked.
#include "shop_window.h"

#include "kit/dialogs.h"
#include "product/cart.h"
#include "product/form_product.h"
#include "product/pos.h"
#include "profile/signup.h"
#include "records/route_args.h"
#include "tracking/form_tracking.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QtTest>

namespace {

// The one product in the shop. counterWithCoffee() presses the tile by this product_name, so the
// two texts have to stay the same. The id is a JSON number, while quantity and prices are sent as
// strings, and the photo is an explicit null.
QJsonObject coffee()
{
    return QJsonObject{{QStringLiteral("id"), 4},
                       {QStringLiteral("product_name"), QStringLiteral("ກາເຟ")},
                       {QStringLiteral("product_code"), QStringLiteral("C04")},
                       {QStringLiteral("product_quantity"), QStringLiteral("5")},
                       {QStringLiteral("product_unit"), QStringLiteral("ແກ້ວ")},
                       {QStringLiteral("buy_price"), QStringLiteral("8000")},
                       {QStringLiteral("sale_price"), QStringLiteral("15000")},
                       {QStringLiteral("product_photo"), QJsonValue::Null}};
}

// What every screen these cases reach reads when it opens.
void scriptServer(TestApp &t)
{
    // The list holds exactly one product because counterWithCoffee() waits for count() == 1; a
    // second product here would make that wait run out.
    t.server.onJson("GET", QStringLiteral("/product/list"), 200, QJsonArray{coffee()});
    t.server.onJson("GET", QStringLiteral("/product/list-order"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/product/group_by_unit"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/tracking/address"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/product/report-sale"), 200, QJsonArray());
}

// The counter with a coffee in its cart, tapped on its tile.
bool counterWithCoffee(ShopWindow &w, bool forOrder = false)
{
    // The counter for an order is pushed over the order list, so that its appBarLeading button
    // leads back there. On the plain counter the same button opens the side menu, which the
    // sign-out case relies on.
    if (forOrder && !w.open(QStringLiteral("ListOrder")))
        return false;
    // The explicit std::optional<QString> gives both branches of the inner conditional one type; a
    // bare QString and std::nullopt would not compile together.
    const QVariantMap args = RouteArgs::Pos{forOrder, forOrder ? std::optional<QString>(QStringLiteral("OD-0001")) : std::nullopt}.toArgs();
    if (forOrder ? !(w.t.nav().pushNamed(QStringLiteral("Pos"), args) && w.waitForTop(QStringLiteral("Pos"))) : !w.open(QStringLiteral("Pos"), args))
        return false;
    auto *pos = w.topScreen<Pos>();
    // The order matters: the tile exists once the product list has been answered, so the press
    // waits for it, up to 5 s. The final cart count proves that the press reached the cart, so a
    // reach function that returns true really has goods to lose.
    return pos && QTest::qWaitFor([pos] { return pos->products()->count() == 1; }, 5000) && w.press(QStringLiteral("ກາເຟ"))
        && pos->cart()->count() == 1;
}

// A form opened over the product list, with `text` typed by hand into its field `field`.
bool formWithTyping(ShopWindow &w, const QString &route, const QVariantMap &args, const QString &field, const QString &text)
{
    // The form is pushed over ListProduct, not opened alone, so that going back has a screen to
    // land on; nothingToLose() expects that very screen.
    if (!w.open(QStringLiteral("ListProduct")) || !w.t.nav().pushNamed(route, args) || !w.waitForTop(route))
        return false;
    // An empty text leaves the form untouched, and `field` is then not looked at. nothingToLose()
    // opens its forms this way.
    if (!text.isEmpty()) {
        if (!w.press(field))
            return false;
        // type() is given no target: the press just before it is what puts the typing into
        // `field`.
        w.type(text);
    }
    return true;
}

// The sign-up screen reached from sign-in, with `phone` typed by hand into its phone field.
bool signupWithTyping(ShopWindow &w, const QString &phone)
{
    // Sign-up is reached through the link on the sign-in screen, so Login stays beneath it and is
    // where going back ends.
    if (!w.open(QStringLiteral("Login")) || !w.press(QStringLiteral("ກົດລົງທະບຽນ")) || !w.waitForTop(QStringLiteral("Signup")))
        return false;
    // As in formWithTyping(), an empty text means that the field is not even pressed.
    if (!phone.isEmpty()) {
        if (!w.press(QStringLiteral("signupPhone")))
            return false;
        w.type(phone);
    }
    return true;
}

QVariantMap shipmentArgs()
{
    // The form opens with product, price and "PM-1" already given. These do not count as changes:
    // nothingToLose() passes the same arguments and expects no question.
    return RouteArgs::FormTracking{std::nullopt, QStringLiteral("ກາເຟ"), QStringLiteral("15000"), QStringLiteral("PM-1")}.toArgs();
}

QString questionText(ShopWindow &w)
{
    // Gives an empty string when the top route carries no DialogContent, so answered() first waits
    // until the question is on top.
    auto *spec = w.top<DialogContent>();
    return spec ? spec->text : QString();
}

// One way of leaving together with the question it must raise. `reach` does everything from
// opening the window's first screen to pressing the way out, and returns false as soon as one step
// fails. An empty `lost` means that the dialog must ask without naming a loss.
struct LeaveCase
{
    QString name;
    std::function<bool(ShopWindow &)> reach; // the owner's way out, pressed
    QString question;                       // the dialog that asks
    QString lost;                           // what it says would be lost
};

// answered_data() and answered() each build this list and meet by index, so it has to come out in
// the same order every time. A new entry needs no other change for its three rows; a new kind of
// screen also needs its own checks in answered().
QList<LeaveCase> leaveCases()
{
    return {
        {QStringLiteral("counter with goods, to the orders"),
         [](ShopWindow &w) { return counterWithCoffee(w) && w.press(QStringLiteral("ສັ່ງຊື້")); }, QStringLiteral("LeaveDialog"),
         QStringLiteral("ໃນກະຕ່າຍັງມີສິນຄ້າ 1 ລາຍການ, ຈະຖືກລ້າງອອກ.")},
        {QStringLiteral("counter with goods, a report from the report menu"),
         [](ShopWindow &w) { return counterWithCoffee(w) && w.press(QStringLiteral("ລາຍງານ")) && w.press(QStringLiteral("ການຂາຍຜ່ານມາ")); },
         QStringLiteral("LeaveDialog"), QStringLiteral("ໃນກະຕ່າຍັງມີສິນຄ້າ 1 ລາຍການ, ຈະຖືກລ້າງອອກ.")},
        {QStringLiteral("counter for an order with goods, back"),
         [](ShopWindow &w) { return counterWithCoffee(w, true) && w.press(QStringLiteral("appBarLeading")); }, QStringLiteral("LeaveDialog"),
         QStringLiteral("ໃນກະຕ່າຍັງມີສິນຄ້າ 1 ລາຍການ, ຈະຖືກລ້າງອອກ.")},
        {QStringLiteral("sign-out from the side menu"),
         [](ShopWindow &w) {
             // The cart is empty here, so the question has no loss to name and `lost` is empty;
             // the next case signs out with a coffee in the cart and expects the extra line.
             return w.open(QStringLiteral("ListProduct")) && w.press(QStringLiteral("appBarLeading")) && w.press(QStringLiteral("ອອກຈາກລະບົບ"));
         },
         QStringLiteral("SignOutDialog"), QString()},
        {QStringLiteral("sign-out with goods in the cart"),
         [](ShopWindow &w) { return counterWithCoffee(w) && w.press(QStringLiteral("appBarLeading")) && w.press(QStringLiteral("ອອກຈາກລະບົບ")); },
         QStringLiteral("SignOutDialog"), QStringLiteral("ໃນກະຕ່າຍັງມີສິນຄ້າ 1 ລາຍການ, ຈະຖືກລ້າງອອກ.")},
        {QStringLiteral("product form with a name typed, back"),
         [](ShopWindow &w) {
             // The typed name is compared again in answered() after staying, so the two texts
             // belong together; the same holds for the shipment's client name and the sign-up
             // phone.
             return formWithTyping(w, QStringLiteral("FormProduct"), {}, QStringLiteral("nameField"), QStringLiteral("ກາເຟ"))
                 && w.press(QStringLiteral("appBarLeading"));
         },
         QStringLiteral("LeaveDialog"), QStringLiteral("ການແກ້ໄຂໃນຟອມນີ້ຍັງບໍ່ໄດ້ບັນທຶກ, ຈະເສຍໄປ.")},
        {QStringLiteral("shipment form with a customer typed, back"),
         [](ShopWindow &w) {
             return formWithTyping(w, QStringLiteral("FormTracking"), shipmentArgs(), QStringLiteral("clientNameField"), QStringLiteral("ແກ້ວ"))
                 && w.press(QStringLiteral("appBarLeading"));
         },
         QStringLiteral("LeaveDialog"), QStringLiteral("ການແກ້ໄຂໃນຟອມນີ້ຍັງບໍ່ໄດ້ບັນທຶກ, ຈະເສຍໄປ.")},
        {QStringLiteral("sign-up with a phone typed, back"),
         [](ShopWindow &w) { return signupWithTyping(w, QStringLiteral("020555")) && w.press(QStringLiteral("appBarLeading")); },
         QStringLiteral("LeaveDialog"), QStringLiteral("ການແກ້ໄຂໃນຟອມນີ້ຍັງບໍ່ໄດ້ບັນທຶກ, ຈະເສຍໄປ.")},
    };
}

} // namespace

class TestLeaveQuestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes three rows for each case, two ways of staying and one of leaving: the 8 cases give 24
    // rows.
    void answered_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("answer"); // what is pressed in the question
        QTest::addColumn<bool>("left");
        const QList<LeaveCase> cases = leaveCases();
        for (int i = 0; i < cases.size(); ++i) {
            // addRow() formats the name through a plain char pointer, so the UTF-8 bytes are kept
            // in a variable that outlives the three calls.
            const QByteArray name = cases.at(i).name.toUtf8();
            QTest::addRow("%s: stay", name.constData()) << i << QStringLiteral("ຍົກເລີກ") << false;
            // "<outside>" is no button: answered() recognises the text and taps beside the dialog.
            // Dismissing must count as staying.
            QTest::addRow("%s: tap outside", name.constData()) << i << QStringLiteral("<outside>") << false;
            QTest::addRow("%s: leave", name.constData()) << i << QStringLiteral("dialogButton1") << true;
        }
    }

    void answered()
    {
        QFETCH(int, index);
        QFETCH(QString, answer);
        QFETCH(bool, left);
        const LeaveCase c = leaveCases().at(index);
        ShopWindow w;
        QVERIFY(w.show());
        scriptServer(w.t);
        QVERIFY2(c.reach(w), "the way out was not there to press");
        QVERIFY2(w.waitForTop(c.question), qPrintable(QStringLiteral("on top: ") + w.topName()));
        const QString text = questionText(w);
        // A loss is told on the first line, with more text after a line break; without a loss the
        // text must be one line. With a coffee in the cart, the text starts with the sentence
        // about 1 item followed by a newline.
        QVERIFY2(c.lost.isEmpty() ? !text.contains(QLatin1Char('\n')) : text.startsWith(c.lost + QLatin1Char('\n')), qPrintable(text));
        // The stack without its last entry, the question itself. A stack ending in FormProduct,
        // LeaveDialog gives one ending in FormProduct, which is what staying must restore.
        const QStringList before = w.t.routes().mid(0, w.t.routes().size() - 1);
        if (answer == QLatin1String("<outside>"))
            w.tapOutside();
        else
            QVERIFY(w.press(answer));
        QVERIFY(TestApp::waitForServer());
        if (!left) {
            // Everything as it was, the typing and the cart included.
            QTRY_COMPARE(w.t.routes(), before);
            // topScreen<T>() gives null when the top screen is of another type, so of these blocks
            // just the one for the current case runs.
            if (auto *pos = w.topScreen<Pos>())
                QCOMPARE(pos->cart()->count(), 1);
            if (auto *form = w.topScreen<FormProduct>())
                QCOMPARE(form->name(), QStringLiteral("ກາເຟ"));
            if (auto *form = w.topScreen<FormTracking>())
                QCOMPARE(form->clientName(), QStringLiteral("ແກ້ວ"));
            if (auto *signup = w.topScreen<Signup>())
                QCOMPARE(signup->property("phone").toString(), QStringLiteral("020555"));
            else // sign-in, under the sign-up screen, has already signed out
                QVERIFY(w.t.prefs().contains(QStringLiteral("user")));
            return;
        }
        // Both halves are needed: while the question is still open the stack already differs from
        // `before`, so the difference alone would pass too early.
        QTRY_VERIFY(w.t.routes() != before && !w.t.routes().contains(c.question));
        if (c.question == QLatin1String("SignOutDialog")) {
            // Signing out must replace the whole stack, not just close the screen on top, and must
            // drop the stored token.
            QTRY_COMPARE(w.t.routes(), QStringList{QStringLiteral("Login")});
            QVERIFY(!w.t.prefs().contains(QStringLiteral("apiKey")));
        } else {
            // One set of checks serves all the leave cases: whichever screen was left, none of
            // these may remain anywhere in the stack.
            QVERIFY(!w.t.routes().contains(QStringLiteral("Pos")));
            QVERIFY(!w.t.routes().contains(QStringLiteral("FormProduct")));
            QVERIFY(!w.t.routes().contains(QStringLiteral("FormTracking")));
            QVERIFY(!w.t.routes().contains(QStringLiteral("Signup")));
        }
    }

    void nothingToLose_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("to"); // the top screen at once afterwards
        // Each row names the screen to open, what to press there and the screen that must then be
        // on top.
        QTest::newRow("empty counter, to the orders") << QStringLiteral("Pos") << QStringLiteral("ສັ່ງຊື້") << QStringLiteral("ListOrder");
        QTest::newRow("product form untouched, back") << QStringLiteral("FormProduct") << QStringLiteral("appBarLeading") << QStringLiteral("ListProduct");
        QTest::newRow("shipment form untouched, back") << QStringLiteral("FormTracking") << QStringLiteral("appBarLeading") << QStringLiteral("ListProduct");
        QTest::newRow("sign-up untouched, back") << QStringLiteral("Signup") << QStringLiteral("appBarLeading") << QStringLiteral("Login");
    }

    void nothingToLose()
    {
        QFETCH(QString, from);
        QFETCH(QString, press);
        QFETCH(QString, to);
        ShopWindow w;
        QVERIFY(w.show());
        scriptServer(w.t);
        // The counter is opened directly; the forms and sign-up go through their helpers with
        // empty text, so they have a screen beneath them but no changes.
        if (from == QLatin1String("Pos"))
            QVERIFY(w.open(from));
        else if (from == QLatin1String("Signup"))
            QVERIFY(signupWithTyping(w, QString()));
        else
            QVERIFY(formWithTyping(w, from, from == QLatin1String("FormTracking") ? shipmentArgs() : QVariantMap(), QString(), QString()));
        QVERIFY(w.press(press));
        // Compared without waiting: with nothing to lose, the new screen has to be there as soon
        // as the press returns.
        QCOMPARE(w.t.nav().topScreen()->name(), to);
        QVERIFY(!w.t.routes().contains(QStringLiteral("LeaveDialog")));
    }
};

QTEST_MAIN(TestLeaveQuestions)
#include "tst_leave_questions.moc"
