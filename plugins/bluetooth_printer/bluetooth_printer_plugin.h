#pragma once

#include "core/platform.h"

#include <memory>

// Bluetooth thermal printers over the serial-port profile (RFCOMM), through Qt Bluetooth.
// One connection at a time. Without an adapter (or with it switched off) the paired list is
// empty and connecting fails at once; with one, connecting and writing have time limits so a
// printer that stops answering never leaves the caller waiting.
//
// Qt Bluetooth lives in the module bluetooth_printer_engine (bluetooth_printer_engine.h),
// loaded the first time a printer is listed or connected, so that the start-up does not load it
// or what it links. Until then no printer can be connected.
class BluetoothPrinterPlugin : public BluetoothPrinter
{
public:
    BluetoothPrinterPlugin();
    ~BluetoothPrinterPlugin() override;

    bool isConnected() override;
    QCoro::Task<QList<BluetoothDevice>> pairedDevices() override;
    QCoro::Task<bool> connect(QString address) override;
    void disconnect() override;
    QCoro::Task<bool> write(QByteArray bytes) override;

    // Whether this machine has a Bluetooth adapter that is switched on (false when the module
    // cannot be loaded).
    static bool hasPoweredAdapter();

private:
    // The printer of the module, made on first use; nullptr when the module cannot be loaded.
    BluetoothPrinter *printer();

    std::unique_ptr<BluetoothPrinter> m_printer;
};
