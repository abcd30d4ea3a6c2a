// Bills and receipts on the printer the shop chose: a network printer over raw TCP (a listener
// on loopback that records the bytes, or misbehaves), a USB printer through a real CUPS
// scheduler, each at 58 and 80 mm, and the settings screen where the owner sets them up, by
// pressing what the owner presses.
#include "bill_host.h"
#include "cups_scheduler.h"
#include "print_listener.h"
#include "shop_window.h"
#include "usb_printer/usb_printer_plugin.h"

#include "config/preference_keys.h"
#include "core/console.h"
#include "kit/network_printer.h"
#include "kit/printer_settings.h"
#include "kit/shop_printer.h"
#include "printing/esc_pos.h"
#include "product/receipt.h"
#include "profile/list_profile.h"

#include <QCoroTask>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

QVariantMap saleArgs()
{
    const CartLine line{3, QStringLiteral("ເສື້ອຢືດ ລາຍດອກ"), 2, 30000, 50000};
    return {{QStringLiteral("total"), 100000.0}, {QStringLiteral("items"), QVariantList{line.toMap()}},
            {QStringLiteral("discount"), 0.0},   {QStringLiteral("toPay"), 100000.0},
            {QStringLiteral("paid"), 100000.0},  {QStringLiteral("change"), 0.0},
            {QStringLiteral("payment_code"), QStringLiteral("PAY-9")}, {QStringLiteral("payment_date"), QStringLiteral("2024-05-01 13:45:10")}};
}

// The dots a row of the job's first raster block has.
int rasterWidthBytes(const QByteArray &job)
{
    const qsizetype at = job.indexOf("\x1d\x76\x30");
    return at < 0 ? -1 : quint8(job.at(at + 4)) | (quint8(job.at(at + 5)) << 8);
}

bool hasBar(TestApp &t, const QString &title)
{
    for (MessageBar *bar : t.nav().messageBars())
        if (bar->title == title)
            return true;
    return false;
}

} // namespace

