// The Linux program: starts the application through the UI engine's C interface, as velmora.exe
// does on Windows (host/win32), with the engine's own window and event loop in place of a Win32
// window and message loop. Exit code 0 after the window is closed, 1 when the engine, the view or
// the application could not start.
//
//   velmora [--report-first-frame] [Qt options] [arguments for the application]
// --report-first-frame prints "first-frame rss-kb=N" once the first frame is drawn and ends the
// run (the start-up benchmark).
#include "engine_api.h"
#include "plugin_registration.h"
#include "resident_memory.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The native plug-ins of this build, in the order they are registered.
constexpr const char *kPlugins[] = {
    "file_chooser", "notifications", "gallery", "permissions", "bluetooth_printer", "usb_printer", "link_opening", "installer_check", "web_view",
};

void reportFirstFrame(void *)
{
    std::printf("first-frame rss-kb=%ld\n", residentKilobytes());
    std::fflush(stdout);
    brisko_quit_event_loop(0);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<const char *> arguments(argv + 1, argv + argc);
    bool measureStartup = false;
    for (const char *argument : arguments)
        measureStartup = measureStartup || std::strcmp(argument, "--report-first-frame") == 0;

    BriskoViewController controller = startView(arguments, 1280, 720, kPlugins);
    if (!controller)
        return 1;
    if (measureStartup)
        brisko_engine_set_next_frame_callback(brisko_view_controller_get_engine(controller), reportFirstFrame, nullptr);
    brisko_view_controller_show_window(controller, "velmora");
    brisko_view_controller_force_redraw(controller);

    const int code = brisko_run_event_loop();
    brisko_view_controller_destroy(controller);
    return code;
}
