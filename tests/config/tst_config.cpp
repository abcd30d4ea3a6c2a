// Shared constants and helpers, and the preference store's handling of secrets.
#include "test_app.h"

#include "config/config.h"
#include "kit/helpers.h"
#include "config/secret_store.h"
#include "kit/dialogs.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QSettings>
#include <QtTest>

class TestConfig : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.00");
        QTest::newRow("millions") << 1234567.0 << QStringLiteral("1,234,567.00");
        // Larger than a 32-bit integer can hold, so a conversion through int would show.
        QTest::newRow("billions") << 98765432100.0 << QStringLiteral("98,765,432,100.00");
        // Rounding to two decimals carries into the whole part: 1999.996 becomes 2000.00, and the
        // grouping has to follow the rounded value.
        QTest::newRow("fraction rounds") << 1999.996 << QStringLiteral("2,000.00");
        QTest::newRow("negative") << -1500.5 << QStringLiteral("-1,500.50");
    }

    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(Config::currencyFormat(amount), text);
    }

    void constants()
    {
        // The constants must be available with no environment at all. The cast says which pointer
        // type the null stands for.
        Config config(static_cast<ClientEnvironment *>(nullptr));
        QCOMPARE(config.trackingStatuses.size(), 9);
        // Lists like this one are read by position, so the order matters as much as the size.
        QCOMPARE(config.trackingStatuses.at(3), QStringLiteral("ຮອດໄປທາງແລ້ວ"));
        QCOMPARE(config.printerTypes.at(1), QStringLiteral("USB"));
        QCOMPARE(config.paymentTypes.size(), 2);
        QCOMPARE(config.logisticLinks.size(), 4);
        QVERIFY(config.logisticLinks.at(0).trackingPage.endsWith(QStringLiteral("/landing/search_tracking/search_item?_bill_detail=")));
        // A link may lack a second page; an empty string marks that.
        QVERIFY(config.logisticLinks.at(2).secondPage.isEmpty());
        // Even without an environment there is at least one server address to try.
        QVERIFY(!config.apiServers.isEmpty());
    }

    // With no answer there is no status, so "null" takes its place at the end of the text.
    void noResponseMessage()
    {
        HttpResponse failure;
        failure.failure = HttpResponse::Failure::ConnectionError;
        QCOMPARE(Config::messageError(failure), QStringLiteral("ເກີດຜິດພາດໃນການເຊື່ອມຕໍ່ກັບເຊີບເວີ, ຫຼື ກວດສອບອິນເຕີເນັດຂອງທ່ານ null"));
    }

    void whatsApp()
    {
        TestApp t;
        // Each sign would damage an unescaped query: & starts a new parameter, # cuts off the rest
        // as a fragment, and + can be read as a space.
        const QString text = QStringLiteral("ສະບາຍດີ & #1 + ok?");
        // The application's link when something handles it.
        t.links.openableSchemes.insert(QStringLiteral("whatsapp"));
        QCoro::waitFor(Helpers::openWhatsApp(t.app->context(), QStringLiteral("+8562055512345"), text));
        QCOMPARE(t.links.opened.size(), 1);
        const QUrl app = t.links.opened.at(0);
        QCOMPARE(app.scheme(), QStringLiteral("whatsapp"));
        QCOMPARE(QUrlQuery(app).queryItemValue(QStringLiteral("phone"), QUrl::FullyDecoded), QStringLiteral("+8562055512345"));
        QCOMPARE(QUrlQuery(app).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);
        // The decoded comparison above would also pass with raw spaces in the link, so the encoded
        // form is checked separately.
        QVERIFY(!app.toString(QUrl::FullyEncoded).contains(QStringLiteral(" ")));

        // Otherwise the web link, with the number as the path.
        t.links.openableSchemes.remove(QStringLiteral("whatsapp"));
        QCoro::waitFor(Helpers::openWhatsApp(t.app->context(), QStringLiteral("+8562055512345"), text));
        const QUrl web = t.links.opened.at(1);
        QCOMPARE(web.scheme(), QStringLiteral("https"));
        // Compares only the digits at the end of the path, without the leading plus of the number.
        QVERIFY(web.path().endsWith(QStringLiteral("8562055512345")));
        QCOMPARE(QUrlQuery(web).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);

        // Neither: nothing opens and nothing is shown.
        t.links.openableSchemes.clear();
        QCoro::waitFor(Helpers::openWhatsApp(t.app->context(), QStringLiteral("+8562055512345"), text));
        // Still the two links from before.
        QCOMPARE(t.links.opened.size(), 2);
        QVERIFY(t.routes().isEmpty());
    }

    // A plain denial shows a message bar; a permanent one opens a dialog that offers the settings.
    void bluetoothPermissions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("bars");
        QTest::newRow("granted") << int(PermissionService::Status::Granted) << true << QString() << 0;
        QTest::newRow("denied") << int(PermissionService::Status::Denied) << false << QString() << 1;
        QTest::newRow("permanently denied") << int(PermissionService::Status::PermanentlyDenied) << false << QStringLiteral("PermissionDialog") << 0;
    }

    void bluetoothPermissions()
    {
        QFETCH(int, status);
        QFETCH(bool, granted);
        QFETCH(QString, dialog);
        QFETCH(int, bars);
        TestApp t;
        t.permissions.answers.insert(QStringLiteral("location"), PermissionService::Status(status));
        auto task = Helpers::requestBluetoothPermissions(t.app->context());
        // The helper is suspended until the dialog is answered, so the dialog has to be closed
        // before the task is waited for.
        if (!dialog.isEmpty()) {
            QTRY_COMPARE(t.routes(), QStringList{dialog});
            auto *spec = qobject_cast<DialogContent *>(t.nav().top()->screen());
            QCOMPARE(spec->buttons, (QStringList{QStringLiteral("ປິດ"), QStringLiteral("ໄປທີ່ການຕັ້ງຄ່າ")}));
            // The result 1 is the index of the second button.
            t.nav().close(t.nav().top(), 1); // "ໄປທີ່ການຕັ້ງຄ່າ"
        }
        QCOMPARE(QCoro::waitFor(std::move(task)), granted);
        QCOMPARE(t.permissions.settingsOpened, dialog.isEmpty() ? 0 : 1);
        QCOMPARE(int(t.nav().messageBars().size()), bars);
    }

    void secretsNeverOnDisk()
    {
        TestApp t;
        QJsonObject user = TestApp::defaultUser();
        // This secret sits inside the user's JSON, so hiding whole keys is not enough: it has to
        // be taken out of the record before that is written.
        user.insert(QStringLiteral("key_active"), QStringLiteral("REFRESH-SECRET"));
        t.prefs().setString(QStringLiteral("user"), QString::fromUtf8(QJsonDocument(user).toJson()));
        t.prefs().setString(QStringLiteral("apiKey"), QStringLiteral("TOKEN-SECRET"));
        t.prefs().setString(QStringLiteral("password"), QStringLiteral("PASSWORD-SECRET"));
        t.prefs().setString(QStringLiteral("email"), QStringLiteral("shop@example.la"));

        const QByteArray disk = t.writtenFiles();
        // Shows that the files really contain what was stored; without it the three checks below
        // would also pass on empty files.
        QVERIFY(disk.contains("shop@example.la"));
        QVERIFY(!disk.contains("REFRESH-SECRET"));
        QVERIFY(!disk.contains("TOKEN-SECRET"));
        QVERIFY(!disk.contains("PASSWORD-SECRET"));

        // Readers still see the values under their usual keys.
        QCOMPARE(t.prefs().string(QStringLiteral("apiKey")), QStringLiteral("TOKEN-SECRET"));
        QCOMPARE(t.prefs().string(QStringLiteral("password")), QStringLiteral("PASSWORD-SECRET"));
        const QJsonObject back = QJsonDocument::fromJson(t.prefs().string(QStringLiteral("user")).toUtf8()).object();
        // The refresh key is put back on reading, so the record equals the one stored.
        QCOMPARE(back, user);

        // Removing the record removes its credential too.
        t.prefs().remove(QStringLiteral("user"));
        QVERIFY(!t.prefs().contains(QStringLiteral("user")));
        QVERIFY(!t.prefs().secrets().read(QStringLiteral("key_active")));
    }

    void plainPasswordMigrates()
    {
        TestApp t;
        const QString path = t.prefs().filePath();
        {
            // The inner block matters: QSettings writes its changes to the file when destroyed,
            // before the new store opens the same path.
            QSettings legacy(path, QSettings::IniFormat);
            legacy.setValue(QStringLiteral("password"), QStringLiteral("OLD-PLAIN"));
        }
        Preferences prefs(path, [](QSettings *) { return std::make_unique<MemorySecretStore>(); });
        QCOMPARE(prefs.string(QStringLiteral("password")), QStringLiteral("OLD-PLAIN"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("OLD-PLAIN"));
        // The file no longer holds the password, so this second read has to come from the secret
        // store.
        QCOMPARE(prefs.string(QStringLiteral("password")), QStringLiteral("OLD-PLAIN"));
    }
};

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
