/*
 * Installs and removes a local printer whose port name is a caller-given path, using Wine's
 * PostScript driver; adding begins with a removal, so the same name can be set up repeatedly.
 */
#include "file_printer.h"

#include "text.h"

#include <windows.h>
#include <winspool.h>

using brisko::win32::toUtf16;

void removePrinter(const std::string &name)
{
    std::wstring printerName = toUtf16(name);
    HANDLE printer = nullptr;
    // DeletePrinter needs administer access, which a handle opened with default rights may lack.
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // An unknown name fails to open, and the call then does nothing.
    if (OpenPrinterW(printerName.data(), &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

bool addFilePrinter(const std::string &name, const std::string &path)
{
    // AddPrinterW refuses a name that already exists.
    removePrinter(name);
    DRIVER_INFO_3W driver{};
    driver.cVersion = 3;
    driver.pName = const_cast<wchar_t *>(L"Wine PostScript Driver");
    driver.pDriverPath = const_cast<wchar_t *>(L"wineps.drv");
    driver.pDataFile = const_cast<wchar_t *>(L"generic.ppd");
    driver.pConfigFile = const_cast<wchar_t *>(L"wineps.drv");
    AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE *>(&driver), APD_COPY_NEW_FILES);
    // These strings must outlive AddPrinterW, since info only points into them.
    std::wstring printerName = toUtf16(name);
    std::wstring port = toUtf16(path);
    PRINTER_INFO_2W info{};
    info.pPrinterName = printerName.data();
    info.pPortName = port.data();
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<wchar_t *>(L"WinPrint");
    info.pDatatype = const_cast<wchar_t *>(L"RAW");
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    HANDLE printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE *>(&info));
    if (!printer)
        return false;
    // Closing releases the handle only; the printer stays installed until removePrinter.
    ClosePrinter(printer);
    return true;
}
