// The parcel bill's pictures: the bill for the payment cases, with and without a logo, over the
// window (at the left) and as the two printers receive it, and both printer choosers.
#include "bill_host.h"
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "kit/printer_settings.h"
#include "printing/mono_raster.h"

#include <QCoroTask>
#include <QDir>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

// Builds a list of named shots and hands it to RenderShots through a Register object. Each shot
// signs a shop in on the TestApp, creates a BillHost in the given window and brings it to the
// state to be drawn. The payment shots, made by bill(), also capture the bill for two printer
// channels and save those images in the output directory. The chooser shots open the chooser of
// one channel, after setting the test printers or the preferences where the case needs them.
const QString cod = QStringLiteral("ຈ່າຍເຄື່ອງປາຍທາງ (COD)");
const QString transfer = QStringLiteral("ຈ່າຍເຄື່ອງຕົ້ນທາງ (ໂອນ)");

// Returns the picture as base64 text of a JPEG, because the logo goes into the user's JSON object
// as a string. The disc is centred: 40 + 120 + 40 fills the 200 pixels.
QString logoBase64()
{
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(QColor(0xFF1565C0));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFFFFC107));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(40, 40, 120, 120));
    // Painting is closed before the image is read for encoding.
    painter.end();
    return jpegBase64(logo, 85);
}

// Changes a copy of the default user and signs in with it. Without `withLogo` no logo key is
// inserted, so the user keeps whatever defaultUser() gives.
void signIn(TestApp &t, bool withLogo)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ ນະຄອນຫຼວງວຽງຈັນ"));
    if (withLogo)
        user.insert(QStringLiteral("logo"), logoBase64());
    t.signIn(user);
}

// Shows `record` on the bill and writes the two printers' pictures beside the window's.
std::function<void(TestApp &, QQuickWindow &)> bill(const QString &name, const QJsonObject &record, bool withLogo)
{
    // Captured by value: the function is run after bill() has returned, when references to its
    // arguments would dangle.
    return [name, record, withLogo](TestApp &t, QQuickWindow &window) {
        signIn(t, withLogo);
        auto *host = new BillHost(t, *qmlEngine(&window), window);
        host->bill().setRecord(record);
        // Gives the new record time to be laid out before the captures are taken.
        settle(300);
        const QDir out(RenderShots::outDir());
        // waitFor runs the event loop until the capture coroutine ends, so the image is complete
        // on the next line.
        const QImage bluetooth = QCoro::waitFor(host->printer().capture(PrinterChannel::Bluetooth));
        bluetooth.save(out.filePath(name + QStringLiteral("-bluetooth.png")));
        // The USB picture is reduced to black and white dots, then drawn back as an image with one
        // pixel for each dot.
        const MonoRaster dots = MonoRaster::fromImage(QCoro::waitFor(host->printer().capture(PrinterChannel::Usb)));
        // Grayscale8 keeps one byte per pixel, so scanLine(y)[x] is pixel x. Rows are padded to a
        // multiple of four bytes, which is why each row is reached through scanLine and not by y *
        // width.
        QImage printed(dots.width(), dots.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < dots.height(); ++y)
            for (int x = 0; x < dots.width(); ++x)
                printed.scanLine(y)[x] = dots.isBlack(x, y) ? 0 : 255;
        printed.save(out.filePath(name + QStringLiteral("-usb-dots.png")));
    };
}

