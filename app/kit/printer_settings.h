#pragma once

#include <QString>

class Preferences;

// The printers a print can go out on.
enum class PrinterChannel { Bluetooth, Usb, Network };

// The shop's printer as its settings screen sets it: the channel that bills and receipts take,
// the paper width of each channel's printer, and the network printer's address. Read from the
// preferences at each print, so a change counts from the next one.
struct PrinterSettings
{
    // The stored choice ("printerOptionSelected"): "Bluetooth", "USB" or "Network"; anything
    // else, as an empty store, is USB.
    static PrinterChannel channel(Preferences &prefs);
    static PrinterChannel channelOf(const QString &option);
    static QString optionOf(PrinterChannel channel);

    // The paper of `channel`'s printer in millimetres: 58 or 80 (the default).
    static int paperMillimetres(Preferences &prefs, PrinterChannel channel);
    static void setPaperMillimetres(Preferences &prefs, PrinterChannel channel, int millimetres);
    // Printable dots across that paper: 384 for 58 mm, 576 for 80 mm.
    static int paperDots(Preferences &prefs, PrinterChannel channel);

    // The network printer; an empty host when none is set.
    static QString networkHost(Preferences &prefs);
    static quint16 networkPort(Preferences &prefs);
    // "host:port", how the chooser knows the network printer; "" when none is set.
    static QString networkId(Preferences &prefs);
    // Checks and stores the address typed in the settings screen: an IP address or a host name,
    // and a port of 1 to 65535 (empty: 9100). "" when stored; otherwise the message that says
    // what is wrong, and nothing is stored.
    static QString setNetworkAddress(Preferences &prefs, const QString &host, const QString &port);
};
