#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>

// A thermal printer on the shop's network, taking ESC/POS jobs as raw bytes on a TCP port
// (9100 on nearly every model). Each job opens a connection of its own and closes it at the
// end, so the printer is free for the other machines of the shop between jobs.
//
// Nothing here hangs: connecting has a time limit, and so does each stretch of a job in which
// no byte leaves this machine (a printer that accepts and stops reading, out of paper or with
// its cover open). A refused, timed-out or dropped connection is a failure, never a print.
namespace NetworkPrinter {

constexpr quint16 defaultPort = 9100;

struct Limits
{
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds stall{10000};
};

struct Result
{
    bool ok = false;
    QString error; // why not, for the console; "" when ok
};

// Connects to `host`:`port` and closes again: whether a printer answers there.
QCoro::Task<Result> probe(QString host, quint16 port, Limits limits = {});
// Sends `job` whole and closes: ok once every byte has been handed to the network.
QCoro::Task<Result> send(QString host, quint16 port, QByteArray job, Limits limits = {});

} // namespace NetworkPrinter
