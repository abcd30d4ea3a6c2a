// The carrier account form: checks on press, the body sent, and a password kept nowhere.
#include "test_app.h"

#include "core/console.h"
#include "logistics/form_logistics.h"

#include <QPointer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Signs in, then pushes the form with its carrier as the route's argument. It looks at top() and
// not topScreen(), since the form opens as a dialog and a dialog is no screen of the stack. Null
// means that no form opened.
FormLogistics *openForm(TestApp &t, const QString &carrier = QStringLiteral("ອະນຸສິດ"))
{
    t.signIn();
    t.nav().pushNamed(QStringLiteral("FormLogistics"), FormLogistics::Args{carrier}.toArgs());
    return t.nav().top() ? qobject_cast<FormLogistics *>(t.nav().top()->screen()) : nullptr;
}

// Console lines of one test.
struct ConsoleLines
{
    QStringList lines;
    // The sink keeps this object's address, so the object must stay where it was built: a copy
    // would collect nothing.
    ConsoleLines()
    {
        setConsoleSink([this](const QString &line) { lines << line; });
    }
    // Removes the sink before the lines it writes to are gone.
    ~ConsoleLines() { setConsoleSink({}); }
    // The lines are joined with line breaks, so a text is found anywhere within a line but not
    // when it is split over two.
    bool mention(const QString &text) const { return lines.join(u'\n').contains(text); }
};

} // namespace

