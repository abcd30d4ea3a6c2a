// The secret store on the desktop's Secret Service, reached through the module that carries
// libsecret: a private session bus and keyring (dbus-daemon, gnome-keyring-daemon) for this test,
// secrets written, read back by a fresh store (no cache in between) and removed.
#include "config/secret_store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestSecretService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        m_bus.start();
        QVERIFY2(m_bus.waitForStarted(), "dbus-daemon (Debian: dbus) is needed");
        QVERIFY(m_bus.waitForReadyRead(10000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);

        // The keyring keeps its files in the test's own folders, its login keyring is the default
        // collection, and it is unlocked with a password given on its input: storing asks nobody.
        const QString keyrings = m_home.filePath(QStringLiteral("data/keyrings"));
        QVERIFY(QDir().mkpath(keyrings));
        QFile alias(keyrings + QStringLiteral("/default"));
        QVERIFY(alias.open(QIODevice::WriteOnly));
        alias.write("login");
        alias.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_keyring.setProcessEnvironment(env);
        m_keyring.setProgram(QStringLiteral("gnome-keyring-daemon"));
        m_keyring.setArguments({QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        m_keyring.start();
        QVERIFY2(m_keyring.waitForStarted(), "gnome-keyring-daemon (Debian: gnome-keyring) is needed");
        m_keyring.write("brisko-test");
        m_keyring.closeWriteChannel();
        // Unlocked once its login keyring is written.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(keyrings + QStringLiteral("/login.keyring")), 10000);
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_keyring, &m_bus}) {
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << QStringLiteral("token") << QStringLiteral("eyJhbGciOiJIUzI1NiJ9.e30.c2lnbmF0dXJl");
        QTest::newRow("Lao password") << QStringLiteral("password") << QStringLiteral("ລະຫັດ 1234");
        QTest::newRow("empty") << QStringLiteral("refresh") << QString();
    }

    void roundTrip()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString service = QStringLiteral("brisko-test");
        {
            const auto store = SecretStore::createDefault(nullptr, service);
            QCOMPARE(store->description(), QStringLiteral("Secret Service"));
            store->write(key, value);
        }
        {
            const auto store = SecretStore::createDefault(nullptr, service);
            QCOMPARE(store->read(key), std::optional<QString>(value));
            store->remove(key);
        }
        const auto store = SecretStore::createDefault(nullptr, service);
        QCOMPARE(store->read(key), std::nullopt);
    }

private:
    QTemporaryDir m_home;
    QProcess m_bus;
    QProcess m_keyring;
};

QTEST_GUILESS_MAIN(TestSecretService)
#include "tst_secret_service.moc"