QList<Shot> billShots()
{
    // The flag and the amount are passed as text, not as a bool and a number.
    const QJsonObject codRecord = BillHost::record(cod, QStringLiteral("true"), QStringLiteral("150000"));
    const QJsonObject transferRecord = BillHost::record(transfer, QStringLiteral("false"), QStringLiteral("150000"));
    // The first four names appear twice, once for the shot and once for bill(), which uses it as
    // the prefix of the printer files. Change both together.
    return {
        {QStringLiteral("bill-cod-destination-logo"), RenderShots::wide, bill(QStringLiteral("bill-cod-destination-logo"), codRecord, true)},
        {QStringLiteral("bill-cod-destination"), RenderShots::wide, bill(QStringLiteral("bill-cod-destination"), codRecord, false)},
        {QStringLiteral("bill-transfer-origin-logo"), RenderShots::wide, bill(QStringLiteral("bill-transfer-origin-logo"), transferRecord, true)},
        {QStringLiteral("bill-transfer-origin"), RenderShots::narrow, bill(QStringLiteral("bill-transfer-origin"), transferRecord, false)},
        {QStringLiteral("bill-chooser-bluetooth"), RenderShots::narrow,
         [](TestApp &t, QQuickWindow &window) {
             signIn(t, true);
             t.bluetoothPrinter.paired = {{QStringLiteral("XP-P323B ເຄື່ອງພິມໜ້າຮ້ານ"), QStringLiteral("66:32:8D:12:A0:4C")},
                                          {QStringLiteral("MPT-II"), QStringLiteral("02:3B:71:9C:10:EE")}};
             // The connected address and the remembered one both repeat the first paired entry, so
             // the three settings must be changed together.
             t.bluetoothPrinter.connectedAddress = QStringLiteral("66:32:8D:12:A0:4C");
             t.prefs().setString(QStringLiteral("connected_device"), QStringLiteral("66:32:8D:12:A0:4C"));
             auto *host = new BillHost(t, *qmlEngine(&window), window);
             QCoro::waitFor(host->printer().printer().openChooser(PrinterChannel::Bluetooth));
         }},
        {QStringLiteral("bill-chooser-usb"), RenderShots::narrow,
         [](TestApp &t, QQuickWindow &window) {
             signIn(t, true);
             t.usbPrinter.printers = {QStringLiteral("XP-80C"), QStringLiteral("POS-80_ເຄື່ອງພິມບີນ_ສາງສິນຄ້າ_ຊັ້ນສອງ_ດ້ານຫຼັງ"), QStringLiteral("Office_Laser")};
             auto *host = new BillHost(t, *qmlEngine(&window), window);
             // The name must be one of the printers listed above. It is connected before the
             // chooser opens.
             QCoro::waitFor(host->printer().chooser(PrinterChannel::Usb)->connectDevice(QStringLiteral("XP-80C")));
             QCoro::waitFor(host->printer().printer().openChooser(PrinterChannel::Usb));
         }},
        {QStringLiteral("bill-chooser-usb-none"), RenderShots::narrow,
         [](TestApp &t, QQuickWindow &window) {
             signIn(t, true);
             t.usbPrinter.printers.clear();
             auto *host = new BillHost(t, *qmlEngine(&window), window);
             QCoro::waitFor(host->printer().printer().openChooser(PrinterChannel::Usb));
         }},
        {QStringLiteral("bill-chooser-network"), RenderShots::narrow,
         [](TestApp &t, QQuickWindow &window) {
             signIn(t, true);
             PrinterSettings::setNetworkAddress(t.prefs(), QStringLiteral("192.168.100.240"), QStringLiteral("9100"));
             auto *host = new BillHost(t, *qmlEngine(&window), window);
             QCoro::waitFor(host->printer().printer().openChooser(PrinterChannel::Network));
             // The id is derived from the same preferences that hold the address, so it matches
             // the stored printer.
             host->printer().chooser(PrinterChannel::Network)->setConnected(PrinterSettings::networkId(t.prefs()));
         }},
        {QStringLiteral("bill-chooser-network-none"), RenderShots::narrow,
         [](TestApp &t, QQuickWindow &window) {
             signIn(t, true);
             // Unlike the shot above, this one stores no address and marks nothing connected.
             auto *host = new BillHost(t, *qmlEngine(&window), window);
             QCoro::waitFor(host->printer().printer().openChooser(PrinterChannel::Network));
         }},
    };
}

// Defined last on purpose of order: `cod` and `transfer`, which billShots() reads, are initialised
// before it because they stand earlier in this file.
const RenderShots::Register reg(billShots);

} // namespace
