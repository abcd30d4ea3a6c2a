#pragma once

#include <windows.h>

// Gives the window's title bar the system's app mode: dark when the user chose dark apps, light
// otherwise. When the choice cannot be read the title bar is left as it is.
void applyTitleBarTheme(HWND window);
