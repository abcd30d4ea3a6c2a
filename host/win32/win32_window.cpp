/*
 * Runs a top-level Win32 window on behalf of a C++ object and routes its messages to that object's
 * virtual methods. create() registers the shared window class when needed and passes the object
 * through CreateWindowW; windowProcedure stores that pointer in the window's user data on
 * WM_NCCREATE, and later messages reach messageHandler through it until WM_DESTROY clears it.
 * Subclasses build their content in onCreate, once the window exists, and release it in onDestroy.
 * A count of live objects decides when the class is unregistered.
 */
#include "win32_window.h"

#include "engine_api.h"
#include "title_bar_theme.h"

#include <cmath>

namespace {

constexpr const wchar_t kWindowClassName[] = L"BRISKO_HOST_WINDOW";
constexpr int kAppIcon = 101;

int scale(unsigned value, double factor)
{
    // Halves round away from zero: 10 at a factor of 1.25 is 12.5 and becomes 13.
    return int(std::lround(value * factor));
}

// Scales the title bar, menus and scroll bars with the monitor's DPI. The function exists from
// Windows 10 1607 on; it is looked up by name so that older systems still run the window.
void enableNonClientDpiScaling(HWND window)
{
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32)
        return;
    using Function = BOOL(WINAPI *)(HWND);
    auto function = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (function)
        function(window);
}

// A settings change that concerns the light or dark app mode.
bool isColourSetChange(LPARAM lparam)
{
    const auto *area = reinterpret_cast<const wchar_t *>(lparam);
    return area && std::wstring_view(area) == L"ImmersiveColorSet";
}

} // namespace

Win32Window::Win32Window()
{
    ++s_liveWindows;
}

Win32Window::~Win32Window()
{
    --s_liveWindows;
    // The window has to go before its class, because Windows refuses to unregister a class that
    // still has windows. Virtual calls made from here no longer reach a subclass, so a subclass
    // releases what it owns in its own destructor.
    destroy();
    if (s_liveWindows == 0)
        unregisterClass();
}

const wchar_t *Win32Window::registeredClassName()
{
    if (!s_classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = windowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kAppIcon));
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        windowClass.lpszClassName = kWindowClassName;
        if (!RegisterClassW(&windowClass))
            return nullptr;
        // Set only on success, so the next create() tries a failed registration again.
        s_classRegistered = true;
    }
    return kWindowClassName;
}

void Win32Window::unregisterClass()
{
    if (s_classRegistered)
        UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    s_classRegistered = false;
}

bool Win32Window::create(const std::wstring &title, const Point &origin, const Size &size)
{
    destroy();
    const wchar_t *className = registeredClassName();
    if (!className)
        return false;

    const POINT target{LONG(origin.x), LONG(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // Dividing by 96.0 keeps the fraction: 144 DPI gives 1.5, and a width of 1280 becomes 1920
    // physical pixels.
    const double factor = brisko_monitor_dpi(monitor) / 96.0;

    // WM_NCCREATE arrives during this call and sets m_window from the last argument, so handle()
    // already works in onCreate.
    HWND window = CreateWindowW(className, title.c_str(), WS_OVERLAPPEDWINDOW, scale(origin.x, factor), scale(origin.y, factor),
                                scale(size.width, factor), scale(size.height, factor), nullptr, nullptr,
                                GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    applyTitleBarTheme(window);
    return onCreate();
}

void Win32Window::destroy()
{
    // The hook runs here and again from WM_DESTROY, which DestroyWindow sends before it returns;
    // create() also comes through here before there is a window. An override must therefore
    // tolerate repeated calls and a null handle().
    onDestroy();
    if (m_window) {
        HWND window = m_window;
        m_window = nullptr;
        DestroyWindow(window);
    }
}

void Win32Window::setChildContent(HWND content)
{
    // The content is already this window's child: the engine that made it knows its parent
    // (a window re-parented behind its owner's back keeps its top-level style and is not drawn).
    m_childContent = content;
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::clientArea() const
{
    RECT frame{};
    GetClientRect(m_window, &frame);
    return frame;
}

LRESULT CALLBACK Win32Window::windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    if (message == WM_NCCREATE) {
        const auto *creation = reinterpret_cast<const CREATESTRUCTW *>(lparam);
        auto *that = static_cast<Win32Window *>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        enableNonClientDpiScaling(window);
        that->m_window = window;
    } else if (Win32Window *that = fromHandle(window)) {
        return that->messageHandler(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window *Win32Window::fromHandle(HWND window)
{
    // Null before WM_NCCREATE and after WM_DESTROY; windowProcedure then leaves the message to
    // DefWindowProcW.
    return reinterpret_cast<Win32Window *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    switch (message) {
    case WM_DESTROY:
        // Both handles are cleared before the hook runs, so a destroy() called from it does not
        // destroy the window a second time and no later message touches a child that is being torn
        // down.
        m_window = nullptr;
        m_childContent = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        onDestroy();
        if (m_quitOnClose)
            PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lparam);
        // The new size brings a WM_SIZE, which refits the child content.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_childContent) {
            const RECT frame = clientArea();
            MoveWindow(m_childContent, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_childContent)
            SetFocus(m_childContent);
        // DefWindowProcW is skipped because it would put the keyboard focus on the top-level
        // window itself.
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    case WM_SETTINGCHANGE:
        // Switching between light and dark app mode arrives as this message, not as a
        // colourisation change.
        if (isColourSetChange(lparam))
            applyTitleBarTheme(window);
        break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool Win32Window::onCreate()
{
    return true;
}

void Win32Window::onDestroy()
{
}
