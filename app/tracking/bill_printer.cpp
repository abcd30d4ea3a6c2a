#include "tracking/bill_printer.h"

#include "core/delays.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/item_capture.h"
#include "kit/screen.h"

using namespace std::chrono_literals;

namespace {

// Between showing a shipment on the bill (or choosing a printer) and printing.
constexpr auto printDelay = 2s;

} // namespace

BillPrinter::BillPrinter(Screen &host)
    : QObject(&host)
    , m_host(host)
    , m_bill(new PrintBillTracking(host.config(), host.preferences(), *host.context().images, this))
    , m_printer(new ShopPrinter(host.context(), PrinterChooser::Permission::Required, this))
{
    connect(m_printer, &ShopPrinter::busyChanged, this, &BillPrinter::busyChanged);
    connect(m_printer, &ShopPrinter::chosen, this, [this](PrinterChannel channel) { startDetached(printAfterChoice(channel), "bill printing"); });
}

void BillPrinter::print(const QVariantMap &record)
{
    startDetached(requestPrint(QJsonObject::fromVariantMap(record)), "bill printing");
}

QCoro::Task<> BillPrinter::requestPrint(QJsonObject record)
{
    // Requests wait their turn: each shows its own shipment on the bill for two seconds and
    // prints that, so a second row asked for quickly is printed after the first, not over it.
    m_requests.append(std::move(record));
    if (m_requests.size() > 1)
        co_return; // the request in front prints this one when its turn comes
    QPointer<BillPrinter> self(this);
    while (self && !m_requests.isEmpty()) {
        m_bill->setRecord(m_requests.first());
        co_await Delays::wait(printDelay);
        if (!self)
            co_return;
        co_await printOn(m_printer->channel());
        if (self && !m_requests.isEmpty())
            m_requests.removeFirst();
    }
}

QCoro::Task<bool> BillPrinter::printOn(PrinterChannel channel, QJsonObject record)
{
    m_bill->setRecord(record);
    return printOn(channel);
}

QCoro::Task<bool> BillPrinter::printOn(PrinterChannel channel)
{
    return m_printer->print(channel, [this](PrinterChannel on) { return capture(on); });
}

QCoro::Task<QImage> BillPrinter::capture(PrinterChannel channel)
{
    if (channel == PrinterChannel::Bluetooth)
        co_return co_await ItemCapture::grab(m_bill->captureItem(), 1);
    const QImage picture = co_await ItemCapture::grab(m_bill->captureItem(), 2);
    if (picture.isNull())
        co_return QImage();
    co_return picture.scaledToWidth(wideWidth, Qt::SmoothTransformation);
}

QCoro::Task<> BillPrinter::printAfterChoice(PrinterChannel channel)
{
    QPointer<BillPrinter> self(this);
    co_await Delays::wait(printDelay);
    if (!self)
        co_return;
    startDetached(printOn(channel), "bill printing");
    m_printer->chooser(channel)->close();
}
