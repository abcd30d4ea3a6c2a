// Sign-in and sign-up against the fake server.
#include "shop_window.h"
#include "test_app.h"

#include "kit/dialogs.h"
#include "kit/field_errors.h"
#include "kit/first_frame.h"
#include "profile/login.h"
#include "profile/signup.h"

#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QQuickItem>
#include <QtTest>

namespace {

// Gives the screen on top of the stack as an S, or null when the stack is empty or the top screen
// is of another type. Tests that use the result without checking it therefore rely on the
// navigation just before having put that very screen on top.
template<typename S>
S *topScreen(TestApp &t)
{
    return t.nav().top() ? qobject_cast<S *>(t.nav().top()->screen()) : nullptr;
}

// The answer to a successful sign-in. signIn() later looks for this token and this user in the
// preferences, and searches the written files for the token text, so the values here and there
// must stay the same.
QJsonObject loginAnswer()
{
    return QJsonObject{{QStringLiteral("access_token"), QStringLiteral("TOKEN-XYZ")}, {QStringLiteral("user"), TestApp::defaultUser()}};
}

} // namespace

using namespace std::chrono_literals;

// Tests that need the program build their own TestApp or ShopWindow, so stored preferences, routes
// and recorded requests do not pass from one to the next. Those with TestApp mostly call the
// screens' methods directly, while those with ShopWindow go through real items, presses and keys.
// Qt Test runs the private slots, and a slot ending in _data supplies the rows for the slot of the
// same name without the ending.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no first frame being held, the sign-out is complete by the time replaceAllWith returns,
    // so the preferences are checked straight away without running the event loop.
    void openingSignsOut()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        QVERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
        QVERIFY(!t.prefs().contains(QStringLiteral("user")));
    }

    void remembered_data()
    {
        QTest::addColumn<QString>("remember");
        QTest::addColumn<bool>("filled");
        QTest::newRow("remembered") << QStringLiteral("true") << true;
        QTest::newRow("not remembered") << QStringLiteral("false") << false;
    }

    void remembered()
    {
        QFETCH(QString, remember);
        QFETCH(bool, filled);
        TestApp t;
        // The flag is stored as the text "true" or "false", not as a bool, and it has to be in
        // place before the screen opens, because the fields are read right after that.
        t.prefs().setString(QStringLiteral("remember"), remember);
        // Only the remembered row stores an e-mail and password. The other row opens with nothing
        // but the flag, and expects empty fields and an unticked box.
        if (filled) {
            t.prefs().setString(QStringLiteral("email"), QStringLiteral("020555"));
            t.prefs().setString(QStringLiteral("password"), QStringLiteral("secret1"));
        }
        t.nav().replaceAllWith(QStringLiteral("Login"));
        auto *login = topScreen<Login>(t);
        QCOMPARE(login->email(), filled ? QStringLiteral("020555") : QString());
        QCOMPARE(login->password(), filled ? QStringLiteral("secret1") : QString());
        QCOMPARE(login->rememberChecked(), filled);
    }

    // The program's first frame does not wait for the secret service: the sign-in screen is
    // drawn with the saved token still there, and right after that frame the token and the
    // signed-in user go and the remembered sign-in is filled in, as when nothing waits.
    void signsOutAfterTheFirstFrame()
    {
        // Declared before the app, so it is destroyed after it and outlives whatever the app made
        // with it.
        QQmlEngine engine;
        TestApp t;
        t.signIn();
        t.prefs().setString(QStringLiteral("remember"), QStringLiteral("true"));
        t.prefs().setString(QStringLiteral("email"), QStringLiteral("020555"));
        t.prefs().setString(QStringLiteral("password"), QStringLiteral("secret1"));
        QQuickWindow *window = t.app->createWindow(engine, false);
        QVERIFY(window);
        window->resize(480, 800);
        // The hold has to start before the sign-in screen opens. Without it the token would go
        // during the navigation, as in openingSignsOut(), and the check that it is still there
        // would fail.
        t.app->context().firstFrame->holdUntilDrawn(window);
        int frames = 0;
        bool tokenAtFirstFrame = false;
        // The direct connection runs this at the moment of the swap, in whichever thread emits the
        // signal. A queued call could arrive after the sign-out and see the token already gone.
        connect(window, &QQuickWindow::frameSwapped, window, [&] {
            // Only the first swap records the token; later frames just raise the count, since by
            // then the token may rightly be gone.
            if (frames++ == 0)
                tokenAtFirstFrame = t.prefs().contains(QStringLiteral("apiKey"));
        }, Qt::DirectConnection);
        t.nav().replaceAllWith(QStringLiteral("Login"));
        auto *login = topScreen<Login>(t);
        QVERIFY(login);
        // The screen exists already, but the window has not been shown, so no frame has been drawn
        // and the sign-out is still waiting.
        QVERIFY(t.prefs().contains(QStringLiteral("apiKey")));
        window->show();
        QTRY_VERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
        // The token is gone by now, so a count above zero, together with tokenAtFirstFrame, shows
        // that a frame came first and the removal after it.
        QVERIFY(frames > 0);
        QVERIFY(tokenAtFirstFrame);
        QVERIFY(!t.prefs().contains(QStringLiteral("user")));
        QCOMPARE(login->email(), QStringLiteral("020555"));
        QCOMPARE(login->password(), QStringLiteral("secret1"));
        QVERIFY(!t.app->context().firstFrame->held());
    }

    void untickForgetsAtOnce()
    {
        TestApp t;
        t.prefs().setString(QStringLiteral("remember"), QStringLiteral("true"));
        t.prefs().setString(QStringLiteral("email"), QStringLiteral("a@b.la"));
        t.prefs().setString(QStringLiteral("password"), QStringLiteral("secret1"));
        t.nav().replaceAllWith(QStringLiteral("Login"));
        // Unticking alone rewrites the preferences: the flag becomes "false" and the saved e-mail
        // and password are removed, with no submit and no request to the server.
        topScreen<Login>(t)->setRememberChecked(false);
        QCOMPARE(t.prefs().string(QStringLiteral("remember")), QStringLiteral("false"));
        QVERIFY(!t.prefs().contains(QStringLiteral("email")));
        QVERIFY(!t.prefs().contains(QStringLiteral("password")));
        QCOMPARE(t.server.requests().size(), 0);
    }

    void emptyFieldsSendNothing()
    {
        TestApp t;
        t.useServer();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        auto *login = topScreen<Login>(t);
        // A refused submit returns false and sets the messages of both empty fields in one go,
        // rather than stopping at the first.
        QVERIFY(!login->submit());
        QCOMPARE(login->emailError(), QStringLiteral("ກະລຸນາປ້ອນອີເມວ ຫຼື ເບີໂທ"));
        QCOMPARE(login->passwordError(), QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ"));
        t.runAll();
        QCOMPARE(t.server.requests().size(), 0);
    }

    void signIn()
    {
        TestApp t;
        t.useServer();
        t.server.onJson("POST", QStringLiteral("/user/login"), 200, loginAnswer());
        t.nav().replaceAllWith(QStringLiteral("Login"));
        auto *login = topScreen<Login>(t);
        login->setEmail(QStringLiteral("shop@example.la"));
        login->setPassword(QStringLiteral("PASSWORD-123"));
        login->setRememberChecked(true);
        QVERIFY(login->submit());

        // The answer comes back through the event loop, so the notice is waited for. The delay
        // after it runs on the test's own clock, which moves only when advanced.
        QTRY_VERIFY(t.routes().contains(QStringLiteral("SuccessDialog")));
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, QStringLiteral("ສຳເລັດການລົງທະບຽນ"));
        // Home replaces everything a second after the notice.
        t.clock->advance(1s - 1ms);
        // At 999 ms the notice still stands over the sign-in screen; the next millisecond
        // completes the second and leaves Home alone on the stack.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Login"), QStringLiteral("SuccessDialog")}));
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Home")});

        const auto requests = t.server.requestsTo(QStringLiteral("/user/login"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.at(0).method, QByteArray("POST"));
        // The whole body is compared, so an extra field in the request would fail here as well as
        // a missing one.
        QCOMPARE(requests.at(0).json().toObject(),
                 (QJsonObject{{QStringLiteral("email"), QStringLiteral("shop@example.la")}, {QStringLiteral("password"), QStringLiteral("PASSWORD-123")}}));
        QCOMPARE(t.prefs().string(QStringLiteral("apiKey")), QStringLiteral("TOKEN-XYZ"));
        // The user is stored as JSON text. It is parsed before comparing, so key order and spacing
        // do not matter.
        QCOMPARE(QJsonDocument::fromJson(t.prefs().string(QStringLiteral("user")).toUtf8()).object(), TestApp::defaultUser());

        // Remembered, but nothing secret stands in the clear in what the program wrote.
        QCOMPARE(t.prefs().string(QStringLiteral("password")), QStringLiteral("PASSWORD-123"));
        const QByteArray disk = t.writtenFiles();
        // Finding the e-mail shows that the preferences really reached the files. Without it the
        // three checks below would also pass on empty output.
        QVERIFY(disk.contains("shop@example.la"));
        QVERIFY(!disk.contains("PASSWORD-123"));
        QVERIFY(!disk.contains("TOKEN-XYZ"));
        QVERIFY(!disk.contains("refresh-1"));
    }

    // From the keyboard alone: the e-mail, Tab to the password, Enter signs in; Shift+Tab goes
    // back to the e-mail.
    void signInFromTheKeyboard()
    {
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("POST", QStringLiteral("/user/login"), 200, loginAnswer());
        QVERIFY(w.open(QStringLiteral("Login")));
        auto *login = w.top<Login>();
        // Pressing the field gives it the focus; the typing that follows goes to whichever item
        // has it.
        QVERIFY(w.press(QStringLiteral("loginEmail")));
        w.type(QStringLiteral("shop@example.la"));
        keyAt(w.window, w.t.clock->now().count(), Qt::Key_Tab);
        w.type(QStringLiteral("PASSWORD-123"));
        QCOMPARE(login->email(), QStringLiteral("shop@example.la"));
        QCOMPARE(login->password(), QStringLiteral("PASSWORD-123"));
        keyAt(w.window, w.t.clock->now().count(), Qt::Key_Backtab, {}, Qt::ShiftModifier);
        w.type(QStringLiteral("x"));
        QCOMPARE(login->email(), QStringLiteral("shop@example.la") + QStringLiteral("x"));
        // The focus is in the e-mail field at this point, so Enter signs in from there and not
        // only from the password.
        keyAt(w.window, w.t.clock->now().count(), Qt::Key_Return, QStringLiteral("\r"));
        QTRY_COMPARE(w.t.server.requestsTo(QStringLiteral("/user/login")).size(), 1);
        QCOMPARE(w.t.server.requestsTo(QStringLiteral("/user/login")).at(0).json().toObject().value(QStringLiteral("email")).toString(),
                 QStringLiteral("shop@example.lax"));
    }

    // The logo is drawn from the picture store, decoded once by its format, so the sign-in
    // screen loads none of the image format plug-ins a picture shown by its address would.
    void logoFromTheStore()
    {
        ShopWindow w;
        QVERIFY(w.show());
        QVERIFY(w.open(QStringLiteral("Login")));
        QQuickItem *logo = findItem(w.window->contentItem(), QStringLiteral("loginLogo"));
        QVERIFY(logo);
        // Only the start of the address is fixed by the test. On failure the full address is
        // printed.
        QVERIFY2(logo->property("source").toUrl().toString().startsWith(QStringLiteral("image://store/packaged-")),
                 qPrintable(logo->property("source").toUrl().toString()));
        // The picture may still be loading when the screen opens, so its status is waited for
        // before the size is read.
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready
        QCOMPARE(logo->property("sourceSize").toSize(), QSize(200, 200));
    }

    void signInRefused()
    {
        TestApp t;
        t.useServer();
        t.server.onJson("POST", QStringLiteral("/user/login"), 400, QJsonObject{{QStringLiteral("detail"), QStringLiteral("ລະຫັດຜ່ານບໍ່ຖືກ")}});
        t.nav().replaceAllWith(QStringLiteral("Login"));
        auto *login = topScreen<Login>(t);
        login->setEmail(QStringLiteral("020555"));
        login->setPassword(QStringLiteral("wrong"));
        QVERIFY(login->submit());
        QTRY_COMPARE(t.routes(), (QStringList{QStringLiteral("Login"), QStringLiteral("ErrorDialog")}));
        // The dialog shows the server's "detail" text with an exclamation mark and a space added,
        // so the trailing space belongs to the expected value.
        QCOMPARE(qobject_cast<DialogContent *>(t.nav().top()->screen())->text, QStringLiteral("ລະຫັດຜ່ານບໍ່ຖືກ! "));
        // The sign-in screen stays beneath the error with what was typed, so the user can correct
        // it and try again.
        QCOMPARE(login->email(), QStringLiteral("020555"));
        QVERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
    }

    // An empty message means the password is accepted. The rows sit on both sides of the limit, 5
    // characters refused and 6 accepted, and an empty password gets a message of its own instead
    // of the one about length.
    void signupPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ");
        QTest::newRow("5 characters") << QStringLiteral("12345") << QStringLiteral("ລະຫັດຜ່ານຕ້ອງມີຢ່າງໜ້ອຍ 6 ຕົວອັກສອນ");
        QTest::newRow("6 characters") << QStringLiteral("123456") << QString();
        // Lao letters count one each: these six are 6 QChars, though 18 bytes in UTF-8.
        QTest::newRow("6 Lao characters") << QStringLiteral("ກຂຄງຈສ") << QString();
    }

    void signupPassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, message);
        QCOMPARE(Signup::passwordMessage(password), message);
    }

    void phoneRule_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("passes");
        QTest::newRow("digits") << QStringLiteral("02055512345") << true;
        QTest::newRow("spaces") << QStringLiteral("020 5551 2345") << true;
        QTest::newRow("leading plus") << QStringLiteral("+856 20 5551 2345") << true;
        // The plus has to be the first character other than a space, not the first of the whole
        // text; after a digit, as in "020+555", it is refused.
        QTest::newRow("plus after a space") << QStringLiteral(" +856") << true;
        // An empty phone is no problem to this rule. The sign-up form reports a missing number
        // itself, with a different message, as signup() checks.
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("a letter") << QStringLiteral("0205a") << false;
        QTest::newRow("a dash") << QStringLiteral("020-555") << false;
        QTest::newRow("plus inside") << QStringLiteral("020+555") << false;
        // These are digits in Unicode, so a test such as QChar::isDigit would let them through;
        // the rule takes only 0 to 9.
        QTest::newRow("Lao digits") << QStringLiteral("໐໒໐") << false;
    }
    void phoneRule()
    {
        QFETCH(QString, phone);
        QFETCH(bool, passes);
        QCOMPARE(FieldErrors::phoneProblem(phone).isEmpty(), passes);
    }

    // The phone field says what is wrong as soon as a letter is typed, before any save, and the
    // form cannot be sent until it is put right.
    void signupPhoneSaidAsTyped()
    {
        ShopWindow w;
        QVERIFY(w.show());
        QVERIFY(w.open(QStringLiteral("Signup")));
        auto *signup = w.top<Signup>();
        QVERIFY(w.press(QStringLiteral("signupPhone")));
        w.type(QStringLiteral("020a"));
        // The wrong letter stays in the field and is reported, not filtered out while typing.
        QCOMPARE(signup->property("phone").toString(), QStringLiteral("020a"));
        QCOMPARE(signup->phoneError(), QStringLiteral("ເບີໂທໃສ່ໄດ້ສະເພາະຕົວເລກ"));
        // The form's own error is set at once, but the item on the screen is given time to follow
        // it.
        QTRY_COMPARE(findItem(w.window->contentItem(), QStringLiteral("signupPhone"))->property("error").toString(),
                     QStringLiteral("ເບີໂທໃສ່ໄດ້ສະເພາະຕົວເລກ"));
        // With the other fields validly filled in, the phone is the only thing left that can make
        // submit refuse.
        signup->setProperty("name", QStringLiteral("ຮ້ານ"));
        signup->setProperty("email", QStringLiteral("a@b.la"));
        signup->setProperty("password", QStringLiteral("123456"));
        QVERIFY(!signup->submit());
        w.t.clock->advance(150ms);
        // Removing the letter leaves "020", and the message clears with that key press, without
        // another submit.
        keyAt(w.window, w.t.clock->now().count(), Qt::Key_Backspace);
        QCOMPARE(signup->property("phone").toString(), QStringLiteral("020"));
        QCOMPARE(signup->phoneError(), QString());
    }

    void signup()
    {
        TestApp t;
        t.useServer();
        t.server.onJson("POST", QStringLiteral("/user/signup"), 200, QJsonObject{{QStringLiteral("status"), true}});
        t.nav().replaceAllWith(QStringLiteral("Login"));
        topScreen<Login>(t)->openSignup();
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Login"), QStringLiteral("Signup")}));
        auto *signup = topScreen<Signup>(t);
        // The first submit goes out with the fields empty, and the name, phone and e-mail messages
        // are all set by that one call.
        QVERIFY(!signup->submit());
        QCOMPARE(signup->nameError(), QStringLiteral("ກະລຸນາປ້ອນຊື້ຮ້ານ"));
        QCOMPARE(signup->phoneError(), QStringLiteral("ກະລຸນາປ້ອນເບີໂທ"));
        QCOMPARE(signup->emailError(), QStringLiteral("ກະລຸນາປ້ອນອີເມວ"));
        signup->setProperty("name", QStringLiteral("ຮ້ານໃໝ່"));
        signup->setProperty("phone", QStringLiteral("02099998888"));
        signup->setProperty("email", QStringLiteral("new@shop.la"));
        signup->setProperty("password", QStringLiteral("abcdef"));
        // The same screen accepts the form once it is filled in, so the earlier refusal leaves
        // nothing behind that blocks it.
        QVERIFY(signup->submit());
        QTRY_VERIFY(t.routes().contains(QStringLiteral("SuccessDialog")));
        // The new sign-in screen replaces everything two seconds after the notice.
        t.clock->advance(2s - 1ms);
        // At 1999 ms all three screens are still there; the last millisecond replaces them with a
        // single Login.
        QCOMPARE(t.routes(), (QStringList{QStringLiteral("Login"), QStringLiteral("Signup"), QStringLiteral("SuccessDialog")}));
        t.clock->advance(1ms);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});

        // value(0) gives an empty request when none was recorded, so the comparison fails with a
        // message where at(0) would stop the program.
        QCOMPARE(t.server.requestsTo(QStringLiteral("/user/signup")).value(0).json().toObject(),
                 (QJsonObject{{QStringLiteral("name"), QStringLiteral("ຮ້ານໃໝ່")},
                              {QStringLiteral("phone"), QStringLiteral("02099998888")},
                              {QStringLiteral("email"), QStringLiteral("new@shop.la")},
                              {QStringLiteral("password"), QStringLiteral("abcdef")}}));
        // The new sign-in screen holds the phone, not the e-mail, and the box is ticked.
        auto *login = topScreen<Login>(t);
        // The screen is looked up again because the Login opened at the start was replaced along
        // with Signup. The phone appears in the field named email, since signing in takes either
        // one.
        QCOMPARE(login->email(), QStringLiteral("02099998888"));
        QCOMPARE(login->password(), QStringLiteral("abcdef"));
        QVERIFY(login->rememberChecked());
    }
};

// Creates the application object that the windows and the event loop need, then runs the slots.
// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
