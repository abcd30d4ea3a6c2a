#pragma once

#include <string>
#include <string_view>
#include <vector>

// Print queues of a CUPS scheduler, reached through libcups, in the shape of the Windows spooler
// unit (win32/raw_printer.h): the same three operations, so the USB printer channel is written
// once over either. Every call opens its own connection, so calls may run on any thread. No Qt
// types: this is the system side of the channel.
namespace brisko::cups {

// `server` is a scheduler's local socket path or "host[:port]"; empty means the machine's own
// scheduler (the CUPS_SERVER environment variable or client.conf, as every CUPS program).
struct Scheduler
{
    std::string server;
};

// The names of the scheduler's print queues, in its order; empty when it cannot be reached.
std::vector<std::string> listPrinters(const Scheduler &scheduler);

enum class PrinterState {
    Ready,    // exists and takes jobs
    Missing,  // no queue of that name, or the scheduler cannot be reached
    NotReady, // exists but paused (stopped) or refusing jobs
};

PrinterState printerState(const Scheduler &scheduler, std::string_view name);

struct RawJobResult
{
    bool sent = false;
    std::string error; // why nothing (or not everything) was sent
};

// Sends `bytes` as one raw job named `documentName` (document format application/vnd.cups-raw:
// no filter changes them). A job the scheduler took only in part is cancelled.
RawJobResult sendRawJob(const Scheduler &scheduler, std::string_view printerName, std::string_view documentName, std::string_view bytes);

} // namespace brisko::cups
