// The real Bluetooth printer plug-in where the machine has no adapter: nothing paired, every
// connect and write fails, and nothing waits out a time limit to say so.
#include "bluetooth_printer/bluetooth_printer_engine.h"
#include "bluetooth_printer/bluetooth_printer_plugin.h"

#include "core/clock.h"
#include "core/console.h"
#include "core/module_loader.h"

#include <QCoroTask>
#include <QtTest>

namespace {

// The outcome of `task`, which must come while the program's clock stands still: no time
// limit can have ended it.
template<typename T>
T withoutTimePassing(QCoro::Task<T> task)
{
    if (!QTest::qWaitFor([&task] { return task.isReady(); }, 5000)) {
        QTest::qFail("the call waits for a time limit", __FILE__, __LINE__);
        return T{};
    }
    return QCoro::waitFor(std::move(task));
}

} // namespace

class TestBluetoothPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (BluetoothPrinterPlugin::hasPoweredAdapter())
            QSKIP("this machine has a Bluetooth adapter switched on");
    }

    // Qt Bluetooth is in a module beside the core, loaded on first use: without it every
    // printer call would quietly fail as if there were no adapter.
    void moduleLoads()
    {
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        const auto entry = reinterpret_cast<BluetoothPrinterEntry>(
            ModuleLoader::resolve(QStringLiteral("bluetooth_printer_engine"), BRISKO_BLUETOOTH_PRINTER_ENTRY, QStringLiteral("The Bluetooth printer's driver")));
        setConsoleSink({});
        QVERIFY2(entry, qPrintable(lines.join(QLatin1Char('\n'))));
        const BluetoothPrinterModule *module = entry();
        QVERIFY(module && module->create && module->hasPoweredAdapter);
        std::unique_ptr<BluetoothPrinter> printer(module->create());
        QVERIFY(printer && !printer->isConnected());
        QCOMPARE(lines, QStringList());
    }

    void withoutAdapter()
    {
        ManualClock clock;
        BluetoothPrinterPlugin printer;
        QVERIFY(!printer.isConnected());
        QVERIFY(withoutTimePassing(printer.pairedDevices()).isEmpty());
        QVERIFY(!withoutTimePassing(printer.connect(QStringLiteral("00:11:22:33:44:55"))));
        QVERIFY(!withoutTimePassing(printer.connect(QStringLiteral("not an address"))));
        QVERIFY(!printer.isConnected());
        QVERIFY(!withoutTimePassing(printer.write(QByteArray("\x1b\x40", 2))));
        printer.disconnect();
        printer.disconnect();
        QVERIFY(!printer.isConnected());
        QCOMPARE(clock.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBluetoothPrinter)
#include "tst_bluetooth_printer.moc"
