// Adds a printer to Wine's spooler whose port is a Unix file, or removes it, for the smoke test
// of the whole program under Wine:
//   file_printer add NAME PATH
//   file_printer remove NAME
#include "file_printer.h"
#include "text.h"

#include <windows.h>

#include <cstdio>
#include <string>

using namespace brisko::win32;

int wmain(int argc, wchar_t **argv)
{
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"add" && argc == 4) {
        if (!addFilePrinter(toUtf8(argv[2]), toUtf8(argv[3]))) {
            std::fprintf(stderr, "the printer could not be added (error %lu)\n", GetLastError());
            return 1;
        }
        return 0;
    }
    if (command == L"remove" && argc == 3) {
        removePrinter(toUtf8(argv[2]));
        return 0;
    }
    std::fprintf(stderr, "usage: file_printer add NAME PATH | file_printer remove NAME\n");
    return 2;
}
