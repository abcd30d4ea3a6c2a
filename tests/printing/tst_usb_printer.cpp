// The USB printer channel against a real CUPS scheduler that the test starts on a socket of its
// own: the queues it lists, which queues it connects to, and the bytes that reach the printer.
#include "cups_scheduler.h"
#include "print_listener.h"
#include "usb_printer/usb_printer_plugin.h"

#include <QCoroTask>
#include <QtTest>

// Puts queues of one scheduler into different states and checks what the plugin reports and
// delivers for them. initTestCase() prepares the queues before the tests run, and the scheduler
// then keeps their state for the whole run, while each test makes its own plugin and so starts
// unconnected. A test that spoils a queue therefore has one of its own, the two "_later" names,
// and the byte comparison prints to "kitchen", where no other test sends a job.
class TestUsbPrinter : public QObject
{
    Q_OBJECT
    CupsScheduler m_cups;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *queue : {"bill", "kitchen", "gone", "refusing", "paused", "gone_later", "refusing_later"})
            m_cups.addQueue(QString::fromLatin1(queue));
        QVERIFY2(m_cups.start(), qPrintable(QStringLiteral("the CUPS scheduler for this test could not start: ") + m_cups.error()));
        // Added before the start and removed after it, so the scheduler has known this queue and
        // its absence later comes from the removal.
        QVERIFY(m_cups.removeQueue(QStringLiteral("gone")));
        QVERIFY(m_cups.rejectJobs(QStringLiteral("refusing")));
        QVERIFY(m_cups.pause(QStringLiteral("paused")));
    }

    void discoversTheQueues()
    {
        UsbPrinterPlugin printer(m_cups.server());
        const QStringList names = QCoro::waitFor(printer.discover());
        for (const char *queue : {"bill", "kitchen", "refusing", "paused"})
            QVERIFY2(names.contains(QString::fromLatin1(queue)), qPrintable(names.join(QLatin1Char(','))));
        QVERIFY(!names.contains(QStringLiteral("gone")));
    }

    void connects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("connected");
        QTest::newRow("a queue that takes jobs") << QStringLiteral("bill") << true;
        QTest::newRow("none chosen yet") << QStringLiteral("Not Printer") << false;
        QTest::newRow("removed") << QStringLiteral("gone") << false;
        QTest::newRow("refusing jobs") << QStringLiteral("refusing") << false;
        QTest::newRow("paused") << QStringLiteral("paused") << false;
        // The last part names a queue that works, so resolving the path instead of refusing it
        // would connect and fail this row.
        QTest::newRow("a path, not a name") << QStringLiteral("../bill") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void connects()
    {
        QFETCH(QString, name);
        QFETCH(bool, connected);
        UsbPrinterPlugin printer(m_cups.server());
        QCOMPARE(QCoro::waitFor(printer.connect(name)), connected);
        // A refused connection must leave the name empty, not holding the queue that was asked
        // for.
        QCOMPARE(printer.connectedName(), connected ? name : QString());
    }

    void bytesArriveIntact_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 100;
        QTest::newRow("a bill's size") << 200 * 1024;
    }

    void bytesArriveIntact()
    {
        QFETCH(int, size);
        UsbPrinterPlugin printer(m_cups.server());
        QVERIFY(QCoro::waitFor(printer.connect(QStringLiteral("kitchen"))));
        const QByteArray job = binaryJob(size);
        QVERIFY(QCoro::waitFor(printer.send(job)));
        // A successful send() does not mean the queue has finished, so the output is read only
        // once it is idle.
        QTRY_VERIFY_WITH_TIMEOUT(m_cups.idle(QStringLiteral("kitchen")), 20000);
        // Both rows print to this queue, so the second passes only if output() no longer includes
        // the first row's 100 bytes.
        QCOMPARE(m_cups.output(QStringLiteral("kitchen")), job);
    }

    void nothingConnectedSendsNothing()
    {
        UsbPrinterPlugin printer(m_cups.server());
        QVERIFY(!QCoro::waitFor(printer.send(binaryJob(10))));
        QVERIFY(QCoro::waitFor(printer.connect(QStringLiteral("bill"))));
        printer.disconnect();
        QVERIFY(!QCoro::waitFor(printer.send(binaryJob(10))));
    }

    // The queue changes between the connection and the job: the job is refused.
    void queueChangesAfterConnecting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("removed") << QStringLiteral("gone_later");
        QTest::newRow("refusing jobs") << QStringLiteral("refusing_later");
    }

    void queueChangesAfterConnecting()
    {
        QFETCH(QString, name);
        UsbPrinterPlugin printer(m_cups.server());
        QVERIFY(QCoro::waitFor(printer.connect(name)));
        // Names other than "gone_later" get rejectJobs(), so a new kind of change needs its own
        // branch here.
        QVERIFY(name == QStringLiteral("gone_later") ? m_cups.removeQueue(name) : m_cups.rejectJobs(name));
        QVERIFY(!QCoro::waitFor(printer.send(binaryJob(100))));
    }

    void noSchedulerFailsQuickly()
    {
        UsbPrinterPlugin printer(QDir::temp().filePath(QStringLiteral("no-such-scheduler.sock")));
        QVERIFY(QCoro::waitFor(printer.discover()).isEmpty());
        QVERIFY(!QCoro::waitFor(printer.connect(QStringLiteral("bill"))));
    }
};

// No window is opened here, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(TestUsbPrinter)
#include "tst_usb_printer.moc"
