// A host for the embedding tests on X11: the Windows host's part played with an X11 window of its
// own. Like velmora.exe it creates its window hidden, starts the engine from "data" beside the
// program, registers the Windows host's plug-ins in the Windows host's order, hands its window to
// the engine (brisko_view_controller_embed), keeps the view it gets back filling its window and
// focused, shows its window with the first frame, and on a close request tears down view and
// engine and ends with 0. It knows no Qt type: only host/engine_api.h and xcb.
//
// X11 gives every program a connection of its own: this host's window's events (resize, focus,
// close) arrive on the host's connection, read by a thread of its own, while the UI thread runs
// the engine's event loop. The thread only makes requests on the host's own connection, and asks
// the engine to end its loop, which the interface allows from any thread.
//
// Giving the child content the focus is SetFocus on Windows. On X11 a focus change carries a time,
// and a program may move the focus on only with a time at least as late: the host takes the
// server's time (a property change on its window), sets the focus to the content with it and tells
// the content so, as an XEmbed embedder does, so that the content may pass the focus on.
//
// stdout: "host-window <id>", "view-window <id>", "host-shown".
#include "engine_api.h"
#include "plugin_registration.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The Windows host's plug-ins, in its order.
constexpr const char *kPlugins[] = {
    "file_chooser", "firebase_core", "web_view", "gallery", "permissions", "bluetooth_printer", "usb_printer", "link_opening",
    "notifications", "installer_check",
};

// The host's own background: wherever the engine draws nothing, a capture shows this colour.
constexpr uint32_t kHostBackground = 0xFF00FF;

struct Host
{
    xcb_connection_t *connection = nullptr;
    xcb_window_t window = 0;
    xcb_window_t content = 0; // the engine's view, the child content
    xcb_atom_t protocols = 0;
    xcb_atom_t deleteWindow = 0;
    xcb_atom_t focusTime = 0; // the property changed to learn the server's time
    xcb_atom_t xembed = 0;
};

constexpr uint32_t kXEmbedFocusIn = 4;
constexpr uint32_t kXEmbedFocusCurrent = 0;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

void fillClientArea(Host &host, uint32_t width, uint32_t height)
{
    const uint32_t geometry[] = {0, 0, width, height};
    xcb_configure_window(host.connection, host.content,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, geometry);
    xcb_flush(host.connection);
}

// Asks for the server's time: it comes with the property change's notice.
void askForTime(Host &host)
{
    xcb_change_property(host.connection, XCB_PROP_MODE_APPEND, host.window, host.focusTime, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(host.connection);
}

void focusContent(Host &host, xcb_timestamp_t time)
{
    xcb_set_input_focus(host.connection, XCB_INPUT_FOCUS_PARENT, host.content, time);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = host.content;
    message.type = host.xembed;
    message.data.data32[0] = time;
    message.data.data32[1] = kXEmbedFocusIn;
    message.data.data32[2] = kXEmbedFocusCurrent;
    xcb_send_event(host.connection, 0, host.content, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(host.connection);
}

void showWindow(void *data)
{
    auto *host = static_cast<Host *>(data);
    xcb_map_window(host->connection, host->window);
    xcb_flush(host->connection);
    std::printf("host-shown\n");
    std::fflush(stdout);
}

// What the Windows host's window procedure does with WM_SIZE, WM_ACTIVATE and WM_CLOSE.
void readEvents(Host &host)
{
    while (xcb_generic_event_t *event = xcb_wait_for_event(host.connection)) {
        const uint8_t type = event->response_type & 0x7f;
        bool destroyed = false;
        if (type == XCB_CONFIGURE_NOTIFY) {
            const auto *configure = reinterpret_cast<xcb_configure_notify_event_t *>(event);
            if (configure->window == host.window)
                fillClientArea(host, configure->width, configure->height);
        } else if (type == XCB_FOCUS_IN) {
            // The window itself got the focus (activated, or the focus fell back to it), not one
            // of its children: the child content takes it, as SetFocus on activation does.
            const auto *focus = reinterpret_cast<xcb_focus_in_event_t *>(event);
            const bool itself = focus->detail == XCB_NOTIFY_DETAIL_ANCESTOR || focus->detail == XCB_NOTIFY_DETAIL_NONLINEAR
                || focus->detail == XCB_NOTIFY_DETAIL_INFERIOR;
            if (focus->event == host.window && itself && focus->mode != XCB_NOTIFY_MODE_GRAB)
                askForTime(host);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto *property = reinterpret_cast<xcb_property_notify_event_t *>(event);
            if (property->window == host.window && property->atom == host.focusTime)
                focusContent(host, property->time);
        } else if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->window == host.window && message->type == host.protocols && message->data.data32[0] == host.deleteWindow)
                brisko_quit_event_loop(0);
        } else if (type == XCB_DESTROY_NOTIFY) {
            destroyed = reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == host.window;
        }
        std::free(event);
        if (destroyed)
            return;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<const char *> arguments(argv + 1, argv + argc);
    Host host;
    int screenNumber = 0;
    host.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(host.connection)) {
        std::fputs("No X11 display.\n", stderr);
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(host.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;

    // Created hidden, at (10, 10), 1280 x 720, titled "velmora", closed through WM_DELETE_WINDOW.
    host.window = xcb_generate_id(host.connection);
    const uint32_t values[] = {kHostBackground,
                               XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(host.connection, XCB_COPY_FROM_PARENT, host.window, screen->root, 10, 10, 1280, 720, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "velmora";
    xcb_change_property(host.connection, XCB_PROP_MODE_REPLACE, host.window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof title - 1, title);
    host.protocols = atom(host.connection, "WM_PROTOCOLS");
    host.deleteWindow = atom(host.connection, "WM_DELETE_WINDOW");
    host.focusTime = atom(host.connection, "_BRISKO_FOCUS_TIME");
    host.xembed = atom(host.connection, "_XEMBED");
    xcb_change_property(host.connection, XCB_PROP_MODE_REPLACE, host.window, host.protocols, XCB_ATOM_ATOM, 32, 1, &host.deleteWindow);
    xcb_flush(host.connection);
    std::printf("host-window %u\n", host.window);
    std::fflush(stdout);

    BriskoViewController controller = startView(arguments, 1280, 720, kPlugins);
    if (!controller)
        return 1;
    host.content = xcb_window_t(reinterpret_cast<uintptr_t>(brisko_view_controller_embed(controller, reinterpret_cast<void *>(uintptr_t(host.window)))));
    if (!host.content) {
        brisko_view_controller_destroy(controller);
        return 1;
    }
    std::printf("view-window %u\n", host.content);
    std::fflush(stdout);
    fillClientArea(host, 1280, 720);
    brisko_engine_set_next_frame_callback(brisko_view_controller_get_engine(controller), showWindow, &host);
    brisko_view_controller_force_redraw(controller);

    std::thread reader(readEvents, std::ref(host));
    const int code = brisko_run_event_loop();
    brisko_view_controller_destroy(controller);
    xcb_destroy_window(host.connection, host.window);
    xcb_flush(host.connection);
    reader.join();
    xcb_disconnect(host.connection);
    return code;
}
