/*
 * Lists the printers of one channel (Bluetooth, USB or network), shows them in a bottom sheet and
 * connects to the chosen one. One of three methods fills the device list for its channel and emits
 * changed. A choice runs through connectAndReport to connectDevice, which ends in setConnected and
 * the chosen signal, or in reportFailure and a message bar. The chooser may be deleted during any
 * wait, so each coroutine checks a guarded pointer to itself before it touches a member again.
 */
#include "kit/printer_chooser.h"

#include "config/preference_keys.h"
#include "config/preferences.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/navigator.h"
#include "kit/network_printer.h"
#include "kit/printer_sheet.h"

using namespace std::chrono_literals;

PrinterChooser::PrinterChooser(AppContext &context, Channel channel, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_channel(channel)
{
}

QVariantList PrinterChooser::devices() const
{
    QVariantList list;
    // The id serves as the detail line too, which tells apart two printers of the same name.
    for (const auto &[name, id] : m_devices)
        list << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("detail"), id}};
    return list;
}

QStringList PrinterChooser::deviceIds() const
{
    QStringList ids;
    for (const auto &device : m_devices)
        ids << device.second;
    return ids;
}

QString PrinterChooser::icon() const
{
    switch (m_channel) {
    case Channel::Bluetooth:
        return QStringLiteral("bluetooth");
    case Channel::Network:
        return QStringLiteral("lan");
    case Channel::Usb:
        break;
    }
    return QStringLiteral("print");
}

QString PrinterChooser::emptyText() const
{
    // What to do next, since an empty list alone says nothing.
    switch (m_channel) {
    case Channel::Bluetooth:
        return QStringLiteral("ບໍ່ພົບເຄື່ອງພິມ Bluetooth. ເປີດເຄື່ອງພິມ ແລະ ຈັບຄູ່ມັນກັບຄອມພິວເຕີນີ້ໃນການຕັ້ງຄ່າ Bluetooth ຂອງຄອມພິວເຕີ, "
                              "ແລ້ວກົດພິມອີກຄັ້ງ. ຫຼື ເລືອກເຄື່ອງພິມແບບອື່ນໃນໜ້າ ຕັ້ງຄ່າແອັບ.");
    case Channel::Usb:
        return QStringLiteral("ບໍ່ພົບເຄື່ອງພິມ USB. ສຽບສາຍ ແລະ ເປີດເຄື່ອງພິມ, ຕິດຕັ້ງມັນໃນຄອມພິວເຕີ, ແລ້ວກົດພິມອີກຄັ້ງ. "
                              "ຫຼື ເລືອກເຄື່ອງພິມແບບອື່ນໃນໜ້າ ຕັ້ງຄ່າແອັບ.");
    case Channel::Network:
        break;
    }
    return QStringLiteral("ຍັງບໍ່ມີເຄື່ອງພິມເຄືອຂ່າຍ: ໃສ່ທີ່ຢູ່ຂອງມັນໃນໜ້າ ຕັ້ງຄ່າແອັບ");
}

// Reads the paired Bluetooth printers. A refused permission stops it only when the permission is
// required, and then the list and the connected id stay as they were; otherwise it goes on without
// the grant.
QCoro::Task<> PrinterChooser::initBluetooth(Permission permission)
{
    QPointer<PrinterChooser> self(this);
    const bool granted = co_await Helpers::requestBluetoothPermissions(m_context);
    if (!self || (!granted && permission == Permission::Required))
        co_return;
    BluetoothPrinter *printer = m_context.platform.bluetoothPrinter;
    // The stored id counts only while the printer reports a live connection. Otherwise it is left
    // from an earlier one and is removed, so that no device is shown as connected.
    if (printer && printer->isConnected()) {
        m_connected = m_context.preferences->string(PrefKeys::connectedDevice);
    } else {
        m_context.preferences->remove(PrefKeys::connectedDevice);
        m_connected.clear();
    }
    QList<BluetoothDevice> paired;
    // Without Bluetooth support the list ends up empty, and changed is still emitted.
    if (printer)
        paired = co_await printer->pairedDevices();
    if (!self)
        co_return;
    m_devices.clear();
    for (const BluetoothDevice &device : paired)
        m_devices.append({device.name, device.address});
    Q_EMIT changed();
}

QCoro::Task<> PrinterChooser::discoverUsb()
{
    QPointer<PrinterChooser> self(this);
    QStringList names;
    if (UsbPrinter *printer = m_context.platform.usbPrinter)
        names = co_await printer->discover();
    if (!self)
        co_return;
    m_devices.clear();
    for (const QString &name : names)
        m_devices.append({name, name});
    // A USB printer has no separate address here: its name is both the label and the id passed to
    // connect.
    Q_EMIT changed();
}

