#include "bluetooth_printer_plugin.h"

#include "bluetooth_printer_engine.h"

#include "core/module_loader.h"

namespace {

// The module stays loaded for the rest of the process once loaded; nullptr when it cannot be.
const BluetoothPrinterModule *module()
{
    return ModuleLoader::operations<BluetoothPrinterModule>(QStringLiteral("bluetooth_printer_engine"), BRISKO_BLUETOOTH_PRINTER_ENTRY,
                                                            QStringLiteral("The Bluetooth printer's driver"));
}

} // namespace

BluetoothPrinterPlugin::BluetoothPrinterPlugin() = default;
BluetoothPrinterPlugin::~BluetoothPrinterPlugin() = default;

BluetoothPrinter *BluetoothPrinterPlugin::printer()
{
    if (!m_printer)
        if (const BluetoothPrinterModule *loaded = module())
            m_printer.reset(loaded->create());
    return m_printer.get();
}

bool BluetoothPrinterPlugin::hasPoweredAdapter()
{
    const BluetoothPrinterModule *loaded = module();
    return loaded && loaded->hasPoweredAdapter();
}

bool BluetoothPrinterPlugin::isConnected()
{
    // Nothing can be connected before the module was loaded to connect it.
    return m_printer && m_printer->isConnected();
}

QCoro::Task<QList<BluetoothDevice>> BluetoothPrinterPlugin::pairedDevices()
{
    BluetoothPrinter *bluetooth = printer();
    if (!bluetooth)
        co_return QList<BluetoothDevice>();
    co_return co_await bluetooth->pairedDevices();
}

QCoro::Task<bool> BluetoothPrinterPlugin::connect(QString address)
{
    BluetoothPrinter *bluetooth = printer();
    if (!bluetooth)
        co_return false;
    co_return co_await bluetooth->connect(std::move(address));
}

void BluetoothPrinterPlugin::disconnect()
{
    if (m_printer)
        m_printer->disconnect();
}

QCoro::Task<bool> BluetoothPrinterPlugin::write(QByteArray bytes)
{
    if (!m_printer)
        co_return false;
    co_return co_await m_printer->write(std::move(bytes));
}
