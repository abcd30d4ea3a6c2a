#include "bluetooth_printer_engine.h"

#include "core/clock.h"
#include "core/console.h"
#include "core/endable_wait.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QPointer>
#include <QTimer>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Waiting works the same way throughout: the handlers of whatever can end the wait record the
// outcome and fire `wake` at once; otherwise `limit`, on the program's clock, fires `wake`
// when the time limit runs out.
constexpr auto connectLimit = 10s;
constexpr auto discoveryLimit = 5s;
// No progress for this long while sending means the printer is gone.
constexpr auto writeStallLimit = 10s;

void wakeOnLimit(DelayTimer &limit, QTimer &wake)
{
    wake.setSingleShot(true);
    QObject::connect(&limit, &DelayTimer::timeout, &wake, [&wake] { wake.start(0); });
}

// The printer over Qt Bluetooth: one RFCOMM connection at a time.
class BluetoothPrinterEngine : public BluetoothPrinter
{
public:
    ~BluetoothPrinterEngine() override;

    bool isConnected() override;
    QCoro::Task<QList<BluetoothDevice>> pairedDevices() override;
    QCoro::Task<bool> connect(QString address) override;
    void disconnect() override;
    QCoro::Task<bool> write(QByteArray bytes) override;

    static bool hasPoweredAdapter();

private:
    QPointer<QBluetoothSocket> m_socket;
    // Changes on every connect and disconnect, so an operation that waited can tell that the
    // connection it started with is gone.
    quint64 m_generation = 0;
};

} // namespace

BluetoothPrinterEngine::~BluetoothPrinterEngine()
{
    delete m_socket.data();
}

bool BluetoothPrinterEngine::hasPoweredAdapter()
{
    if (QBluetoothLocalDevice::allDevices().isEmpty())
        return false;
    QBluetoothLocalDevice local;
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

bool BluetoothPrinterEngine::isConnected()
{
    return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

QCoro::Task<QList<BluetoothDevice>> BluetoothPrinterEngine::pairedDevices()
{
    QList<BluetoothDevice> devices;
    if (!hasPoweredAdapter())
        co_return devices;

    // Qt has no call for the paired list; a discovery reports the devices the system already
    // knows (paired ones among them) first, so a short one is enough.
    QBluetoothLocalDevice local;
    QBluetoothDeviceDiscoveryAgent agent;
    QTimer wake;
    DelayTimer limit;
    wakeOnLimit(limit, wake);
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::finished, &wake, [&wake] { wake.start(0); });
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::canceled, &wake, [&wake] { wake.start(0); });
    QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &wake, [&wake] { wake.start(0); });
    limit.start(discoveryLimit);
    agent.start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    co_await EndableWait(&wake, &QTimer::timeout);
    agent.stop();

    for (const QBluetoothDeviceInfo &info : agent.discoveredDevices()) {
        if (local.pairingStatus(info.address()) == QBluetoothLocalDevice::Unpaired)
            continue;
        const QString address = info.address().toString();
        const bool known = std::any_of(devices.cbegin(), devices.cend(), [&](const BluetoothDevice &d) { return d.address == address; });
        if (!known)
            devices.append(BluetoothDevice{info.name(), address});
    }
    co_return devices;
}

