#include "host_window.h"

#include "plugin_registration.h"

namespace {

// The native plug-ins the application library needs, in the order they are registered: the
// desktop notices of push messages and the installer's signature check come last.
constexpr const char *kPlugins[] = {
    "file_chooser", "firebase_core", "web_view", "gallery", "permissions", "bluetooth_printer", "usb_printer", "link_opening",
    "notifications", "installer_check",
};

void showWindow(void *window)
{
    ShowWindow(static_cast<HWND>(window), SW_SHOWNORMAL);
}

} // namespace

HostWindow::HostWindow(EngineProject project) : m_project(std::move(project))
{
}

HostWindow::~HostWindow()
{
    // The base destructor can no longer reach this class's onDestroy(), so the controller has to
    // be released here, while the native window still exists.
    releaseController();
}

bool HostWindow::onCreate()
{
    if (!Win32Window::onCreate())
        return false;

    std::vector<const char *> arguments;
    for (const std::string &argument : m_project.arguments)
        arguments.push_back(argument.c_str());
    const BriskoEngineProject project{m_project.assetsPath.c_str(), m_project.icuDataPath.c_str(), m_project.appLibraryPath.c_str(),
                                      nullptr, int(arguments.size()), arguments.data()};
    BriskoEngine engine = brisko_engine_create(&project);
    if (!engine)
        return false;

    const RECT frame = clientArea();
    m_controller = brisko_view_controller_create(frame.right - frame.left, frame.bottom - frame.top, engine);
    if (!m_controller)
        return false;
    engine = brisko_view_controller_get_engine(m_controller);
    if (!engine || !registerPlugins(engine, kPlugins))
        return false;
    // The engine makes its view a child of this window and shows it there; the window keeps it
    // filling the client area and focused.
    auto *view = static_cast<HWND>(brisko_view_controller_embed(m_controller, handle()));
    if (!view)
        return false;
    setChildContent(view);

    // The window appears with the first frame, never as an empty frame.
    brisko_engine_set_next_frame_callback(engine, showWindow, handle());
    brisko_view_controller_force_redraw(m_controller);
    return true;
}

void HostWindow::onDestroy()
{
    releaseController();
    Win32Window::onDestroy();
}

void HostWindow::releaseController()
{
    if (m_controller) {
        // The member is cleared first: messages arriving during the destroy call then skip the
        // engine, and a second release does nothing.
        BriskoViewController controller = m_controller;
        m_controller = nullptr;
        brisko_view_controller_destroy(controller);
    }
}

LRESULT HostWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept
{
    // A message the engine reports as handled ends here with the engine's result; the base class
    // does not see it.
    if (m_controller) {
        intptr_t result = 0;
        if (brisko_view_controller_handle_top_level_message(m_controller, window, message, wparam, lparam, &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_controller)
        brisko_engine_reload_system_fonts(brisko_view_controller_get_engine(m_controller));
    return Win32Window::messageHandler(window, message, wparam, lparam);
}
