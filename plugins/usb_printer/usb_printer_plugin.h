#pragma once

#include "core/platform.h"

// USB thermal printers as the machine's print service knows them: on Windows the printers of
// the print spooler (win32/raw_printer), elsewhere the print queues of a CUPS scheduler. A job
// goes to the chosen printer untouched, as one raw job. The service's calls block, so each runs
// on a worker thread; their own time limits end them when the service stops answering.
class UsbPrinterPlugin : public UsbPrinter
{
public:
    // `server`: the CUPS scheduler to ask (a local socket path or "host[:port]"); empty for the
    // machine's own. Not used on Windows.
    explicit UsbPrinterPlugin(QString server = QString());

    QCoro::Task<QStringList> discover() override;
    QCoro::Task<bool> connect(QString name) override;
    QCoro::Task<bool> send(QByteArray bytes) override;
    void disconnect() override;

    // The printer send() uses; empty when none is connected.
    QString connectedName() const { return m_connected; }

private:
    QString m_server;
    QString m_connected;
    // Changes on every connect and disconnect, so an operation that waited can tell that the
    // printer it started with is no longer the connected one.
    quint64 m_generation = 0;
};
