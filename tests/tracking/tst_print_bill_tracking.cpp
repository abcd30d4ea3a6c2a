// The parcel bill: what it shows for each payment case, the picture the printers receive (its
// dots decoded back from the ESC/POS job, its QR code read back with a barcode reader), and
// the Bluetooth and USB paths with their choosers, through the fake printers.
#include "barcode_reader.h"
#include "bill_host.h"
#include "esc_pos_decoder.h"
#include "quick_helpers.h"
#include "test_app.h"

#include "core/console.h"
#include "core/detached.h"
#include "printing/esc_pos.h"
#include "printing/mono_raster.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The payment text that makes a bill cash on delivery: its box is ticked and the price is printed,
// provided that the price can be read.
const QString cod = QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)");
const QString transfer = QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)");
// The line as it is printed when there is no amount to show, either because the order is paid by
// transfer or because the price is not a number. The dots leave room to write one in.
const QString dotted = QStringLiteral("ຄ່າເຄື່ອງ(COD): ................ ກີບ");

// The rows of a decoded job as a picture again, black on white: what the printer prints.
QImage printedFromRows(const Decoded &decoded, int width)
{
    // Each byte holds eight dots, the leftmost in the highest bit, and a set bit is black. Dot
    // x=10 is in byte 1 under the mask 0x80 >> 2, which is 0x20. A row needs its width divided by
    // eight, rounded up: 375 dots take 47 bytes, and the last dot, x=374, sits in byte 46.
    QImage image(width, int(decoded.rows.size()), QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = (uchar(decoded.rows.at(y).at(x / 8)) & (0x80 >> (x % 8))) ? 0 : 255;
    return image;
}

// Copies each row out as whole bytes, including the unused bits at the end of a row whose width is
// not a multiple of eight. A comparison with a decoded job therefore covers that padding too.
QList<QByteArray> rowsOf(const MonoRaster &dots)
{
    QList<QByteArray> rows;
    for (int y = 0; y < dots.height(); ++y)
        rows << QByteArray(dots.row(y), dots.bytesPerRow());
    return rows;
}

// Black dots inside a tick box, its border left out.
int blackInsideBox(QQuickItem *page, QQuickItem *row, const MonoRaster &dots)
{
    // The tick box is taken to be the row's first child, so putting another item before it in the
    // QML breaks the count. With no child the result is -1, which fails the ticked check and the
    // unticked check alike.
    QQuickItem *box = row->childItems().value(0);
    if (!box)
        return -1;
    // Maps the box into the page's coordinates and draws each side in by 7 to leave out the
    // border. Those coordinates are then used directly as dot positions, so the picture must be at
    // the page's own size; the caller passes the Bluetooth one, not the enlarged USB one.
    const QRectF area = box->mapRectToItem(page, QRectF(0, 0, box->width(), box->height())).adjusted(7, 7, -7, -7);
    int black = 0;
    // Rounding inwards, up at the near edge and down at the far edge, counts just the dots that
    // lie wholly inside the area, so a blurred border cannot add to the number.
    for (int y = qCeil(area.top()); y < qFloor(area.bottom()); ++y)
        for (int x = qCeil(area.left()); x < qFloor(area.right()); ++x)
            black += dots.isBlack(x, y) ? 1 : 0;
    return black;
}

QString pngBase64(const QImage &image)
{
    // The buffer writes into bytes and has to be open before the image is saved to it. Base64 is
    // plain ASCII, so the Latin-1 conversion loses nothing.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

using Fixture = BillProgram;

} // namespace

// Each test builds its own Fixture: a program with fake printers and a hand-moved clock, and a
// window that holds the bill. Tests that need a picture first wait for the window to be exposed.
// Delays are passed by advancing the clock, while drawing and coroutines run in the real event
// loop, which is why those results are awaited with QTRY macros.
class TestPrintBillTracking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Before a record is set the bill takes up no space, and capturing it gives a null picture. A
    // caller has to be ready for that null and cannot count on getting a blank page.
    void emptyUntilAsked()
    {
        Fixture f;
        QVERIFY(f.host->item());
        QCOMPARE(f.host->item()->width(), 0.0);
        QCOMPARE(f.host->item()->height(), 0.0);
        QVERIFY(QCoro::waitFor(f.host->printer().capture(PrinterChannel::Bluetooth)).isNull());
    }

    void ticksAndCodLine_data()
    {
        // The fee and the price each come in more than one JSON form, so the rows mix them: the
        // fee as the text "true" or as a truth value, the price as a text or as a number.
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<bool>("origin");
        QTest::addColumn<bool>("destination");
        QTest::addColumn<bool>("cashOnDelivery");
        QTest::addColumn<QString>("codLine");
        QTest::newRow("COD, fee at destination, 150,000")
            << BillHost::record(cod, QStringLiteral("true"), QStringLiteral("150000")) << false << true << true << QStringLiteral("ຄ່າເຄື່ອງ(COD):150,000 ກີບ");
        QTest::newRow("transfer, fee at origin") << BillHost::record(transfer, QStringLiteral("false"), QStringLiteral("150000")) << true << false << false << dotted;
        QTest::newRow("fee as a JSON truth value") << BillHost::record(cod, true, 2500000) << false << true << true << QStringLiteral("ຄ່າເຄື່ອງ(COD):2,500,000 ກີບ");
        QTest::newRow("fee false as a JSON truth value") << BillHost::record(transfer, false, 1000) << true << false << false << dotted;
        // The price is cut to whole kip, not rounded: 1234567.89 is printed as 1,234,567, where
        // rounding would give 1,234,568.
        QTest::newRow("price with decimals") << BillHost::record(cod, QStringLiteral("false"), QStringLiteral("1234567.89")) << true << false << true
                                             << QStringLiteral("ຄ່າເຄື່ອງ(COD):1,234,567 ກີບ");
        // An unreadable price does not undo the payment kind: the COD box stays ticked while the
        // amount falls back to the dotted line.
        QTest::newRow("price not a number") << BillHost::record(cod, QStringLiteral("true"), QStringLiteral("ສອງແສນ")) << false << true << true << dotted;
        // With no fee value neither the origin box nor the destination box is ticked. The two are
        // therefore not simply opposites of each other, and a missing fee must not be read as
        // false.
        QTest::newRow("fee missing") << BillHost::record(cod, QJsonValue(), 500) << false << false << true << QStringLiteral("ຄ່າເຄື່ອງ(COD):500 ກີບ");
    }

    void ticksAndCodLine()
    {
        QFETCH(QJsonObject, record);
        QFETCH(bool, origin);
        QFETCH(bool, destination);
        QFETCH(bool, cashOnDelivery);
        QFETCH(QString, codLine);
        Fixture f;
        PrintBillTracking &bill = f.host->bill();
        bill.setRecord(record);
        QCOMPARE(bill.feeAtOrigin(), origin);
        QCOMPARE(bill.feeAtDestination(), destination);
        QCOMPARE(bill.cashOnDelivery(), cashOnDelivery);
        QCOMPARE(bill.codLine(), codLine);
        QCOMPARE(bill.carrierLine(), QStringLiteral("ຝາກຂົນສົ່ງ: ອານຸສິດ"));
        QCOMPARE(bill.senderName(), QStringLiteral("ຊື່: ຮ້ານທົດລອງ"));
        QCOMPARE(bill.senderPhone(), QStringLiteral("ເບິໂທ: 02055551234"));

        // The printed picture shows the same ticks.
        QTRY_VERIFY(f.window->isExposed());
        const QImage picture = QCoro::waitFor(f.host->printer().capture(PrinterChannel::Bluetooth));
        QVERIFY(!picture.isNull());
        const MonoRaster dots = MonoRaster::fromImage(picture);
        // The item that is captured, and so the origin for the box positions measured below.
        // Measuring from another item would shift the counted area.
        QQuickItem *page = findItem(f.host->item(), QStringLiteral("billCapture"));
        QVERIFY(page);
        const QList<QPair<const char *, bool>> boxes{{"tickOrigin", origin}, {"tickDestination", destination}, {"tickCod", cashOnDelivery}};
        for (const auto &[name, ticked] : boxes) {
            const int black = blackInsideBox(page, findItem(page, QString::fromLatin1(name)), dots);
            // A ticked box must hold more than 20 black dots, which leaves room for differences in
            // how the mark is drawn; an empty one must hold exactly none. The count goes into the
            // message, so a failure shows how far off it was.
            QVERIFY2(ticked ? black > 20 : black == 0, qPrintable(QStringLiteral("%1: %2 black dots").arg(QString::fromLatin1(name)).arg(black)));
        }
    }

    void printedPictureAndQrCode_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("code");
        const QString usual = QStringLiteral("PAY-20240501-0042");
        QTest::newRow("COD, fee at destination") << BillHost::record(cod, QStringLiteral("true"), QStringLiteral("150000"), usual) << usual;
        QTest::newRow("transfer, fee at origin") << BillHost::record(transfer, QStringLiteral("false"), QStringLiteral("150000"), usual) << usual;
        QTest::newRow("price not a number") << BillHost::record(cod, true, QStringLiteral("n/a"), usual) << usual;
        // Letters and digits outside Latin-1, to show that the code's text encoding survives the
        // trip through the QR picture and back.
        const QString lao = QStringLiteral("ບິນ-ວຽງຈັນ-໒໐໒໔");
        QTest::newRow("Lao order code") << BillHost::record(cod, QStringLiteral("true"), 150000, lao) << lao;
        // Four characters plus ten digits twelve times make 124 characters. The QR code has to
        // grow to hold them and must still be readable after printing.
        const QString longCode = QStringLiteral("PAY-") + QString(QStringLiteral("0123456789")).repeated(12);
        QTest::newRow("very long order code") << BillHost::record(transfer, QStringLiteral("false"), 10, longCode) << longCode;
    }

    // Each channel's picture becomes an ESC/POS job whose dots are the thresholded picture, and
    // whose QR code reads back as "ເລກທີ່: " and the order code.
    void printedPictureAndQrCode()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, code);
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.host->bill().setRecord(record);
        QCOMPARE(f.host->bill().qrText(), QStringLiteral("ເລກທີ່: ") + code);

        const QImage bluetooth = QCoro::waitFor(f.host->printer().capture(PrinterChannel::Bluetooth));
        const QImage usb = QCoro::waitFor(f.host->printer().capture(PrinterChannel::Usb));
        QCOMPARE(bluetooth.width(), 375);
        QCOMPARE(usb.width(), BillPrinter::wideWidth);
        // The USB picture is the same bill enlarged in proportion, from 375 dots across to 512. A
        // bill 750 dots high would come out 1024 high. A picture stretched in width alone fails
        // here.
        QCOMPARE(usb.height(), qRound(bluetooth.height() * 512.0 / 375.0));

        // One printer's picture, the job made from it and the commands that job must contain, so
        // that both channels go through the same checks.
        struct Case
        {
            QImage picture;
            QByteArray job;
            QString commands;
        };
        // The two jobs differ at their end: the one for USB finishes with a cut, the one for
        // Bluetooth stops after the paper feed. Alignment is set back to 0 after the picture so
        // that it does not carry over into what is printed next.
        const QList<Case> cases{
            {bluetooth, EscPos::receiptJob(bluetooth), QStringLiteral("reset,align 1,raster,align 0,feed 2")},
            {usb, EscPos::billJob(usb), QStringLiteral("reset,align 1,raster,align 0,feed 2,cut")},
        };
        for (const Case &c : cases) {
            const Decoded decoded = decode(c.job);
            QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
            QCOMPARE(decoded.commands.join(QLatin1Char(',')), c.commands);
            // The expected dots come from the same picture through the same thresholding. What is
            // tested here is thus the packing into the job and its decoding, row by row, and not
            // the choice of threshold.
            const MonoRaster dots = MonoRaster::fromImage(c.picture);
            QCOMPARE(decoded.widthBytes, dots.bytesPerRow());
            QVERIFY(decoded.rows == rowsOf(dots));
            // The code is read from the dots decoded out of the job, not from the captured
            // picture, so it covers everything that could spoil it on the way to paper. Comparing
            // with a list of one also rules out a second code on the bill.
            QCOMPARE(readQrCodes(printedFromRows(decoded, c.picture.width())), QStringList{QStringLiteral("ເລກທີ່: ") + code});
        }
    }

    void qrCodeSize_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("base");
        QTest::newRow("usual code: 80 by 80") << QStringLiteral("PAY-20240501-0042") << true;
        QTest::newRow("very long code: larger") << QString(QLatin1Char('9')).repeated(300) << false;
    }

    void qrCodeSize()
    {
        QFETCH(QString, code);
        QFETCH(bool, base);
        Fixture f;
        f.host->bill().setRecord(BillHost::record(cod, QStringLiteral("true"), 1, code));
        QQuickItem *qr = findItem(f.host->item(), QStringLiteral("billQr"));
        QVERIFY(qr);
        // The item in the QML must follow the side computed by the bill in both directions, or the
        // code would be stretched or cut off.
        QCOMPARE(int(qr->width()), f.host->bill().qrSide());
        QCOMPARE(int(qr->height()), f.host->bill().qrSide());
        // Compares a comparison: for the usual code the side must equal the base side, and for 300
        // digits it must differ from it.
        QCOMPARE(f.host->bill().qrSide() == PrintBillTracking::qrBaseSide, base);
    }

    void logo_data()
    {
        // The packaged logo is expected whenever the shop's own cannot be used, and the rows fail
        // at different steps: no text, text that is not Base64, Base64 that holds no picture, and
        // a value of the wrong type.
        QTest::addColumn<QJsonValue>("logo");
        QTest::addColumn<bool>("packaged");
        QImage picture(64, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QTest::newRow("none") << QJsonValue() << true;
        QTest::newRow("empty") << QJsonValue(QString()) << true;
        QTest::newRow("not Base64") << QJsonValue(QStringLiteral("%%% not base64 %%%")) << true;
        QTest::newRow("Base64, not a picture") << QJsonValue(QStringLiteral("bm90IGEgcGljdHVyZQ==")) << true;
        QTest::newRow("a number") << QJsonValue(12) << true;
        QTest::newRow("a picture") << QJsonValue(pngBase64(picture)) << false;
    }

    void logo()
    {
        QFETCH(QJsonValue, logo);
        QFETCH(bool, packaged);
        QJsonObject user = TestApp::defaultUser();
        if (!logo.isUndefined())
            user.insert(QStringLiteral("logo"), logo);
        // The logo belongs to the signed-in user, so the user object has to be complete before the
        // fixture is built with it.
        Fixture f(QSize(1280, 720), user);
        f.host->bill().setRecord(BillHost::record(cod, QStringLiteral("true"), 1));
        QCOMPARE(f.host->bill().logoSource().endsWith(QStringLiteral("assets/logo/logo_bg.png")), packaged);
        QTRY_VERIFY(f.window->isExposed());
        // Whichever logo is taken, the bill must still give a picture; a bad logo must not stop
        // the printing.
        QVERIFY(!QCoro::waitFor(f.host->printer().capture(PrinterChannel::Bluetooth)).isNull());
    }

    void bluetoothWithoutPrinterOpensChooser()
    {
        Fixture f;
        // The printer is paired but not connected. Pairing alone is not enough to print: the
        // chooser opens with the device in its list, and nothing is written.
        f.t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}};
        QCoro::waitFor(f.host->printer().printOn(PrinterChannel::Bluetooth, BillHost::record(cod, QStringLiteral("true"), 1)));
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        QCOMPARE(f.host->printer().chooser(PrinterChannel::Bluetooth)->deviceIds(), QStringList{QStringLiteral("AA:01")});
        QVERIFY(f.t.bluetoothPrinter.written.isEmpty());
    }

    void bluetoothPrintsAtTheBillsWidth_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<int>("width");
        // In a wide window the bill keeps its width of 375. In the narrow one it measures 420, the
        // full width of the window, and the printed picture follows.
        QTest::newRow("wide window") << QSize(1280, 720) << 375;
        QTest::newRow("narrow window") << QSize(420, 800) << 420;
    }

    void bluetoothPrintsAtTheBillsWidth()
    {
        QFETCH(QSize, windowSize);
        QFETCH(int, width);
        Fixture f(windowSize);
        QTRY_VERIFY(f.window->isExposed());
        f.t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        QStringList lines;
        // The sink holds a reference to the local list. It is taken away again before the first
        // check below, because a failing QCOMPARE leaves the function at once and later console
        // output would then go to a list that no longer exists.
        setConsoleSink([&lines](const QString &line) { lines << line; });
        QCoro::waitFor(f.host->printer().printOn(PrinterChannel::Bluetooth, BillHost::record(cod, QStringLiteral("true"), 150000)));
        // Captures the bill again after printing to build the expected job. This works because the
        // same record drawn in the same window gives the same dots each time.
        const QImage picture = QCoro::waitFor(f.host->printer().capture(PrinterChannel::Bluetooth));
        setConsoleSink({});
        QCOMPARE(picture.width(), width);
        QCOMPARE(f.t.bluetoothPrinter.written, QList<QByteArray>{EscPos::receiptJob(picture)});
        QVERIFY(lines.contains(QStringLiteral("print result: true")));
    }

    // A print request waits two seconds, then takes the channel chosen in the profile.
    void requestTakesTheChosenChannel_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("bluetooth");
        QTest::newRow("Bluetooth") << QStringLiteral("Bluetooth") << true;
        QTest::newRow("USB") << QStringLiteral("USB") << false;
        QTest::newRow("not chosen yet") << QString() << false;
    }

    void requestTakesTheChosenChannel()
    {
        QFETCH(QString, option);
        QFETCH(bool, bluetooth);
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        if (!option.isEmpty())
            f.t.prefs().setString(QStringLiteral("printerOptionSelected"), option);
        // A Bluetooth printer is ready in every row. When the job still goes to USB, it is the
        // stored choice that decided, not which printer happened to be available.
        f.t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        const QJsonObject record = BillHost::record(cod, QStringLiteral("true"), 150000);
        f.host->printer().print(record.toVariantMap());
        // The record was handed over as a variant map and must come back equal as JSON, so the
        // text, number and truth value types have to survive the conversion.
        QCOMPARE(f.host->bill().record(), record); // shown at once
        // One millisecond short of the two seconds neither printer may have been touched, not even
        // by an attempt to connect.
        f.t.clock->advance(2s - 1ms);
        QVERIFY(f.t.usbPrinter.connectAttempts.isEmpty());
        QVERIFY(f.t.bluetoothPrinter.written.isEmpty());
        f.t.clock->advance(1ms);
        if (bluetooth) {
            QTRY_COMPARE(f.t.bluetoothPrinter.written.size(), 1);
            QVERIFY(f.t.usbPrinter.connectAttempts.isEmpty());
        } else {
            // With no USB printer stored, the program still tries to connect, under the
            // placeholder name "Not Printer". That attempt fails, and the failure is what leads to
            // the chooser.
            QTRY_COMPARE(f.t.usbPrinter.connectAttempts, QStringList{QStringLiteral("Not Printer")});
            QTRY_COMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
            QVERIFY(f.t.bluetoothPrinter.written.isEmpty());
        }
    }

    // Two rows asked for within two seconds: each prints its own shipment, in the order asked,
    // the second shown on the bill only once the first has printed.
    void quickRequestsPrintEachTheirOwn()
    {
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.t.prefs().setString(QStringLiteral("printerOptionSelected"), QStringLiteral("Bluetooth"));
        f.t.bluetoothPrinter.connectedAddress = QStringLiteral("AA:01");
        const QJsonObject first = BillHost::record(cod, QStringLiteral("true"), 150000);
        // Payment, fee and price all differ from the first record, so the two pictures differ and
        // a job printed from the wrong bill cannot pass the comparison at the end.
        const QJsonObject second = BillHost::record(QStringLiteral("ໂອນແລ້ວ"), QStringLiteral("false"), 99000);
        BillPrinter &printer = f.host->printer();
        printer.print(first.toVariantMap());
        f.t.clock->advance(1s);
        printer.print(second.toVariantMap());
        QCOMPARE(f.host->bill().record(), first);
        f.t.clock->advance(1s);
        QTRY_COMPARE(f.t.bluetoothPrinter.written.size(), 1);
        QTRY_COMPARE(f.host->bill().record(), second);
        // The second request does not print at 3 seconds, two after it was made. Its own wait
        // starts when its bill is shown, after the first has printed at 2 seconds, so a full two
        // seconds are passed here and it prints at 4.
        f.t.clock->advance(2s);
        QTRY_COMPARE(f.t.bluetoothPrinter.written.size(), 2);
        f.t.runAll();
        QCOMPARE(f.t.bluetoothPrinter.written.size(), 2);
        // Each job is its own bill's picture.
        for (const auto &[index, record] : {std::pair{0, first}, std::pair{1, second}}) {
            // Each record is put back on the bill and captured afresh to get the job it should
            // have produced. This comes last, since setting the record by hand while requests are
            // waiting would change what they print.
            f.host->bill().setRecord(record);
            const QImage picture = QCoro::waitFor(printer.capture(PrinterChannel::Bluetooth));
            QCOMPARE(f.t.bluetoothPrinter.written.at(index), EscPos::receiptJob(picture));
        }
    }

    // No USB printer chosen yet: the chooser opens; choosing one prints two seconds later and
    // closes the chooser.
    void usbChooserThenPrint()
    {
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.t.usbPrinter.printers = {QStringLiteral("XP-80C"), QStringLiteral("Office")};
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        BillPrinter &printer = f.host->printer();
        QCoro::waitFor(printer.printOn(PrinterChannel::Usb, BillHost::record(cod, QStringLiteral("true"), 150000)));
        QCOMPARE(f.t.usbPrinter.connectAttempts, QStringList{QStringLiteral("Not Printer")});
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        QCOMPARE(printer.chooser(PrinterChannel::Usb)->deviceIds(), (QStringList{QStringLiteral("XP-80C"), QStringLiteral("Office")}));
        // While the user is choosing, the printer must not count as busy, or the print that
        // follows the choice would be turned away like a second job.
        QVERIFY(!printer.busy());

        printer.chooser(PrinterChannel::Usb)->choose(QStringLiteral("XP-80C"));
        QTRY_COMPARE(printer.chooser(PrinterChannel::Usb)->connected(), QStringLiteral("XP-80C"));
        // The choice is stored under this key, so that it outlives the chooser.
        QCOMPARE(f.t.prefs().string(QStringLiteral("connected_device")), QStringLiteral("XP-80C"));
        f.t.clock->advance(2s - 1ms);
        QVERIFY(f.t.usbPrinter.sent.isEmpty());
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        f.t.clock->advance(1ms);
        QTRY_COMPARE(f.t.usbPrinter.sent.size(), 1);
        QVERIFY(!f.t.routes().contains(QStringLiteral("PrinterSheet")));
        // The job has been sent, but the printer stays busy until it is let go half a second
        // later. Another USB print in between would be ignored.
        QVERIFY(printer.busy());
        const Decoded decoded = decode(f.t.usbPrinter.sent.first());
        QCOMPARE(decoded.widthBytes, BillPrinter::wideWidth / 8);
        QCOMPARE(decoded.commands.last(), QStringLiteral("cut"));
        // Half a second after sending, the printer is let go.
        const int disconnects = f.t.usbPrinter.disconnects;
        f.t.clock->advance(500ms - 1ms);
        QCOMPARE(f.t.usbPrinter.disconnects, disconnects);
        f.t.clock->advance(1ms);
        QTRY_VERIFY(!printer.busy());
        QCOMPARE(f.t.usbPrinter.disconnects, disconnects + 1);
        setConsoleSink({});
        QVERIFY(lines.contains(QStringLiteral("USB print done")));
    }

    void usbSecondPrintWhileOneRunsIsIgnored()
    {
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.t.usbPrinter.printers = {QStringLiteral("XP-80C")};
        BillPrinter &printer = f.host->printer();
        // Connects before the prints begin, so that no chooser opens. The attempts made up to now
        // are counted below, and the first print adds one more of its own.
        QVERIFY(QCoro::waitFor(printer.chooser(PrinterChannel::Usb)->connectDevice(QStringLiteral("XP-80C"))));
        printer.bill()->setRecord(BillHost::record(cod, QStringLiteral("true"), 150000));
        const int connects = int(f.t.usbPrinter.connectAttempts.size());
        // Both are started without waiting, so the second begins while the first is still under
        // way. Waiting for each in turn would run them one after the other and never meet the case
        // under test.
        startDetached(printer.printOn(PrinterChannel::Usb), "first");
        startDetached(printer.printOn(PrinterChannel::Usb), "second");
        QTRY_COMPARE(f.t.usbPrinter.sent.size(), 1);
        // Lets the remaining timers run out, so that a second job which was merely put off, and
        // not dropped, would show itself.
        f.t.runAll();
        QCOMPARE(f.t.usbPrinter.sent.size(), 1);
        // The second never touched the printer: connecting would have let go of the first's.
        QCOMPARE(f.t.usbPrinter.connectAttempts.size(), connects + 1);
        QVERIFY(!printer.busy());
    }

    void usbRefusedJobOpensChooser()
    {
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.t.usbPrinter.printers = {QStringLiteral("XP-80C")};
        f.t.usbPrinter.sendResult = false;
        BillPrinter &printer = f.host->printer();
        // The connection succeeds, so it is the sending that fails here. That path must open the
        // chooser as well, and must clear the busy state, or no later USB print could start.
        QVERIFY(QCoro::waitFor(printer.chooser(PrinterChannel::Usb)->connectDevice(QStringLiteral("XP-80C"))));
        QCoro::waitFor(printer.printOn(PrinterChannel::Usb, BillHost::record(cod, QStringLiteral("true"), 1)));
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        QVERIFY(!printer.busy());
    }

    void bluetoothChoicePrintsAfterTwoSeconds()
    {
        Fixture f;
        QTRY_VERIFY(f.window->isExposed());
        f.t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}};
        // Pairing puts the printer in the list; being reachable is what lets the connection
        // succeed when it is chosen.
        f.t.bluetoothPrinter.reachable.insert(QStringLiteral("AA:01"));
        BillPrinter &printer = f.host->printer();
        QCoro::waitFor(printer.printOn(PrinterChannel::Bluetooth, BillHost::record(transfer, QStringLiteral("false"), 1)));
        QCOMPARE(f.t.routes().last(), QStringLiteral("PrinterSheet"));
        printer.chooser(PrinterChannel::Bluetooth)->choose(QStringLiteral("AA:01"));
        QTRY_COMPARE(printer.chooser(PrinterChannel::Bluetooth)->connected(), QStringLiteral("AA:01"));
        f.t.clock->advance(2s - 1ms);
        QVERIFY(f.t.bluetoothPrinter.written.isEmpty());
        f.t.clock->advance(1ms);
        QTRY_COMPARE(f.t.bluetoothPrinter.written.size(), 1);
        // The chooser closes by itself once the job is written, so the user is returned to the
        // screen beneath.
        QVERIFY(!f.t.routes().contains(QStringLiteral("PrinterSheet")));
    }

    void bluetoothPermissionRefusedKeepsTheList()
    {
        Fixture f;
        f.t.bluetoothPrinter.paired = {{QStringLiteral("Printer A"), QStringLiteral("AA:01")}};
        BillPrinter &printer = f.host->printer();
        QCoro::waitFor(printer.printer().openChooser(PrinterChannel::Bluetooth));
        QCOMPARE(printer.chooser(PrinterChannel::Bluetooth)->deviceIds(), QStringList{QStringLiteral("AA:01")});
        f.t.nav().closeTop();
        // The paired list is emptied between the two openings. Were the devices read again despite
        // the refusal, the chooser would now be empty; finding the old address shows that the list
        // from the first opening was kept.
        f.t.bluetoothPrinter.paired.clear();
        f.t.permissions.answers.insert(QStringLiteral("bluetoothConnect"), PermissionService::Status::Denied);
        QCoro::waitFor(printer.printer().openChooser(PrinterChannel::Bluetooth));
        QCOMPARE(printer.chooser(PrinterChannel::Bluetooth)->deviceIds(), QStringList{QStringLiteral("AA:01")});
    }
};

// The application object has to exist before the bill can be drawn, and this macro creates it
// ahead of running the test class.
QTEST_MAIN(TestPrintBillTracking)
#include "tst_print_bill_tracking.moc"
