// Parcel bills on a USB printer through a real CUPS scheduler, started by the test on a socket of
// its own: the bill's job reaches the printer intact, a second print while one runs is ignored,
// and a queue that disappears, refuses jobs or is paused opens the chooser without hanging.
#include "bill_host.h"
#include "cups_scheduler.h"
#include "test_app.h"
#include "usb_printer/usb_printer_plugin.h"

#include "core/detached.h"
#include "printing/esc_pos.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString cod = QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)");

// The program with the USB printer channel of the machine, pointed at the test's scheduler.
struct Fixture
{
    explicit Fixture(const QString &server) : plugin(server), program(QSize(1280, 720), TestApp::defaultUser(), &plugin) { }

    UsbPrinterPlugin plugin;
    BillProgram program;
    TestApp &t = program.t;
    QQuickWindow *&window = program.window;
    BillHost *&host = program.host;
};

} // namespace

class TestBillUsbCups : public QObject
{
    Q_OBJECT
    CupsScheduler m_cups;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *queue : {"counter", "busy_test", "vanishing", "refusing", "paused"})
            m_cups.addQueue(QString::fromLatin1(queue));
        QVERIFY2(m_cups.start(), qPrintable(QStringLiteral("the CUPS scheduler for this test could not start: ") + m_cups.error()));
    }

    void billArrivesIntact()
    {
        Fixture f(m_cups.server());
        QTRY_VERIFY(f.window->isExposed());
        BillPrinter &printer = f.host->printer();
        QVERIFY(QCoro::waitFor(printer.chooser(PrinterChannel::Usb)->connectDevice(QStringLiteral("counter"))));
        startDetached(printer.printOn(PrinterChannel::Usb, BillHost::record(cod, QStringLiteral("true"), 150000)), "bill printing");
        QTRY_VERIFY_WITH_TIMEOUT(m_cups.jobCount(QStringLiteral("counter")) == 1 && m_cups.idle(QStringLiteral("counter")), 20000);
        const QImage picture = QCoro::waitFor(printer.capture(PrinterChannel::Usb));
        QCOMPARE(picture.width(), 512);
        QCOMPARE(m_cups.output(QStringLiteral("counter")), EscPos::billJob(picture));
        // Busy until half a second after sending; then the printer is let go.
        QTRY_VERIFY(f.t.clock->untilNext().has_value());
        QVERIFY(printer.busy());
        f.t.clock->advance(500ms);
        QTRY_VERIFY(!printer.busy());
        QCOMPARE(f.plugin.connectedName(), QString());
    }

    void secondPrintWhileOneRunsIsIgnored()
    {
        Fixture f(m_cups.server());
        QTRY_VERIFY(f.window->isExposed());
        BillPrinter &printer = f.host->printer();
        QVERIFY(QCoro::waitFor(printer.chooser(PrinterChannel::Usb)->connectDevice(QStringLiteral("busy_test"))));
        printer.bill()->setRecord(BillHost::record(cod, QStringLiteral("true"), 150000));
        startDetached(printer.printOn(PrinterChannel::Usb), "first print");
        startDetached(printer.printOn(PrinterChannel::Usb), "second print");
        QTRY_VERIFY_WITH_TIMEOUT(m_cups.jobCount(QStringLiteral("busy_test")) == 1 && f.t.clock->untilNext().has_value(), 20000);
        QVERIFY(printer.busy());
        f.t.clock->advance(500ms);
        QTRY_VERIFY(!printer.busy());
        f.t.runAll();
        QCOMPARE(m_cups.jobCount(QStringLiteral("busy_test")), 1);
        // The second print let the first alone: its job arrived whole.
        QTRY_VERIFY_WITH_TIMEOUT(m_cups.idle(QStringLiteral("busy_test")), 20000);
        QCOMPARE(m_cups.output(QStringLiteral("busy_test")), EscPos::billJob(QCoro::waitFor(printer.capture(PrinterChannel::Usb))));
    }

    // The queue chosen earlier changes before the print: the chooser opens, lists what is left,
    // and the busy flag is clear.
    void queueChangedBeforePrinting_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::newRow("disappeared") << QStringLiteral("vanishing");
        QTest::newRow("refuses jobs") << QStringLiteral("refusing");
        QTest::newRow("paused") << QStringLiteral("paused");
    }

    void queueChangedBeforePrinting()
    {
        QFETCH(QString, queue);
        Fixture f(m_cups.server());
        QTRY_VERIFY(f.window->isExposed());
        BillPrinter &printer = f.host->printer();
        QVERIFY(QCoro::waitFor(printer.chooser(PrinterChannel::Usb)->connectDevice(queue)));
        if (queue == QStringLiteral("vanishing"))
            QVERIFY(m_cups.removeQueue(queue));
        else if (queue == QStringLiteral("refusing"))
            QVERIFY(m_cups.rejectJobs(queue));
        else
            QVERIFY(m_cups.pause(queue));
        QCoro::waitFor(printer.printOn(PrinterChannel::Usb, BillHost::record(cod, QStringLiteral("true"), 150000)));
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        QVERIFY(printer.chooser(PrinterChannel::Usb)->deviceIds().contains(QStringLiteral("counter")));
        QCOMPARE(printer.chooser(PrinterChannel::Usb)->deviceIds().contains(queue), queue != QStringLiteral("vanishing"));
        QVERIFY(!printer.busy());
        if (queue != QStringLiteral("vanishing"))
            QCOMPARE(m_cups.jobCount(queue), 0);
    }
};

QTEST_MAIN(TestBillUsbCups)
#include "tst_bill_usb_cups.moc"
