#include "cups_module.h"

extern "C" __attribute__((visibility("default"))) const brisko::cups::Queues *brisko_cups_queues()
{
    static const brisko::cups::Queues s_queues{&brisko::cups::listPrinters, &brisko::cups::printerState, &brisko::cups::sendRawJob};
    return &s_queues;
}
