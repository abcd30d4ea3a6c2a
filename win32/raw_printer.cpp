/*
 * Lists printers, tells whether one can take a job, and writes raw bytes through the spooler.
 * printerState() and sendRawJob() open the printer by name for each call, and its handle closes on
 * every return path. Variable-size answers are fetched in two steps, first the size, then the
 * data. A send goes document, page, data, end of page, end of document, and each step runs only if
 * the one before it succeeded.
 */
#include "raw_printer.h"

#include "text.h"

#include <windows.h>
#include <winspool.h>

#include <memory>

namespace brisko::win32 {

namespace {

// With HANDLE as its pointer type, unique_ptr holds the handle itself; it skips the deleter for
// null, so a failed open closes nothing.
struct PrinterCloser
{
    using pointer = HANDLE;
    void operator()(HANDLE handle) const { ClosePrinter(handle); }
};
using PrinterHandle = std::unique_ptr<void, PrinterCloser>;

PrinterHandle openPrinter(std::string_view name)
{
    std::wstring wide = toUtf16(name);
    HANDLE handle = nullptr;
    if (wide.empty() || !OpenPrinterW(wide.data(), &handle, nullptr))
        return PrinterHandle();
    return PrinterHandle(handle);
}

std::string lastError(const char *step)
{
    return std::string(step) + ": " + errorText(GetLastError());
}

} // namespace

std::vector<std::string> listPrinters()
{
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    std::vector<std::string> names;
    if (needed == 0)
        return names;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count))
        return names;
    // The names lie in the same buffer as the records, so they are copied out before it is freed.
    const auto *printers = reinterpret_cast<const PRINTER_INFO_4W *>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (printers[i].pPrinterName)
            names.push_back(toUtf8(printers[i].pPrinterName));
    return names;
}

PrinterState printerState(std::string_view name)
{
    PrinterHandle printer = openPrinter(name);
    if (!printer)
        return PrinterState::Missing;
    DWORD needed = 0;
    GetPrinterW(printer.get(), 2, nullptr, 0, &needed);
    if (needed == 0)
        return PrinterState::NotReady;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(printer.get(), 2, buffer.data(), needed, &needed))
        return PrinterState::NotReady;
    const auto *info = reinterpret_cast<const PRINTER_INFO_2W *>(buffer.data());
    const DWORD blocking = PRINTER_STATUS_PAUSED | PRINTER_STATUS_ERROR | PRINTER_STATUS_PENDING_DELETION | PRINTER_STATUS_OFFLINE
        | PRINTER_STATUS_NOT_AVAILABLE | PRINTER_STATUS_USER_INTERVENTION | PRINTER_STATUS_DOOR_OPEN | PRINTER_STATUS_PAPER_OUT;
    // One blocking bit is enough. Working offline is kept in Attributes, so a test of Status alone
    // would miss it.
    if ((info->Status & blocking) || (info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE))
        return PrinterState::NotReady;
    return PrinterState::Ready;
}

RawJobResult sendRawJob(std::string_view printerName, std::string_view documentName, std::string_view bytes)
{
    RawJobResult result;
    if (bytes.empty()) {
        result.error = "nothing to print";
        return result;
    }
    PrinterHandle printer = openPrinter(printerName);
    if (!printer) {
        result.error = lastError("OpenPrinter");
        return result;
    }
    std::wstring document = toUtf16(documentName);
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W info{document.empty() ? nullptr : document.data(), nullptr, dataType};
    if (StartDocPrinterW(printer.get(), 1, reinterpret_cast<BYTE *>(&info)) == 0) {
        result.error = lastError("StartDocPrinter");
        return result;
    }
    if (!StartPagePrinter(printer.get())) {
        // The error text is taken before AbortPrinter(), which could replace the thread's last
        // error.
        result.error = lastError("StartPagePrinter");
        AbortPrinter(printer.get());
        return result;
    }
    size_t offset = 0;
    while (offset < bytes.size()) {
        // At most 1 MiB per call: 2,500,000 bytes go as 1,048,576, 1,048,576 and 402,848 if each
        // write is taken whole. `offset` advances by what was written, so a short write resumes at
        // the first byte left.
        const DWORD chunk = DWORD(std::min<size_t>(bytes.size() - offset, 1u << 20));
        DWORD written = 0;
        // A success that wrote nothing counts as a failure, as the loop might otherwise never end.
        if (!WritePrinter(printer.get(), const_cast<char *>(bytes.data() + offset), chunk, &written) || written == 0) {
            result.error = lastError("WritePrinter");
            AbortPrinter(printer.get());
            return result;
        }
        offset += written;
    }
    if (!EndPagePrinter(printer.get())) {
        result.error = lastError("EndPagePrinter");
        AbortPrinter(printer.get());
        return result;
    }
    if (!EndDocPrinter(printer.get())) {
        result.error = lastError("EndDocPrinter");
        return result;
    }
    // Means that the spooler accepted the whole job, not that it is on paper.
    result.sent = true;
    return result;
}

} // namespace brisko::win32