class TestPrinterChannels : public QObject
{
    Q_OBJECT
    CupsScheduler m_cups;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *queue : {"receipt_58", "receipt_80"})
            m_cups.addQueue(QString::fromLatin1(queue));
        QVERIFY2(m_cups.start(), qPrintable(QStringLiteral("the CUPS scheduler for this test could not start: ") + m_cups.error()));
    }

    // The channel itself, on the real clock with short limits: a job arrives whole, and every
    // way a printer can fail is a failure, never a print.
    void networkJob_data()
    {
        QTest::addColumn<int>("mode"); // -1: nothing listens
        QTest::addColumn<bool>("ok");
        QTest::newRow("a printer that reads") << int(PrintListener::Mode::Reads) << true;
        QTest::newRow("refused") << -1 << false;
        QTest::newRow("accepts and never reads") << int(PrintListener::Mode::NeverReads) << false;
        QTest::newRow("closes mid-job") << int(PrintListener::Mode::ClosesMidJob) << false;
    }

    void networkJob()
    {
        QFETCH(int, mode);
        QFETCH(bool, ok);
        quint16 port = 0;
        std::unique_ptr<PrintListener> listener;
        if (mode >= 0) {
            listener = std::make_unique<PrintListener>(PrintListener::Mode(mode));
            port = listener->port();
        } else {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        // Larger than what the system buffers between the two ends, so a printer that stops
        // reading cannot swallow it.
        const QByteArray job = binaryJob(4 * 1024 * 1024);
        const NetworkPrinter::Result result
            = QCoro::waitFor(NetworkPrinter::send(QStringLiteral("127.0.0.1"), port, job, NetworkPrinter::Limits{2000ms, 700ms}));
        QVERIFY2(result.ok == ok, qPrintable(result.error));
        QCOMPARE(result.error.isEmpty(), ok);
        if (ok) {
            QTRY_COMPARE(listener->jobs().size(), 1);
            QVERIFY(listener->jobs().first() == job);
        }
        QCOMPARE(QCoro::waitFor(NetworkPrinter::probe(QStringLiteral("127.0.0.1"), port, NetworkPrinter::Limits{2000ms, 700ms})).ok, mode >= 0);
    }

    void networkAddress_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("id");
        const QString badHost = QStringLiteral("ທີ່ຢູ່ເຄື່ອງພິມບໍ່ຖືກຕ້ອງ");
        const QString badPort = QStringLiteral("ພອດຕ້ອງເປັນເລກ 1 ຫາ 65535");
        QTest::newRow("IPv4, port left empty") << QStringLiteral(" 192.168.1.50 ") << QString() << QString() << QStringLiteral("192.168.1.50:9100");
        QTest::newRow("host name and port") << QStringLiteral("printer-counter.local") << QStringLiteral("9101") << QString()
                                            << QStringLiteral("printer-counter.local:9101");
        QTest::newRow("IPv6") << QStringLiteral("fe80::1") << QStringLiteral("9100") << QString() << QStringLiteral("[fe80::1]:9100");
        QTest::newRow("empty") << QString() << QString() << badHost << QString();
        QTest::newRow("a number too large") << QStringLiteral("192.168.1.300") << QString() << badHost << QString();
        QTest::newRow("a space inside") << QStringLiteral("192.168 .1.5") << QString() << badHost << QString();
        QTest::newRow("an address with a scheme") << QStringLiteral("http://192.168.1.5") << QString() << badHost << QString();
        QTest::newRow("port zero") << QStringLiteral("192.168.1.5") << QStringLiteral("0") << badPort << QString();
        QTest::newRow("port too large") << QStringLiteral("192.168.1.5") << QStringLiteral("70000") << badPort << QString();
        QTest::newRow("port not a number") << QStringLiteral("192.168.1.5") << QStringLiteral("91a") << badPort << QString();
    }

    void networkAddress()
    {
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, error);
        QFETCH(QString, id);
        TestApp t;
        QCOMPARE(PrinterSettings::setNetworkAddress(t.prefs(), host, port), error);
        QCOMPARE(PrinterSettings::networkId(t.prefs()), id);
    }

    // The owner sets a network printer up on the settings screen: the type, the paper, and an
    // address that is refused until it is one.
    void settingsByPress()
    {
        ShopWindow w;
        QVERIFY(w.show());
        w.t.server.onJson("GET", QStringLiteral("/logistics/7"), 200, QJsonArray{});
        QVERIFY(w.open(QStringLiteral("ListProfile")));
        QVERIFY(!shownItem(w.window, QStringLiteral("networkHost"))); // until the network is chosen
        QVERIFY(w.press(QStringLiteral("printerTypeNetwork")));
        QCOMPARE(w.t.prefs().string(PrefKeys::printerOptionSelected), QStringLiteral("Network"));
        QVERIFY(w.press(QStringLiteral("paper58")));
        QCOMPARE(PrinterSettings::paperDots(w.t.prefs(), PrinterChannel::Network), EscPos::paper58Dots);
        QCOMPARE(PrinterSettings::paperDots(w.t.prefs(), PrinterChannel::Usb), EscPos::paper80Dots);

        auto *profile = w.topScreen<ListProfile>();
        QVERIFY(w.press(QStringLiteral("saveNetworkPrinter")));
        QCOMPARE(profile->networkMessage(), QStringLiteral("ທີ່ຢູ່ເຄື່ອງພິມບໍ່ຖືກຕ້ອງ"));
        QVERIFY(!w.t.prefs().contains(PrefKeys::networkPrinterHost));

        QVERIFY(w.press(QStringLiteral("networkHost")));
        w.type(QStringLiteral("192.168.1.50"));
        QVERIFY(w.press(QStringLiteral("saveNetworkPrinter")));
        QVERIFY(profile->networkSaved());
        QCOMPARE(PrinterSettings::networkId(w.t.prefs()), QStringLiteral("192.168.1.50:9100"));
        QVERIFY(shownItem(w.window, QStringLiteral("ບັນທຶກແລ້ວ")));

        // Back to USB: the address stays for later, and its fields go.
        QVERIFY(w.press(QStringLiteral("printerTypeUSB")));
        QCOMPARE(w.t.prefs().string(PrefKeys::printerOptionSelected), QStringLiteral("USB"));
        QTRY_VERIFY(!shownItem(w.window, QStringLiteral("networkHost")));
        QCOMPARE(PrinterSettings::networkId(w.t.prefs()), QStringLiteral("192.168.1.50:9100"));
    }

    // The receipt's print button, pressed, on a USB printer (a real CUPS queue, chosen in the
    // chooser that the first press opens) and on a network printer, at both paper widths: the
    // printer gets the job made from the captured picture, as wide as its paper.
    void receiptByPress_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("millimetres");
        for (const char *option : {"USB", "Network"})
            for (int millimetres : {58, 80})
                QTest::addRow("%s, %d mm", option, millimetres) << QString::fromLatin1(option) << millimetres;
    }

    void receiptByPress()
    {
        QFETCH(QString, option);
        QFETCH(int, millimetres);
        const PrinterChannel channel = PrinterSettings::channelOf(option);
        const int dots = millimetres == 58 ? EscPos::paper58Dots : EscPos::paper80Dots;
        UsbPrinterPlugin usb(m_cups.server());
        PrintListener listener;
        ShopWindow w;
        QVERIFY(w.show());
        w.t.app->context().platform.usbPrinter = &usb;
        w.t.prefs().setString(PrefKeys::printerOptionSelected, option);
        PrinterSettings::setPaperMillimetres(w.t.prefs(), channel, millimetres);
        QVERIFY(PrinterSettings::setNetworkAddress(w.t.prefs(), QStringLiteral("127.0.0.1"), QString::number(listener.port())).isEmpty());
        auto *receipt = qobject_cast<Receipt *>(w.open(QStringLiteral("Receipt"), saleArgs()));
        QVERIFY(receipt);
        QCOMPARE(receipt->paperWidth(), dots);

        const QString queue = QStringLiteral("receipt_%1").arg(millimetres);
        if (channel == PrinterChannel::Usb) {
            // No queue chosen yet: the first press opens the chooser, where the owner picks one.
            QVERIFY(w.press(QStringLiteral("ພີມບີນ")));
            QVERIFY(w.waitForTop(QStringLiteral("PrinterSheet")));
            QVERIFY(w.press(queue));
            QTRY_COMPARE(receipt->chooser()->connected(), queue);
            w.tapOutside();
            QVERIFY(w.waitForTop(QStringLiteral("Receipt")));
        }
        QVERIFY(w.press(QStringLiteral("ພີມບີນ")));
        const QImage picture = QCoro::waitFor(receipt->capturePrintable());
        QCOMPARE(picture.width(), dots);
        const QByteArray expected = ShopPrinter::job(picture, channel, dots);
        QByteArray printed;
        if (channel == PrinterChannel::Usb) {
            QTRY_VERIFY_WITH_TIMEOUT(m_cups.jobCount(queue) == 1 && m_cups.idle(queue), 20000);
            printed = m_cups.output(queue);
            w.t.clock->advance(500ms); // the printer is let go
            QTRY_VERIFY(!receipt->printer().busy());
        } else {
            QTRY_COMPARE(listener.jobs().size(), 1);
            printed = listener.jobs().first();
            QTRY_VERIFY(!receipt->printer().busy());
        }
        QVERIFY(printed == expected);
        QCOMPARE(rasterWidthBytes(printed), dots / 8);
        QVERIFY(printed.endsWith(EscPos::fullCut()));
        QCOMPARE(w.t.routes(), QStringList{QStringLiteral("Receipt")});
    }

    // A network printer that does not answer: the red bar and the chooser, never a print; once
    // it is on, a tap on it in the chooser checks that it answers and marks it connected.
    void networkFailureByPress()
    {
        quint16 port = 0;
        {
            QTcpServer off;
            QVERIFY(off.listen(QHostAddress::LocalHost));
            port = off.serverPort();
        }
        ShopWindow w;
        QVERIFY(w.show());
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        w.t.prefs().setString(PrefKeys::printerOptionSelected, QStringLiteral("Network"));
        QVERIFY(PrinterSettings::setNetworkAddress(w.t.prefs(), QStringLiteral("127.0.0.1"), QString::number(port)).isEmpty());
        auto *receipt = qobject_cast<Receipt *>(w.open(QStringLiteral("Receipt"), saleArgs()));
        QVERIFY(receipt);
        QVERIFY(w.press(QStringLiteral("ພີມບີນ")));
        QVERIFY(w.waitForTop(QStringLiteral("PrinterSheet")));
        QVERIFY(hasBar(w.t, QStringLiteral("ເຊື່ອມຕໍ່ຜິດພາດ")));
        QCOMPARE(receipt->chooser()->connected(), QString());
        const QString id = QStringLiteral("127.0.0.1:%1").arg(port);
        QCOMPARE(receipt->chooser()->deviceIds(), QStringList{id});

        QTcpServer on;
        QVERIFY(on.listen(QHostAddress::LocalHost, port));
        QVERIFY(w.press(QStringLiteral("ເຄື່ອງພິມເຄືອຂ່າຍ")));
        QTRY_COMPARE(receipt->chooser()->connected(), id);
        QVERIFY(shownItem(w.window, QStringLiteral("ເຊື່ອມຕໍ່ແລ້ວ")));
        setConsoleSink({});
        QCOMPARE(lines.filter(QStringLiteral("network print failed: ") + id).size(), 1);
        QVERIFY(lines.filter(QStringLiteral("network print done")).isEmpty());
    }

    // A parcel bill on a 58 mm network printer: the wide bill fitted to the paper, with a cut.
    void billOnNetworkPrinter()
    {
        PrintListener listener;
        BillProgram program;
        QTRY_VERIFY(program.window->isExposed());
        TestApp &t = program.t;
        t.prefs().setString(PrefKeys::printerOptionSelected, QStringLiteral("Network"));
        PrinterSettings::setPaperMillimetres(t.prefs(), PrinterChannel::Network, 58);
        QVERIFY(PrinterSettings::setNetworkAddress(t.prefs(), QStringLiteral("127.0.0.1"), QString::number(listener.port())).isEmpty());
        BillPrinter &printer = program.host->printer();
        printer.print(BillHost::record(QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)"), QStringLiteral("true"), 150000).toVariantMap());
        t.clock->advance(2s);
        QTRY_COMPARE(listener.jobs().size(), 1);
        const QImage picture = QCoro::waitFor(printer.capture(PrinterChannel::Network));
        QCOMPARE(picture.width(), BillPrinter::wideWidth);
        const QByteArray printed = listener.jobs().first();
        QVERIFY(printed == ShopPrinter::job(picture, PrinterChannel::Network, EscPos::paper58Dots));
        QCOMPARE(rasterWidthBytes(printed), EscPos::paper58Dots / 8);
        QVERIFY(printed.endsWith(EscPos::fullCut()));
    }
};

QTEST_MAIN(TestPrinterChannels)
#include "tst_printer_channels.moc"
