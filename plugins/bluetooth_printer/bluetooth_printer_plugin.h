#pragma once

#include "core/platform.h"

#include <QPointer>

class QBluetoothSocket;

// Bluetooth thermal printers over the serial-port profile (RFCOMM), through Qt Bluetooth.
// One connection at a time. Without an adapter (or with it switched off) the paired list is
// empty and connecting fails at once; with one, connecting and writing have time limits so a
// printer that stops answering never leaves the caller waiting.
class BluetoothPrinterPlugin : public BluetoothPrinter
{
public:
    ~BluetoothPrinterPlugin() override;

    bool isConnected() override;
    QCoro::Task<QList<BluetoothDevice>> pairedDevices() override;
    QCoro::Task<bool> connect(QString address) override;
    void disconnect() override;
    QCoro::Task<bool> write(QByteArray bytes) override;

    // Whether this machine has a Bluetooth adapter that is switched on.
    static bool hasPoweredAdapter();

private:

    QPointer<QBluetoothSocket> m_socket;
    // Changes on every connect and disconnect, so an operation that waited can tell that the
    // connection it started with is gone.
    quint64 m_generation = 0;
};
