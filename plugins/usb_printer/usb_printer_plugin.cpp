#include "usb_printer_plugin.h"

#include "core/console.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#if defined(Q_OS_WIN)
#include "raw_printer.h"
#else
#include "cups_queues.h"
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
    std::string server;
};
#else
namespace queues = brisko::cups;
struct Service
{
    std::vector<std::string> list() const { return queues::listPrinters({server}); }
    bool ready(const std::string &name) const { return queues::printerState({server}, name) == queues::PrinterState::Ready; }
    queues::RawJobResult send(const std::string &name, const std::string &document, const QByteArray &bytes) const
    {
        return queues::sendRawJob({server}, name, document, std::string_view(bytes.constData(), size_t(bytes.size())));
    }
    std::string server;
};
#endif

const std::string documentName = "Brisko bill";

} // namespace

UsbPrinterPlugin::UsbPrinterPlugin(QString server) : m_server(std::move(server)) { }

QCoro::Task<QStringList> UsbPrinterPlugin::discover()
{
    const Service service{m_server.toStdString()};
    const std::vector<std::string> names = co_await QtConcurrent::run([service] { return service.list(); });
    QStringList list;
    for (const std::string &name : names)
        list << QString::fromStdString(name);
    co_return list;
}

QCoro::Task<bool> UsbPrinterPlugin::connect(QString name)
{
    disconnect();
    const quint64 generation = m_generation;
    const Service service{m_server.toStdString()};
    const std::string wanted = name.toStdString();
    const bool ready = co_await QtConcurrent::run([service, wanted] { return service.ready(wanted); });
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
    const Service service{m_server.toStdString()};
    const std::string name = m_connected.toStdString();
    const queues::RawJobResult result = co_await QtConcurrent::run([service, name, bytes] { return service.send(name, documentName, bytes); });
    if (!result.sent)
        console(QStringLiteral("USB printer: ") + QString::fromStdString(result.error));
    co_return result.sent;
}

void UsbPrinterPlugin::disconnect()
{
    ++m_generation;
    m_connected.clear();
}