void PrinterChooser::readNetworkPrinter()
{
    const QString id = PrinterSettings::networkId(*m_context.preferences);
    m_devices.clear();
    if (!id.isEmpty())
        m_devices.append({QStringLiteral("ເຄື່ອງພິມເຄືອຂ່າຍ"), id});
    // Once the stored address differs from the connected one, that connection says nothing about
    // the new address and is forgotten.
    if (m_connected != id)
        m_connected.clear();
    Q_EMIT changed();
}

void PrinterChooser::open()
{
    // One sheet at a time: a second call while it is open does nothing.
    if (m_sheet)
        return;
    auto *route = new Route(QStringLiteral("PrinterSheet"), Route::Kind::Sheet, new PrinterSheet(this),
                            QUrl(QStringLiteral("qrc:/qt/qml/Brisko/kit/PrinterSheet.qml")));
    // Set before the push, so that code reacting to the push already finds the sheet.
    m_sheet = route;
    m_context.navigator->push(route);
}

void PrinterChooser::close()
{
    if (m_sheet)
        m_context.navigator->close(m_sheet);
}

// The network channel needs nothing here, since its probe closes its own connection.
void PrinterChooser::disconnectChannel()
{
    if (m_channel == Channel::Bluetooth) {
        if (BluetoothPrinter *printer = m_context.platform.bluetoothPrinter)
            printer->disconnect();
    } else if (m_channel == Channel::Usb) {
        if (UsbPrinter *printer = m_context.platform.usbPrinter)
            printer->disconnect();
    }
}

// Tries to connect to `id` over the channel and answers whether it worked. A missing platform
// printer counts as a failed attempt. For a network printer, success means only that it answered
// the probe; no connection is kept open.
QCoro::Task<bool> PrinterChooser::connectDevice(QString id)
{
    QPointer<PrinterChooser> self(this);
    bool connected = false;
    if (m_channel == Channel::Bluetooth) {
        if (BluetoothPrinter *printer = m_context.platform.bluetoothPrinter)
            connected = co_await printer->connect(id);
    } else if (m_channel == Channel::Usb) {
        if (UsbPrinter *printer = m_context.platform.usbPrinter)
            connected = co_await printer->connect(id);
    } else if (id == PrinterSettings::networkId(*m_context.preferences)) {
        // Reached only when `id` is still the stored address; an id from an outdated list fails
        // without a probe. The probe waits up to its default connect limit of 5 seconds.
        const NetworkPrinter::Result answer = co_await NetworkPrinter::probe(PrinterSettings::networkHost(*m_context.preferences),
                                                                              PrinterSettings::networkPort(*m_context.preferences));
        connected = answer.ok;
    }
    if (!self)
        co_return false;
    if (connected) {
        // The network printer is not a device of this machine: the stored connected device
        // stays the Bluetooth or USB one.
        if (m_channel != Channel::Network)
            m_context.preferences->setString(PrefKeys::connectedDevice, id);
        setConnected(id);
        co_return true;
    }
    // Tapping the printer already connected changes nothing.
    if (id == m_connected && !id.isEmpty())
        co_return false;
    // An empty id is reported too: with nothing connected, m_connected is empty as well, and the
    // two would otherwise match and hide the failure.
    reportFailure();
    co_return false;
}

void PrinterChooser::setConnected(const QString &id)
{
    // Connecting again to the same printer emits no changed signal.
    if (m_connected == id)
        return;
    m_connected = id;
    Q_EMIT changed();
}

// Drops the current connection as well: if A was connected and B fails, m_connected ends up empty.
// The stored connected device is not touched here.
void PrinterChooser::reportFailure()
{
    disconnectChannel();
    m_connected.clear();
    Q_EMIT changed();
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ເຊື່ອມຕໍ່ຜິດພາດ");
    bar->text = QStringLiteral("ຫາອຸປະກອນບໍ່ພົບ ຫຼຶ ມີເຄື່ອງອຶ່ນເຊື່ອມຕໍ່ແລ້ວ.!");
    bar->icon = QStringLiteral("error");
    bar->background = QColor(0xFFF44336);
    // The navigator takes over the bar and deletes it after the 4 seconds.
    m_context.navigator->showMessageBar(bar, 4s);
}

// Takes the id by value, because the caller's string may be gone before the connection attempt
// ends.
QCoro::Task<> PrinterChooser::connectAndReport(QString id)
{
    QPointer<PrinterChooser> self(this);
    const bool connected = co_await connectDevice(id);
    if (self && connected)
        Q_EMIT chosen(id);
}

void PrinterChooser::choose(const QString &id)
{
    // Returns at once; the outcome arrives later as the chosen signal or the failure bar.
    startDetached(connectAndReport(id), "printer connection");
}
