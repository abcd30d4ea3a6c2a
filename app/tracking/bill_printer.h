#pragma once

#include "kit/printer_chooser.h"
#include "tracking/print_bill_tracking.h"

#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QPointer>

class Screen;

// Prints parcel bills from the shipment list: the bill it shows in its bottom layer (`bill`),
// the Bluetooth and USB printer choosers, and the printing itself. A print request shows the
// shipment on the bill and, two seconds later, prints it on the channel the shop chose in its
// profile ("printerOptionSelected": "Bluetooth", anything else means USB):
// - Bluetooth (printBill): the bill at its own width (one dot a unit), reset + picture + feed,
//   no cut; with no printer connected the Bluetooth chooser opens instead.
// - USB (printBillUSB): the bill at two pixels a unit scaled to 512 dots wide, reset + picture
//   + feed + cut; a printer that refuses the connection or the job opens the USB chooser. One
//   USB print at a time: a print asked for directly while one runs is ignored (the row menu's
//   requests queue, so they never meet one that runs).
// Choosing a printer in a chooser prints the bill two seconds later and closes the chooser.
class BillPrinter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PrintBillTracking *bill READ bill CONSTANT)
    Q_PROPERTY(bool usbBusy READ usbBusy NOTIFY usbBusyChanged)
public:
    // The USB picture's width in dots.
    static constexpr int usbWidth = 512;

    // `host`: the screen that shows the bill (the shipment list); it owns the printer.
    explicit BillPrinter(Screen &host);

    PrintBillTracking *bill() const { return m_bill; }
    PrinterChooser *bluetoothChooser() const { return m_bluetooth; }
    PrinterChooser *usbChooser() const { return m_usb; }
    bool usbBusy() const { return m_usbBusy; }

    // The row menu's "ພິມບີນຂົນສົ່ງ": shows `record` on the bill and two seconds later prints it.
    // A request made while another waits or prints takes its turn after it.
    Q_INVOKABLE void print(const QVariantMap &record);
    QCoro::Task<> requestPrint(QJsonObject record);

    // Shows `record` on the bill, then prints it over Bluetooth or USB at once.
    QCoro::Task<> printBill(QJsonObject record);
    QCoro::Task<> printBillUSB(QJsonObject record);
    // The two paths on the bill as it stands.
    QCoro::Task<> printBill();
    QCoro::Task<> printBillUSB();

    QCoro::Task<> listPairedDevices();
    QCoro::Task<> listPairedDevicesUSB();

    // The pictures the two paths send: the bill at one pixel a unit, and the bill at two scaled
    // to 512 wide. Null when the bill cannot be captured.
    QCoro::Task<QImage> captureBluetooth();
    QCoro::Task<QImage> captureUsb();

Q_SIGNALS:
    void usbBusyChanged();

private:
    QCoro::Task<> printAfterChoice(PrinterChooser *chooser);
    void setUsbBusy(bool busy);

    Screen &m_host;
    PrintBillTracking *m_bill;
    PrinterChooser *m_bluetooth;
    PrinterChooser *m_usb;
    bool m_usbBusy = false;
    QList<QJsonObject> m_requests; // print requests in the order asked, the one printing first
};
