#pragma once

#include "cups_queues.h"

// The CUPS unit (cups_queues.h) as a module of its own, usb_printer_cups, which the USB printer
// plug-in loads the first time it asks the scheduler: libcups, and the TLS, DNS-SD and Kerberos
// libraries it links, are then loaded only by a run that prints over USB, never at start-up.
#define BRISKO_CUPS_ENTRY "brisko_cups_queues"

namespace brisko::cups {

// The unit's three operations, as the module hands them out.
struct Queues
{
    std::vector<std::string> (*listPrinters)(const Scheduler &scheduler);
    PrinterState (*printerState)(const Scheduler &scheduler, std::string_view name);
    RawJobResult (*sendRawJob)(const Scheduler &scheduler, std::string_view printerName, std::string_view documentName, std::string_view bytes);
};

using QueuesEntry = const Queues *(*)();

} // namespace brisko::cups