QCoro::Task<bool> BluetoothPrinterEngine::connect(QString address)
{
    disconnect();
    const quint64 generation = m_generation;
    const QBluetoothAddress target(address);
    if (target.isNull()) {
        console(QStringLiteral("Bluetooth printer: not an address: ") + address);
        co_return false;
    }
    if (!hasPoweredAdapter()) {
        console(QStringLiteral("Bluetooth printer: no Bluetooth adapter switched on"));
        co_return false;
    }

    auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol);
    m_socket = socket;
    bool connected = false;
    QString error;
    QTimer wake;
    DelayTimer limit;
    wakeOnLimit(limit, wake);
    QObject::connect(socket, &QBluetoothSocket::connected, &wake, [&] {
        connected = true;
        wake.start(0);
    });
    QObject::connect(socket, &QBluetoothSocket::errorOccurred, &wake, [&] {
        error = socket->errorString();
        wake.start(0);
    });
    QObject::connect(socket, &QObject::destroyed, &wake, [&wake] { wake.start(0); });
    limit.start(connectLimit);
    socket->connectToService(target, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    co_await EndableWait(&wake, &QTimer::timeout);

    if (m_generation != generation)
        co_return false; // disconnected, or another connect started, while this one waited
    if (!connected || !isConnected()) {
        console(QStringLiteral("Bluetooth printer: could not connect to ") + address + QStringLiteral(": ")
                + (error.isEmpty() ? QStringLiteral("no answer in time") : error));
        disconnect();
        co_return false;
    }
    co_return true;
}

void BluetoothPrinterEngine::disconnect()
{
    ++m_generation;
    QBluetoothSocket *socket = m_socket.data();
    m_socket = nullptr;
    if (!socket)
        return;
    // A graceful close lets bytes still queued reach the printer; the socket goes once closed,
    // or after the time limit if the printer never confirms.
    QObject::connect(socket, &QBluetoothSocket::disconnected, socket, &QObject::deleteLater);
    auto *expiry = new DelayTimer(socket);
    QObject::connect(expiry, &DelayTimer::timeout, socket, &QObject::deleteLater);
    expiry->start(connectLimit);
    socket->disconnectFromService();
    if (socket->state() == QBluetoothSocket::SocketState::UnconnectedState)
        socket->deleteLater();
}

QCoro::Task<bool> BluetoothPrinterEngine::write(QByteArray bytes)
{
    if (!isConnected())
        co_return false;
    const quint64 generation = m_generation;
    QPointer<QBluetoothSocket> socket = m_socket;
    if (socket->write(bytes) != bytes.size()) {
        console(QStringLiteral("Bluetooth printer: could not queue the job: ") + socket->errorString());
        co_return false;
    }

    // Report only once the bytes have left this machine, so that a disconnect right after
    // printing does not cut the job short.
    enum class Outcome { Sending, Sent, Failed };
    Outcome outcome = socket->bytesToWrite() == 0 ? Outcome::Sent : Outcome::Sending;
    QTimer wake;
    DelayTimer limit;
    wakeOnLimit(limit, wake);
    const auto fail = [&] {
        outcome = Outcome::Failed;
        wake.start(0);
    };
    QObject::connect(socket, &QBluetoothSocket::bytesWritten, &wake, [&] {
        if (socket->bytesToWrite() > 0) {
            if (outcome == Outcome::Sending)
                wake.stop(); // progress after the limit ran out but before the wait ended
            limit.start(writeStallLimit);
            return;
        }
        outcome = Outcome::Sent;
        wake.start(0);
    });
    QObject::connect(socket, &QBluetoothSocket::errorOccurred, &wake, fail);
    QObject::connect(socket, &QBluetoothSocket::disconnected, &wake, fail);
    QObject::connect(socket, &QObject::destroyed, &wake, fail);
    if (outcome == Outcome::Sending) {
        // Every bit of progress restarts the limit; firing with nothing recorded is a stall.
        limit.start(writeStallLimit);
        co_await EndableWait(&wake, &QTimer::timeout);
        if (outcome == Outcome::Sending) {
            console(QStringLiteral("Bluetooth printer: the printer stopped taking data"));
            outcome = Outcome::Failed;
        }
    }
    if (outcome == Outcome::Failed && m_generation == generation && socket)
        disconnect();
    co_return outcome == Outcome::Sent;
}

namespace {

BluetoothPrinter *createPrinter()
{
    return new BluetoothPrinterEngine;
}

const BluetoothPrinterModule s_module = {&createPrinter, &BluetoothPrinterEngine::hasPoweredAdapter};

} // namespace

extern "C" Q_DECL_EXPORT const BluetoothPrinterModule *brisko_bluetooth_printer()
{
    return &s_module;
}
