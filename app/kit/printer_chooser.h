#pragma once

#include "core/platform.h"
#include "kit/printer_settings.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class AppContext;
class Route;

// The printers a print can go to and the bottom sheet that lists them ("ເລືອກເຊື່ອມຕໍ່"):
// the Bluetooth printers paired with this machine, known by their address, the USB printers
// set up on it, known by their name, or the network printer of the settings, known as
// "host:port". A tap connects (for the network printer: checks that it answers); the screen
// that prints decides what follows (`chosen`). A failed connection drops any connection and
// shows the red message bar.
class PrinterChooser : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(QString connected READ connected NOTIFY changed)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
public:
    using Channel = PrinterChannel;
    // Whether a refused Bluetooth permission stops the look for printers.
    enum class Permission { AnswerIgnored, Required };

    PrinterChooser(AppContext &context, Channel channel, QObject *parent = nullptr);

    Channel channel() const { return m_channel; }
    // One map per printer: "id" (the address or name connecting takes), "name" (the title) and
    // "detail" (the line under it: the address, or the name again).
    QVariantList devices() const;
    QStringList deviceIds() const;
    // The connected printer's address or name; "" when none.
    QString connected() const { return m_connected; }
    // "bluetooth", "print" or "lan": the icon of each entry.
    QString icon() const;
    // What the sheet says when it lists no printer: that none was found, and what to do.
    QString emptyText() const;
    bool isOpen() const { return !m_sheet.isNull(); }

    // Bluetooth: asks for the permissions; then, when the printer reports a connection, the
    // connected printer is the "connected_device" preference ("" when absent), otherwise that
    // preference is removed and nothing is connected; then reads the paired printers. With
    // Permission::Required a refusal stops here and the list stays as it was.
    QCoro::Task<> initBluetooth(Permission permission);
    // USB: the printers set up on this machine, collected whole. The connected printer stays.
    QCoro::Task<> discoverUsb();
    // Network: the printer of the settings, when one is set. The connected mark stays while it
    // is the same printer.
    void readNetworkPrinter();
    // Shows the sheet, unless it is open.
    void open();
    void close();
    // Connects to `id`. Success: it becomes the connected printer and the "connected_device"
    // preference. Failure, unless `id` already is the connected printer: disconnects, nothing
    // is connected, and the red bar "ເຊື່ອມຕໍ່ຜິດພາດ" shows for four seconds.
    QCoro::Task<bool> connectDevice(QString id);
    // What a print found out: `id` took a job, or the printer could not be reached (the
    // connection is dropped, nothing is connected and the red bar shows).
    void setConnected(const QString &id);
    void reportFailure();
    // A tap on an entry: connects, and on success emits `chosen`.
    Q_INVOKABLE void choose(const QString &id);

Q_SIGNALS:
    void changed();
    void chosen(const QString &id);

private:
    void disconnectChannel();
    QCoro::Task<> connectAndReport(QString id);

    AppContext &m_context;
    Channel m_channel;
    QList<QPair<QString, QString>> m_devices; // (name, id)
    QString m_connected;
    QPointer<Route> m_sheet;
};
