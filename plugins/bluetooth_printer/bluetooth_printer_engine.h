#pragma once

#include "core/platform.h"

// The Bluetooth printer over Qt Bluetooth as a module of its own, bluetooth_printer_engine, which
// the plug-in (bluetooth_printer_plugin.h) loads the first time a printer is listed, connected or
// asked about its adapter: Qt Bluetooth is then loaded only by
// a run that prints over Bluetooth, never at start-up.
#define BRISKO_BLUETOOTH_PRINTER_ENTRY "brisko_bluetooth_printer"

struct BluetoothPrinterModule
{
    // A printer with no connection; the caller owns it.
    BluetoothPrinter *(*create)();
    // Whether this machine has a Bluetooth adapter that is switched on.
    bool (*hasPoweredAdapter)();
};

using BluetoothPrinterEntry = const BluetoothPrinterModule *(*)();
