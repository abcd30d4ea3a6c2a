#pragma once

#include "kit/network_printer.h"
#include "kit/printer_chooser.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>
#include <functional>

class AppContext;

// The shop's thermal printer, on the channel its settings chose, and the one way a picture
// reaches it: capture, fit to the paper, ESC/POS job, channel. Bills and receipts both print
// through here; each screen that prints owns one.
//
// - Bluetooth: with no printer connected the Bluetooth chooser opens and nothing is captured.
//   The job has no cut: portable printers have no cutter.
// - USB: connects to the chosen queue first (a refusal opens the USB chooser), sends the job
//   with a cut, and lets go of the printer half a second after the print service holds it. A
//   refused job opens the chooser.
// - Network: sends the job with a cut to the address of the settings over a connection of its
//   own. A refused, silent or dropped connection shows the red bar and opens the chooser.
// One print at a time on every channel, decided before anything connects: connecting lets go
// of the printer first, which would break the job that runs. A print asked for while one runs
// is ignored (false).
class ShopPrinter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // Makes the picture to print on a channel; a null picture prints nothing.
    using Capture = std::function<QCoro::Task<QImage>(PrinterChannel)>;

    // `bluetoothPermission`: whether a refused Bluetooth permission keeps the chooser closed.
    ShopPrinter(AppContext &context, PrinterChooser::Permission bluetoothPermission, QObject *parent = nullptr);

    PrinterChooser *chooser(PrinterChannel channel) const;
    bool busy() const { return m_busy; }
    // The channel of the settings now.
    PrinterChannel channel() const;
    // Printable dots across the paper of `channel`'s printer.
    int paperDots(PrinterChannel channel) const;

    // The bytes `picture` makes on `channel` with `paperDots` across: scaled down to the paper
    // when wider, reset, the picture, two lines fed, and a cut except over Bluetooth.
    static QByteArray job(const QImage &picture, PrinterChannel channel, int paperDots);

    // Prints what `capture` makes on the channel of the settings, or on `channel`; true once
    // the channel took the whole job.
    QCoro::Task<bool> print(Capture capture);
    QCoro::Task<bool> print(PrinterChannel channel, Capture capture);
    // Reads the printers `channel` can reach and shows its chooser.
    QCoro::Task<> openChooser(PrinterChannel channel);

    // Time limits of the network printer; tests shorten them.
    void setNetworkLimits(NetworkPrinter::Limits limits) { m_networkLimits = limits; }

Q_SIGNALS:
    void busyChanged();
    // A printer was chosen in one of the choosers.
    void chosen(PrinterChannel channel);

private:
    QCoro::Task<bool> printBluetooth(Capture capture);
    QCoro::Task<bool> printUsb(Capture capture);
    QCoro::Task<bool> printNetwork(Capture capture);
    void setBusy(bool busy);

    AppContext &m_context;
    PrinterChooser::Permission m_bluetoothPermission;
    PrinterChooser *m_bluetooth;
    PrinterChooser *m_usb;
    PrinterChooser *m_network;
    NetworkPrinter::Limits m_networkLimits;
    bool m_busy = false;
};
