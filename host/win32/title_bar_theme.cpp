#include "title_bar_theme.h"

#include <dwmapi.h>

namespace {

// Named in the Windows SDK from Windows 11 on; understood by Windows 10 20H1 and later.
constexpr DWORD kUseImmersiveDarkMode = 20;

} // namespace

void applyTitleBarTheme(HWND window)
{
    DWORD lightApps = 1;
    DWORD size = sizeof lightApps;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightApps, &size);
    if (status != ERROR_SUCCESS)
        return;
    const BOOL dark = lightApps == 0;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}