// Each test opens the form in a fresh program, types through the setters and presses submit. What
// came of it is read from the requests the scripted server recorded, the route names and the
// message bars.
class TestFormLogistics : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The two fields are judged separately: with both empty both messages show at once, and a
    // filled field keeps an empty message beside the other's error.
    void checkedOnPress_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("loginError");
        QTest::addColumn<QString>("passwordError");
        const QString noLogin = QStringLiteral("ກະລຸນາປ້ອນຊື່ຜູ້ ຫຼຶ ເບີໂທ ເຂົ້່າລະບົບ");
        const QString noPassword = QStringLiteral("ກະລຸນາປ້ອນລະຫັດຜ່ານ");
        QTest::newRow("both empty") << QString() << QString() << noLogin << noPassword;
        QTest::newRow("no login") << QString() << QStringLiteral("pw") << noLogin << QString();
        QTest::newRow("no password") << QStringLiteral("shop") << QString() << QString() << noPassword;
    }

    void checkedOnPress()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QString, loginError);
        QFETCH(QString, passwordError);
        TestApp t;
        FormLogistics *form = openForm(t);
        QVERIFY(form);
        form->setLogin(login);
        form->setPassword(password);
        // Nothing is checked while typing.
        QCOMPARE(form->loginError(), QString());
        QCOMPARE(form->passwordError(), QString());
        form->submit();
        QCOMPARE(form->loginError(), loginError);
        QCOMPARE(form->passwordError(), passwordError);
        // Lets all pending work finish first, so that a count of zero means no request was made
        // and not that one was still on its way.
        t.runAll();
        QCOMPARE(t.server.requests().size(), 0);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("FormLogistics")});
    }

    void eyeButton()
    {
        TestApp t;
        FormLogistics *form = openForm(t);
        QVERIFY(form->obscure());
        form->toggleObscure();
        QVERIFY(!form->obscure());
        form->toggleObscure();
        QVERIFY(form->obscure());
    }

    void connectBody_data()
    {
        QTest::addColumn<QString>("carrier");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("body");
        // Spaces at the ends go and those inside stay: " pass word" with its tab becomes "pass
        // word".
        QTest::newRow("trimmed") << QStringLiteral("ອະນຸສິດ") << QStringLiteral("  shop01 ") << QStringLiteral(" pass word\t")
                                 << QByteArray("{\"user_id\":7,\"user_lg\":\"shop01\",\"password_lg\":\"pass word\",\"logistics_name\":\"ອະນຸສິດ\",\"token\":null}");
        // Three spaces pass the check on press, although an empty field does not, and are then
        // trimmed to an empty password that is sent. The check therefore looks at the text as
        // typed, before trimming.
        QTest::newRow("blank password") << QStringLiteral("ມິໄຊ") << QStringLiteral("02055512345") << QStringLiteral("   ")
                                        << QByteArray("{\"user_id\":7,\"user_lg\":\"02055512345\",\"password_lg\":\"\",\"logistics_name\":\"ມິໄຊ\",\"token\":null}");
        // Quotes and backslashes are escaped, so the typed a\b travels with two backslashes, while
        // Lao letters go as plain UTF-8.
        QTest::newRow("quotes and Lao") << QStringLiteral("ຮຸ່ງອາຮຸນ") << QStringLiteral("ຮ້ານ \"ດາວ\"") << QStringLiteral("a\\b")
                                        << QByteArray("{\"user_id\":7,\"user_lg\":\"ຮ້ານ \\\"ດາວ\\\"\",\"password_lg\":\"a\\\\b\",\"logistics_name\":\"ຮຸ່ງອາຮຸນ\",\"token\":null}");
    }

    // The body goes out byte for byte as the server expects it; the connection closes the
    // dialog, and the password is left nowhere: not in the form, the preferences or the log.
    void connectBody()
    {
        QFETCH(QString, carrier);
        QFETCH(QString, login);
        QFETCH(QString, password);
        QFETCH(QByteArray, body);
        // Declared before the program, so it is destroyed after it and also hears what is logged
        // while the program starts and shuts down.
        ConsoleLines console;
        TestApp t;
        t.server.onJson("POST", QStringLiteral("/logistics/"), 200, QJsonObject{{QStringLiteral("id"), 5}, {QStringLiteral("status"), true}});
        // The form is deleted when its dialog closes; the guarded pointer turns null then, where a
        // plain one would dangle.
        QPointer<FormLogistics> form = openForm(t, carrier);
        QVERIFY(form);
        form->setLogin(login);
        form->setPassword(password);
        form->submit();
        QTRY_COMPARE(t.barTexts(), QStringList{QStringLiteral("ການເຊື່ອມຕໍ່ສຳເລັດ")});
        const auto sent = t.server.requestsTo(QStringLiteral("/logistics/"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).method, QByteArray("POST"));
        // Compared as bytes and not as parsed JSON, so a changed key order or a different way of
        // escaping fails too.
        QCOMPARE(sent.at(0).body, body);
        QCOMPARE(t.routes(), QStringList());
        // The route is gone at once, but the form object is deleted a little later, so this waits.
        QTRY_VERIFY(form.isNull());
        const QString trimmed = password.trimmed();
        // Every text contains the empty text, so the search would fail for the blank password
        // whatever was written.
        if (!trimmed.isEmpty()) {
            QVERIFY(!t.writtenFiles().contains(trimmed.toUtf8()));
            QVERIFY(!console.mention(trimmed));
        }
    }

    // A failed connection leaves the form as typed under the error dialog, which goes two
    // seconds later; the password stands in no log line.
    void connectFails()
    {
        ConsoleLines console;
        TestApp t;
        t.server.onJson("POST", QStringLiteral("/logistics/"), 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("carrier refused")}});
        FormLogistics *form = openForm(t);
        form->setLogin(QStringLiteral("shop01"));
        form->setPassword(QStringLiteral("SECRET-pw-9"));
        form->submit();
        QTRY_COMPARE(t.routes(), (QStringList{QStringLiteral("FormLogistics"), QStringLiteral("ErrorDialog")}));
        // The dialog's two seconds run on the fake clock, so the test does not really wait.
        t.clock->advance(2s);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("FormLogistics")});
        QCOMPARE(form->login(), QStringLiteral("shop01"));
        QCOMPARE(form->password(), QStringLiteral("SECRET-pw-9"));
        QVERIFY(t.barTexts().isEmpty());
        QVERIFY(!console.mention(QStringLiteral("SECRET-pw-9")));
        QVERIFY(!t.writtenFiles().contains("SECRET-pw-9"));
    }

    void withoutSessionNothingIsSent()
    {
        TestApp t;
        FormLogistics *form = openForm(t);
        // The user is removed only after the form has opened, so the missing session is met by
        // submit and not by the opening.
        t.prefs().remove(QStringLiteral("user"));
        form->setLogin(QStringLiteral("shop01"));
        form->setPassword(QStringLiteral("pw"));
        form->submit();
        t.runAll();
        QCOMPARE(t.server.requests().size(), 0);
        // Both fields are filled, so the press passes the checks and stops without blaming the
        // login.
        QCOMPARE(form->loginError(), QString());
    }
};

// Supplies main(); the moc file follows because the test class is defined in this source.
QTEST_MAIN(TestFormLogistics)
#include "tst_form_logistics.moc"
