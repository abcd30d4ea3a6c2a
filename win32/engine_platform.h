#pragma once

// What the Qt Quick engine (app/engine) asks of Windows itself.
namespace brisko::win32 {

// The DPI of `monitor` (an HMONITOR): the effective DPI when the system can tell it per monitor
// (Windows 8.1 and later, looked up at run time), otherwise the system's; 96 means 100 %.
unsigned monitorDpi(void *monitor);

// Points this module's C standard streams that lead nowhere at the console the host has just
// attached or created; streams the caller redirected are left alone.
void connectStandardStreamsToConsole();

} // namespace brisko::win32
