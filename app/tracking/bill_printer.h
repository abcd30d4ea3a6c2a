#pragma once

#include "kit/shop_printer.h"
#include "tracking/print_bill_tracking.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QImage>
#include <QJsonObject>
#include <QObject>

class Screen;

// Prints parcel bills from the shipment list: the bill it shows in its bottom layer (`bill`)
// and the shop's printer (kit/shop_printer.h), which decides the channel, the choosers and the
// job. A print request shows the shipment on the bill and, two seconds later, prints it.
// The picture a channel gets:
// - Bluetooth: the bill at its own width, one dot a unit;
// - USB and network: the bill at two pixels a unit, scaled to 512 dots wide;
// each then fitted to the paper of that channel's printer.
// Choosing a printer in a chooser prints the bill on it two seconds later and closes the chooser.
class BillPrinter : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PrintBillTracking *bill READ bill CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    // The width in dots of the bill for USB and network printers.
    static constexpr int wideWidth = 512;

    // `host`: the screen that shows the bill (the shipment list); it owns the printer.
    explicit BillPrinter(Screen &host);

    PrintBillTracking *bill() const { return m_bill; }
    ShopPrinter &printer() const { return *m_printer; }
    PrinterChooser *chooser(PrinterChannel channel) const { return m_printer->chooser(channel); }
    bool busy() const { return m_printer->busy(); }

    // The row menu's "ພິມບີນຂົນສົ່ງ": shows `record` on the bill and two seconds later prints it.
    // A request made while another waits or prints takes its turn after it.
    Q_INVOKABLE void print(const QVariantMap &record);
    QCoro::Task<> requestPrint(QJsonObject record);

    // Shows `record` on the bill and prints it on `channel` at once; without a record, the bill
    // as it stands.
    QCoro::Task<bool> printOn(PrinterChannel channel, QJsonObject record);
    QCoro::Task<bool> printOn(PrinterChannel channel);

    // The picture `channel` gets before it is fitted to the paper; null when the bill cannot
    // be captured.
    QCoro::Task<QImage> capture(PrinterChannel channel);

Q_SIGNALS:
    void busyChanged();

private:
    QCoro::Task<> printAfterChoice(PrinterChannel channel);

    Screen &m_host;
    PrintBillTracking *m_bill;
    ShopPrinter *m_printer;
    QList<QJsonObject> m_requests; // print requests in the order asked, the one printing first
};
