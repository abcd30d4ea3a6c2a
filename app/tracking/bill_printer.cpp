#include "tracking/bill_printer.h"

#include "config/config.h"
#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/item_capture.h"
#include "kit/screen.h"
#include "printing/esc_pos.h"

using namespace std::chrono_literals;

namespace {

// Between showing a shipment on the bill (or choosing a printer) and printing.
constexpr auto printDelay = 2s;
// Between a USB job sent and the disconnection.
constexpr auto usbSettle = 500ms;

} // namespace

BillPrinter::BillPrinter(Screen &host)
    : QObject(&host)
    , m_host(host)
    , m_bill(new PrintBillTracking(host.config(), host.preferences(), this))
    , m_bluetooth(new PrinterChooser(host.context(), PrinterChooser::Channel::Bluetooth, this))
    , m_usb(new PrinterChooser(host.context(), PrinterChooser::Channel::Usb, this))
{
    QObject::connect(m_bluetooth, &PrinterChooser::chosen, this, [this] { startDetached(printAfterChoice(m_bluetooth), "bill printing"); });
    QObject::connect(m_usb, &PrinterChooser::chosen, this, [this] { startDetached(printAfterChoice(m_usb), "bill printing"); });
}

void BillPrinter::print(const QVariantMap &record)
{
    startDetached(requestPrint(QJsonObject::fromVariantMap(record)), "bill printing");
}

QCoro::Task<> BillPrinter::requestPrint(QJsonObject record)
{
    // Requests wait their turn: each shows its own shipment on the bill for two seconds and
    // prints that, so a second row asked for quickly is printed after the first, not over it.
    m_requests.append(std::move(record));
    if (m_requests.size() > 1)
        co_return; // the request in front prints this one when its turn comes
    QPointer<BillPrinter> self(this);
    while (self && !m_requests.isEmpty()) {
        m_bill->setRecord(m_requests.first());
        co_await Delays::wait(printDelay);
        if (!self)
            co_return;
        const Config *config = m_host.config();
        const QString bluetooth = config && !config->printerTypes.isEmpty() ? config->printerTypes.first() : QStringLiteral("Bluetooth");
        if (m_host.preferences().string(PrefKeys::printerOptionSelected) == bluetooth)
            co_await printBill();
        else
            co_await printBillUSB();
        if (self && !m_requests.isEmpty())
            m_requests.removeFirst();
    }
}

QCoro::Task<> BillPrinter::printBill(QJsonObject record)
{
    m_bill->setRecord(record);
    return printBill();
}

QCoro::Task<> BillPrinter::printBillUSB(QJsonObject record)
{
    m_bill->setRecord(record);
    return printBillUSB();
}

QCoro::Task<QImage> BillPrinter::captureBluetooth()
{
    return ItemCapture::grab(m_bill->captureItem(), 1);
}

QCoro::Task<QImage> BillPrinter::captureUsb()
{
    const QImage picture = co_await ItemCapture::grab(m_bill->captureItem(), 2);
    if (picture.isNull())
        co_return QImage();
    co_return picture.scaledToWidth(usbWidth, Qt::SmoothTransformation);
}

QCoro::Task<> BillPrinter::printBill()
{
    QPointer<BillPrinter> self(this);
    BluetoothPrinter *printer = m_host.context().platform.bluetoothPrinter;
    if (!printer || !printer->isConnected()) {
        co_await listPairedDevices();
        co_return;
    }
    const QImage picture = co_await captureBluetooth();
    if (!self || picture.isNull())
        co_return;
    const bool result = co_await printer->write(EscPos::receiptJob(picture));
    console(QStringLiteral("print result: ") + (result ? QStringLiteral("true") : QStringLiteral("false")));
}

QCoro::Task<> BillPrinter::printBillUSB()
{
    QPointer<BillPrinter> self(this);
    UsbPrinter *printer = m_host.context().platform.usbPrinter;
    // One print at a time, decided before connecting: connecting lets go of the printer first,
    // which would break the job that runs.
    if (m_usbBusy)
        co_return;
    setUsbBusy(true);
    const QString name = m_usb->connected().isEmpty() ? QStringLiteral("Not Printer") : m_usb->connected();
    const bool connected = printer && co_await printer->connect(name);
    if (!self)
        co_return;
    if (!connected) {
        setUsbBusy(false);
        co_await listPairedDevicesUSB();
        co_return;
    }
    const QImage picture = co_await captureUsb();
    bool sent = false;
    if (self && !picture.isNull())
        sent = co_await printer->send(EscPos::billJob(picture));
    if (!self)
        co_return;
    if (sent) {
        co_await Delays::wait(usbSettle);
        if (!self)
            co_return;
        printer->disconnect();
        console(QStringLiteral("USB print done"));
    } else if (!picture.isNull()) {
        co_await listPairedDevicesUSB();
        if (!self)
            co_return;
    }
    setUsbBusy(false);
}

QCoro::Task<> BillPrinter::listPairedDevices()
{
    QPointer<BillPrinter> self(this);
    co_await m_bluetooth->initBluetooth(PrinterChooser::Permission::Required);
    if (self)
        m_bluetooth->open();
}

QCoro::Task<> BillPrinter::listPairedDevicesUSB()
{
    QPointer<BillPrinter> self(this);
    co_await m_usb->discoverUsb();
    if (self)
        m_usb->open();
}

QCoro::Task<> BillPrinter::printAfterChoice(PrinterChooser *chooser)
{
    QPointer<BillPrinter> self(this);
    co_await Delays::wait(printDelay);
    if (!self)
        co_return;
    if (chooser == m_bluetooth)
        startDetached(printBill(), "bill printing");
    else
        startDetached(printBillUSB(), "bill printing");
    chooser->close();
}

void BillPrinter::setUsbBusy(bool busy)
{
    if (m_usbBusy == busy)
        return;
    m_usbBusy = busy;
    Q_EMIT usbBusyChanged();
}
