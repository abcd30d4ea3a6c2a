// A dwmapi.dll that records which window attributes the host sets, put beside velmora.exe in the
// tests (Wine's own DWM functions accept the call and keep nothing).
#include "call_log.h"

#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD attribute, const void *value, DWORD size)
{
    char line[64];
    if (value && size == sizeof(BOOL))
        std::snprintf(line, sizeof line, "dwm-attribute %lu %d", attribute, *static_cast<const BOOL *>(value));
    else
        std::snprintf(line, sizeof line, "dwm-attribute %lu", attribute);
    appendCallLog(line);
    return S_OK;
}
