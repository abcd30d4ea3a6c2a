// The real Bluetooth printer plug-in where the machine has no adapter: nothing paired, every
// connect and write fails, and nothing waits out a time limit to say so.
#include "bluetooth_printer/bluetooth_printer_plugin.h"

#include "core/delays.h"

#include <QCoroTask>
#include <QtTest>

class TestBluetoothPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (BluetoothPrinterPlugin::hasPoweredAdapter())
            QSKIP("this machine has a Bluetooth adapter switched on");
        Delays::setScale(0.05); // if a wait does start, it must not stall the run
    }

    void withoutAdapter()
    {
        BluetoothPrinterPlugin printer;
        QVERIFY(!printer.isConnected());
        QVERIFY(QCoro::waitFor(printer.pairedDevices()).isEmpty());
        QVERIFY(!QCoro::waitFor(printer.connect(QStringLiteral("00:11:22:33:44:55"))));
        QVERIFY(!QCoro::waitFor(printer.connect(QStringLiteral("not an address"))));
        QVERIFY(!printer.isConnected());
        QVERIFY(!QCoro::waitFor(printer.write(QByteArray("\x1b\x40", 2))));
        printer.disconnect();
        printer.disconnect();
        QVERIFY(!printer.isConnected());
    }

    void cleanupTestCase() { Delays::setScale(1.0); }
};

QTEST_GUILESS_MAIN(TestBluetoothPrinter)
#include "tst_bluetooth_printer.moc"
