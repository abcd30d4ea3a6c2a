/*
 * Finds the scale of a monitor and gives the C output streams somewhere to write. monitorDpi()
 * falls back to the system's DPI when a step of the per-monitor query fails. The streams are
 * tested one by one, so a redirected stdout stays while stderr moves to the console.
 */
#include "engine_platform.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace brisko::win32 {

namespace {

// MDT_EFFECTIVE_DPI of shellscalingapi.h.
constexpr int kEffectiveDpi = 0;
using GetDpiForMonitorFunction = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

unsigned systemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? unsigned(dpi) : 96;
}

bool leadsNowhere(FILE *stream)
{
    const int descriptor = _fileno(stream);
    // The descriptor is tested first, because _get_osfhandle() may only be given a valid one.
    return descriptor < 0 || _get_osfhandle(descriptor) < 0;
}

} // namespace

unsigned monitorDpi(void *monitor)
{
    if (monitor) {
        if (HMODULE shcore = LoadLibraryW(L"shcore.dll")) {
            const auto getDpi = reinterpret_cast<GetDpiForMonitorFunction>(
                reinterpret_cast<void (*)()>(GetProcAddress(shcore, "GetDpiForMonitor")));
            UINT x = 0;
            UINT y = 0;
            const bool known = getDpi && SUCCEEDED(getDpi(static_cast<HMONITOR>(monitor), kEffectiveDpi, &x, &y)) && x > 0;
            // getDpi points into the library, so it is released only after the call.
            FreeLibrary(shcore);
            if (known)
                return x;
        }
    }
    return systemDpi();
}

void connectStandardStreamsToConsole()
{
    if (leadsNowhere(stdout))
        std::freopen("CONOUT$", "w", stdout);
    if (leadsNowhere(stderr))
        std::freopen("CONOUT$", "w", stderr);
}

} // namespace brisko::win32
