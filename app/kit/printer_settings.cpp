/*
 * Turns the stored printer preferences into values a print can use, and checks a typed network
 * address before storing it. Nothing is cached: each read goes to the Preferences passed in, and a
 * paper width or port that is missing or out of range is replaced by a default on reading. The
 * network id is built from the same host and port readers that callers use on their own, so the
 * two agree on the fallback port.
 */
#include "kit/printer_settings.h"

#include "config/preference_keys.h"
#include "config/preferences.h"
#include "kit/network_printer.h"
#include "printing/esc_pos.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

// Network leaves the switch to share the last return, so a key comes back on every path.
QString paperKey(PrinterChannel channel)
{
    switch (channel) {
    case PrinterChannel::Bluetooth:
        return PrefKeys::paperWidthBluetooth;
    case PrinterChannel::Usb:
        return PrefKeys::paperWidthUsb;
    case PrinterChannel::Network:
        break;
    }
    return PrefKeys::paperWidthNetwork;
}

bool isHostName(const QString &host)
{
    // Digits and dots only is a mistyped IP address, never a name.
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (numeric.match(host).hasMatch())
        return false;
    // Labels of letters, digits and hyphens, separated by dots (RFC 1123).
    static const QRegularExpression name(QStringLiteral(
        "^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    return name.match(host).hasMatch();
}

} // namespace

PrinterChannel PrinterSettings::channel(Preferences &prefs)
{
    return channelOf(prefs.string(PrefKeys::printerOptionSelected));
}

// The match is exact, case included: "bluetooth" gives USB.
PrinterChannel PrinterSettings::channelOf(const QString &option)
{
    if (option == QLatin1String("Bluetooth"))
        return PrinterChannel::Bluetooth;
    if (option == QLatin1String("Network"))
        return PrinterChannel::Network;
    return PrinterChannel::Usb;
}

QString PrinterSettings::optionOf(PrinterChannel channel)
{
    switch (channel) {
    case PrinterChannel::Bluetooth:
        return QStringLiteral("Bluetooth");
    case PrinterChannel::Network:
        return QStringLiteral("Network");
    case PrinterChannel::Usb:
        break;
    }
    return QStringLiteral("USB");
}

int PrinterSettings::paperMillimetres(Preferences &prefs, PrinterChannel channel)
{
    return prefs.getInt(paperKey(channel)).value_or(80) == 58 ? 58 : 80;
}

void PrinterSettings::setPaperMillimetres(Preferences &prefs, PrinterChannel channel, int millimetres)
{
    // Any other width is ignored silently and the stored one stays.
    if (millimetres == 58 || millimetres == 80)
        prefs.setInt(paperKey(channel), millimetres);
}

int PrinterSettings::paperDots(Preferences &prefs, PrinterChannel channel)
{
    return paperMillimetres(prefs, channel) == 58 ? EscPos::paper58Dots : EscPos::paper80Dots;
}

QString PrinterSettings::networkHost(Preferences &prefs)
{
    return prefs.string(PrefKeys::networkPrinterHost);
}

quint16 PrinterSettings::networkPort(Preferences &prefs)
{
    const int port = prefs.getInt(PrefKeys::networkPrinterPort).value_or(NetworkPrinter::defaultPort);
    // The range is checked on the int, before narrowing: 70000 cast straight to quint16 would come
    // out as 4464.
    return port > 0 && port <= 65535 ? quint16(port) : NetworkPrinter::defaultPort;
}

QString PrinterSettings::networkId(Preferences &prefs)
{
    const QString host = networkHost(prefs);
    // Without this check an unset host would give an id such as ":9100", which is not empty and so
    // reads as a printer.
    if (host.isEmpty())
        return {};
    // An IPv6 address goes in brackets, so the port after the last colon stays readable.
    const QString shown = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shown + QLatin1Char(':') + QString::number(networkPort(prefs));
}

QString PrinterSettings::setNetworkAddress(Preferences &prefs, const QString &host, const QString &port)
{
    const QString address = host.trimmed();
    QHostAddress ip;
    if (address.isEmpty() || (!ip.setAddress(address) && !isHostName(address)))
        return QStringLiteral("ທີ່ຢູ່ເຄື່ອງພິມບໍ່ຖືກຕ້ອງ");
    const QString portText = port.trimmed();
    // An empty port skips toInt, so ok has to start true; "abc" turns it false, while "0" parses
    // and is caught by the range.
    bool ok = true;
    const int number = portText.isEmpty() ? NetworkPrinter::defaultPort : portText.toInt(&ok);
    if (!ok || number < 1 || number > 65535)
        return QStringLiteral("ພອດຕ້ອງເປັນເລກ 1 ຫາ 65535");
    // Both checks are behind us here, so a bad port leaves the old host in place too.
    prefs.setString(PrefKeys::networkPrinterHost, address);
    prefs.setInt(PrefKeys::networkPrinterPort, number);
    return {};
}
