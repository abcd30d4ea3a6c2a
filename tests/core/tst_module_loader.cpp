// Modules loaded on first use: found beside the program's core library, or a console line that
// names what could not be loaded and why, and no entry.
#include "core/console.h"
#include "core/module_loader.h"

#include <QtTest>

class TestModuleLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void resolve_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("found");
        // The CUPS client the USB printer plug-in loads on its first call, built beside the core.
        QTest::newRow("module and entry there") << QStringLiteral("usb_printer_cups") << QByteArray("brisko_cups_queues") << true;
        QTest::newRow("no such entry") << QStringLiteral("usb_printer_cups") << QByteArray("no_such_entry") << false;
        QTest::newRow("no such module") << QStringLiteral("no_such_module") << QByteArray("brisko_cups_queues") << false;
    }
    void resolve()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, entry);
        QFETCH(bool, found);
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        void *resolved = ModuleLoader::resolve(module, entry.constData(), QStringLiteral("The test module"));
        setConsoleSink({});
        QCOMPARE(resolved != nullptr, found);
        if (found) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(QStringLiteral("The test module cannot be loaded: ")), qPrintable(lines.first()));
        }
    }
};

QTEST_GUILESS_MAIN(TestModuleLoader)
#include "tst_module_loader.moc"
