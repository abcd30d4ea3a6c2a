/*
 * Prints a picture on the Bluetooth, USB or network printer and, when that printer can't be used,
 * opens the chooser for its channel. A print marks the object busy, takes its channel's path and
 * clears the mark at the end; each path asks the capture for a picture only once it has a
 * connection or, for the network, an address. The object may be deleted during any wait, so the
 * coroutines hold a QPointer to it and test that before touching members again.
 */
#include "kit/shop_printer.h"

#include "config/preferences.h"
#include "core/console.h"
#include "core/delays.h"
#include "kit/app_context.h"
#include "printing/esc_pos.h"

#include <QPointer>

using namespace std::chrono_literals;

namespace {

// Between a USB job held by the print service and letting go of the printer.
constexpr auto usbSettle = 500ms;

} // namespace

ShopPrinter::ShopPrinter(AppContext &context, PrinterChooser::Permission bluetoothPermission, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_bluetoothPermission(bluetoothPermission)
    , m_bluetooth(new PrinterChooser(context, PrinterChannel::Bluetooth, this))
    , m_usb(new PrinterChooser(context, PrinterChannel::Usb, this))
    , m_network(new PrinterChooser(context, PrinterChannel::Network, this))
{
    // Each chooser reports an id; listeners here get the channel instead, so one signal serves all
    // three.
    for (PrinterChooser *chooser : {m_bluetooth, m_usb, m_network})
        QObject::connect(chooser, &PrinterChooser::chosen, this, [this, chooser] { Q_EMIT chosen(chooser->channel()); });
}

PrinterChooser *ShopPrinter::chooser(PrinterChannel channel) const
{
    switch (channel) {
    case PrinterChannel::Bluetooth:
        return m_bluetooth;
    case PrinterChannel::Network:
        return m_network;
    case PrinterChannel::Usb:
        break;
    }
    return m_usb;
}

PrinterChannel ShopPrinter::channel() const
{
    return PrinterSettings::channel(*m_context.preferences);
}

int ShopPrinter::paperDots(PrinterChannel channel) const
{
    return PrinterSettings::paperDots(*m_context.preferences, channel);
}

QByteArray ShopPrinter::job(const QImage &picture, PrinterChannel channel, int paperDots)
{
    // The picture is scaled before the job is built; Bluetooth gets the receipt form of the job,
    // USB and network the bill form.
    const QImage fitted = EscPos::fitToWidth(picture, paperDots);
    return channel == PrinterChannel::Bluetooth ? EscPos::receiptJob(fitted) : EscPos::billJob(fitted);
}

QCoro::Task<bool> ShopPrinter::print(Capture capture)
{
    return print(channel(), std::move(capture));
}

QCoro::Task<bool> ShopPrinter::print(PrinterChannel channel, Capture capture)
{
    // A second print during a running one is refused at once, not queued. Busy also covers the
    // time a path spends opening the chooser.
    if (m_busy)
        co_return false;
    QPointer<ShopPrinter> self(this);
    setBusy(true);
    bool printed = false;
    switch (channel) {
    case PrinterChannel::Bluetooth:
        printed = co_await printBluetooth(std::move(capture));
        break;
    case PrinterChannel::Usb:
        printed = co_await printUsb(std::move(capture));
        break;
    case PrinterChannel::Network:
        printed = co_await printNetwork(std::move(capture));
        break;
    }
    // The result sits in the coroutine's own frame, so it can still be returned when the object is
    // gone.
    if (self)
        setBusy(false);
    co_return printed;
}

QCoro::Task<bool> ShopPrinter::printBluetooth(Capture capture)
{
    QPointer<ShopPrinter> self(this);
    BluetoothPrinter *printer = m_context.platform.bluetoothPrinter;
    if (!printer || !printer->isConnected()) {
        // This waits until the sheet is opened, not for a choice. The print ends as false and is
        // not resumed; a later choice arrives through the chosen signal.
        co_await openChooser(PrinterChannel::Bluetooth);
        co_return false;
    }
    const QImage picture = co_await capture(PrinterChannel::Bluetooth);
    // A null picture ends the print quietly: no chooser opens, as the printer is not at fault.
    if (!self || picture.isNull())
        co_return false;
    const bool result = co_await printer->write(job(picture, PrinterChannel::Bluetooth, paperDots(PrinterChannel::Bluetooth)));
    console(QStringLiteral("print result: ") + (result ? QStringLiteral("true") : QStringLiteral("false")));
    // Nothing of this object is used after the write, so no further check of self is needed.
    co_return result;
}

QCoro::Task<bool> ShopPrinter::printUsb(Capture capture)
{
    QPointer<ShopPrinter> self(this);
    UsbPrinter *printer = m_context.platform.usbPrinter;
    // With no printer chosen, connect is still asked, under this placeholder name; a false answer
    // leads to the chooser.
    const QString name = m_usb->connected().isEmpty() ? QStringLiteral("Not Printer") : m_usb->connected();
    const bool connected = printer && co_await printer->connect(name);
    if (!self)
        co_return false;
    if (!connected) {
        co_await openChooser(PrinterChannel::Usb);
        co_return false;
    }
    const QImage picture = co_await capture(PrinterChannel::Usb);
    if (!self || picture.isNull())
        co_return false;
    const bool sent = co_await printer->send(job(picture, PrinterChannel::Usb, paperDots(PrinterChannel::Usb)));
    if (!self)
        co_return false;
    // The printer can also drop out between connecting and sending, so a failed send leads to the
    // chooser as well.
    if (!sent) {
        co_await openChooser(PrinterChannel::Usb);
        co_return false;
    }
    co_await Delays::wait(usbSettle);
    // The job was already accepted, so the answer is true even if the object went away during the
    // wait; the disconnect and the log line are then skipped.
    if (!self)
        co_return true;
    printer->disconnect();
    console(QStringLiteral("USB print done"));
    co_return true;
}

QCoro::Task<bool> ShopPrinter::printNetwork(Capture capture)
{
    QPointer<ShopPrinter> self(this);
    Preferences &prefs = *m_context.preferences;
    const QString id = PrinterSettings::networkId(prefs);
    // Only a missing address is caught before the capture; whether the printer answers shows when
    // the job is sent.
    if (id.isEmpty()) {
        co_await openChooser(PrinterChannel::Network);
        co_return false;
    }
    const QImage picture = co_await capture(PrinterChannel::Network);
    if (!self || picture.isNull())
        co_return false;
    const NetworkPrinter::Result result = co_await NetworkPrinter::send(PrinterSettings::networkHost(prefs), PrinterSettings::networkPort(prefs),
                                                                        job(picture, PrinterChannel::Network, paperDots(PrinterChannel::Network)),
                                                                        m_networkLimits);
    if (!self)
        co_return result.ok;
    if (result.ok) {
        m_network->setConnected(id);
        console(QStringLiteral("network print done: ") + id);
        co_return true;
    }
    console(QStringLiteral("network print failed: ") + id + QStringLiteral(": ") + result.error);
    // The failure is reported first, which clears the connected mark, so the sheet opened next
    // does not show this printer as connected.
    m_network->reportFailure();
    co_await openChooser(PrinterChannel::Network);
    co_return false;
}

QCoro::Task<> ShopPrinter::openChooser(PrinterChannel channel)
{
    QPointer<ShopPrinter> self(this);
    PrinterChooser *target = chooser(channel);
    switch (channel) {
    case PrinterChannel::Bluetooth:
        co_await target->initBluetooth(m_bluetoothPermission);
        break;
    case PrinterChannel::Usb:
        co_await target->discoverUsb();
        break;
    case PrinterChannel::Network:
        target->readNetworkPrinter();
        break;
    }
    // The list is refreshed before the sheet opens, and the wait for it may outlive this object,
    // which owns the choosers; target is used only while self is still set.
    if (self)
        target->open();
}

void ShopPrinter::setBusy(bool busy)
{
    // Only a real change is signalled.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}
