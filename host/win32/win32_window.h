#pragma once

#include <windows.h>

#include <string>

// A top-level window whose DPI-scaled creation, child content and basic messages are handled
// here; subclasses add behaviour through the two hooks and the message handler.
class Win32Window
{
public:
    struct Point
    {
        unsigned x;
        unsigned y;
    };
    struct Size
    {
        unsigned width;
        unsigned height;
    };

    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window &) = delete;
    Win32Window &operator=(const Win32Window &) = delete;

    // Creates the window hidden, with origin and size in logical pixels scaled to the DPI of the
    // monitor nearest to the origin. False when the system refuses or the creation hook fails.
    bool create(const std::wstring &title, const Point &origin, const Size &size);

    // Destroys the window if it still exists.
    void destroy();

    // Makes `content` the child that fills the client area and takes the keyboard focus.
    void setChildContent(HWND content);

    HWND handle() const { return m_window; }
    RECT clientArea() const;

    // Posts the quit message when the window is destroyed.
    void setQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    virtual bool onCreate();
    virtual void onDestroy();

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static Win32Window *fromHandle(HWND window);
    static const wchar_t *registeredClassName();
    static void unregisterClass();

    HWND m_window = nullptr;
    HWND m_childContent = nullptr;
    bool m_quitOnClose = false;

    static inline int s_liveWindows = 0;
    static inline bool s_classRegistered = false;
};
