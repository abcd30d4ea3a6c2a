#pragma once

#include <string>
#include <string_view>
#include <vector>

// Sends ready-made printer commands (ESC/POS) to a Windows printer through the print spooler,
// untouched by any driver: one RAW job per send. This is how a USB thermal printer installed
// with the vendor's or the generic text driver is reached.
namespace brisko::win32 {

// Names of the installed and connected printers (UTF-8), in the spooler's order.
std::vector<std::string> listPrinters();

enum class PrinterState {
    Ready,    // exists and takes jobs
    Missing,  // no printer of that name
    NotReady, // exists but paused, offline, in error or being deleted
};

PrinterState printerState(std::string_view name);

struct RawJobResult
{
    bool sent = false;
    std::string error; // why nothing (or not everything) was sent
};

// Sends `bytes` as one job named `documentName`. The job is cancelled, never left half-written,
// when the spooler stops taking data.
RawJobResult sendRawJob(std::string_view printerName, std::string_view documentName, std::string_view bytes);

} // namespace brisko::win32
