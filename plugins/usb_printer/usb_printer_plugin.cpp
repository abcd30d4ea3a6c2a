#include "usb_printer_plugin.h"

#include "core/console.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#if defined(Q_OS_WIN)
#include "raw_printer.h"
#else
#include "core/module_loader.h"
#include "cups_module.h"
#endif

namespace {

// The machine's print service, through the unit of this platform.
#if defined(Q_OS_WIN)
namespace queues = brisko::win32;
struct Service
{
    std::vector<std::string> list() const { return queues::listPrinters(); }
    bool ready(const std::string &name) const { return queues::printerState(name) == queues::PrinterState::Ready; }
    queues::RawJobResult send(const std::string &name, const std::string &document, const QByteArray &bytes) const
    {
        return queues::sendRawJob(name, document, std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    // Not read here; it lets the helpers below write Service{server} on either platform.
    std::string server;
};
#else
namespace queues = brisko::cups;

// The CUPS module, loaded on the first call (from a worker thread); nullptr when it cannot be.
const queues::Queues *cupsModule()
{
    return ModuleLoader::operations<queues::Queues>(QStringLiteral("usb_printer_cups"), BRISKO_CUPS_ENTRY,
                                                    QStringLiteral("The USB printers' print service client"));
}

struct Service
{
    std::vector<std::string> list() const
    {
        const queues::Queues *cups = cupsModule();
        return cups ? cups->listPrinters({server}) : std::vector<std::string>();
    }
    bool ready(const std::string &name) const
    {
        const queues::Queues *cups = cupsModule();
        return cups && cups->printerState({server}, name) == queues::PrinterState::Ready;
    }
    queues::RawJobResult send(const std::string &name, const std::string &document, const QByteArray &bytes) const
    {
        const queues::Queues *cups = cupsModule();
        if (!cups)
            return {false, "the print service's client library could not be loaded"};
        return cups->sendRawJob({server}, name, document, std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    std::string server;
};
#endif

const std::string documentName = "Brisko bill";

// The service's blocking calls, each on a worker thread. Made outside the coroutines: g++ 12
// destroys a lambda's captures twice when the lambda is made inside a co_await expression.
QFuture<std::vector<std::string>> listLater(std::string server)
{
    // Captured by value, since the worker may run after this function has returned and its
    // parameter is gone.
    return QtConcurrent::run([server] { return Service{server}.list(); });
}

QFuture<bool> readyLater(std::string server, std::string name)
{
    return QtConcurrent::run([server, name] { return Service{server}.ready(name); });
}

QFuture<queues::RawJobResult> sendLater(std::string server, std::string name, QByteArray bytes)
{
    return QtConcurrent::run([server, name, bytes] { return Service{server}.send(name, documentName, bytes); });
}

} // namespace

UsbPrinterPlugin::UsbPrinterPlugin(QString server) : m_server(std::move(server)) { }

QCoro::Task<QStringList> UsbPrinterPlugin::discover()
{
    QFuture<std::vector<std::string>> pending = listLater(m_server.toStdString());
    const std::vector<std::string> names = co_await pending;
    QStringList list;
    for (const std::string &name : names)
        list << QString::fromStdString(name);
    co_return list;
}

QCoro::Task<bool> UsbPrinterPlugin::connect(QString name)
{
    // Clears the old printer first, so send() returns false while the new one is being checked,
    // and stays so if the check fails.
    disconnect();
    // Taken after disconnect() has raised the count. If connect("A") notes 1 and connect("B") then
    // raises it to 2, A resumes, sees 2 instead of 1 and returns false without overwriting B.
    const quint64 generation = m_generation;
    QFuture<bool> pending = readyLater(m_server.toStdString(), name.toStdString());
    const bool ready = co_await pending;
    if (m_generation != generation)
        co_return false; // disconnected, or another connect started, while this one waited
    if (!ready) {
        console(QStringLiteral("USB printer: \"") + name + QStringLiteral("\" is not there or does not take jobs"));
        co_return false;
    }
    m_connected = name;
    co_return true;
}

QCoro::Task<bool> UsbPrinterPlugin::send(QByteArray bytes)
{
    if (m_connected.isEmpty())
        co_return false;
    // The job keeps its own copy of the name, so a disconnect() during the wait neither redirects
    // nor stops it.
    QFuture<queues::RawJobResult> pending = sendLater(m_server.toStdString(), m_connected.toStdString(), bytes);
    const queues::RawJobResult result = co_await pending;
    if (!result.sent)
        console(QStringLiteral("USB printer: ") + QString::fromStdString(result.error));
    co_return result.sent;
}

void UsbPrinterPlugin::disconnect()
{
    // Raised even when nothing is connected, because a connect() may still be waiting and has to
    // be told.
    ++m_generation;
    m_connected.clear();
}
