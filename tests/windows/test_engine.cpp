// An engine for the host's tests: a plain child window instead of a UI, and every call written
// to the call log so the tests can see what the host asked for and when. Like the Qt Quick engine,
// it creates its view hidden and shows it only as a child of the window the host embeds it in, so
// a host that forgot to hand its window over would show an empty frame.
//
// Environment: BRISKO_ENGINE_LOG names the log; BRISKO_TEST_ENGINE_FAIL_VIEW=1 makes view
// creation fail; BRISKO_TEST_ENGINE_HANDLED=<message number> makes the engine handle that
// top-level message itself, returning 42.
#include "call_log.h"
#include "engine_api.h"
#include "engine_platform.h"
#include "text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using brisko::win32::toUtf16;

// Implements the engine's C interface with just enough behaviour for a host to run, and logs the
// calls it receives. Creating the engine checks the data paths and sets up a fixed list of
// registrars; a view controller then joins the engine to a hidden child window. Embedding shows
// that window, and a forced redraw posts the message that draws the one logged frame and runs the
// host's callback. The callback has to be set before that message is handled, or it is never
// called. From the creation of the view on, the engine belongs to the controller, even when that
// creation fails.
struct BriskoPluginRegistrar_
{
    std::string name;
};

struct BriskoEngine_
{
    // Callers get pointers to these elements, so the list must not grow once the engine has been
    // handed out.
    std::vector<BriskoPluginRegistrar_> registrars;
    // Used for one frame only: drawFrame clears it before calling it.
    BriskoFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    bool firstFrameDrawn = false;
};

// Owns both the engine and the view window; destroying the controller ends both.
struct BriskoViewController_
{
    BriskoEngine engine = nullptr;
    HWND view = nullptr;
};

namespace {

// Posted to the view, so the frame is drawn from the host's message loop and not inside the host's
// own call.
constexpr UINT kDrawFrame = WM_APP + 1;
constexpr const wchar_t kViewClass[] = L"BRISKO_TEST_ENGINE_VIEW";
constexpr const char *kKnownPlugins[] = {
    "file_chooser", "firebase_core", "web_view", "gallery", "permissions", "bluetooth_printer", "usb_printer", "link_opening",
    "notifications", "installer_check",
};

// Finds the module from the address of a function inside it, because a null module name would give
// the program and not the module that holds the window procedure. The reference count is left
// alone, so nothing has to be released.
HMODULE thisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// Writes the upper four bits first, so 0xE0 becomes e0. With a signed char the shift could give a
// negative index. Hex keeps spaces and non-ASCII text from disturbing the log lines.
std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The null module stands for the running program, so this is the folder of the executable, with
// its closing backslash.
std::wstring programFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// Resolves the path against the program's folder, whatever the current directory is. A null or
// empty path counts as missing, and so does a file where a folder is wanted, or the reverse.
bool exists(const char *relative, bool folder)
{
    if (!relative || !*relative)
        return false;
    const DWORD attributes = GetFileAttributesW((programFolder() + toUtf16(relative)).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass for a folder, so it is ruled out
    // first.
    return attributes != INVALID_FILE_ATTRIBUTES && bool(attributes & FILE_ATTRIBUTE_DIRECTORY) == folder;
}

// Describes the view and its top-level window as name=value pairs, each with a space in front,
// which is the form the host test's field function searches for. A changed name here has to be
// changed there too.
std::string windowState(HWND view)
{
    HWND root = GetAncestor(view, GA_ROOT);
    wchar_t title[64] = {};
    GetWindowTextW(root, title, 64);
    RECT frame{};
    GetWindowRect(root, &frame);
    // A client rectangle starts at 0,0, so its right and bottom are already the width and the
    // height.
    RECT client{};
    GetClientRect(root, &client);
    RECT content{};
    GetClientRect(view, &content);
    // Reads the view's own style bit. IsWindowVisible would also demand a visible parent and give
    // 0 during the first frame, while the host's window is still hidden.
    const bool viewShown = (GetWindowLongPtrW(view, GWL_STYLE) & WS_VISIBLE) != 0;
    char text[320];
    std::snprintf(text, sizeof text, " visible=%d title=%s rect=%ld,%ld,%ld,%ld client=%ldx%ld view=%ldx%ld child=%d view-shown=%d",
                  IsWindowVisible(root) ? 1 : 0, brisko::win32::toUtf8(title).c_str(), frame.left, frame.top, frame.right, frame.bottom,
                  client.right, client.bottom, content.right, content.bottom, GetParent(view) == root ? 1 : 0, viewShown ? 1 : 0);
    return text;
}

// Logs the window state before and after the host's callback, so the two lines show what the
// callback changed. Later requests do nothing, because only the first frame counts.
void drawFrame(HWND view)
{
    auto *engine = reinterpret_cast<BriskoEngine>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (!engine || engine->firstFrameDrawn)
        return;
    engine->firstFrameDrawn = true;
    appendCallLog("frame" + windowState(view));
    if (BriskoFrameCallback callback = engine->frameCallback) {
        // Cleared before the call, so a callback that the host sets from inside this one is not
        // wiped out afterwards.
        engine->frameCallback = nullptr;
        callback(engine->frameUserData);
        appendCallLog("after-frame-callback" + windowState(view));
    }
}

LRESULT CALLBACK viewProcedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == kDrawFrame) {
        drawFrame(view);
        return 0;
    }
    if (message == WM_SETFOCUS) {
        appendCallLog("view-focus");
        return 0;
    }
    if (message == WM_PAINT) {
        // BeginPaint and EndPaint mark the area as drawn; without them Windows would keep sending
        // WM_PAINT.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(view, &paint);
        HBRUSH brush = CreateSolidBrush(RGB(0xC6, 0x28, 0x28));
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(view, &paint);
        return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

// The class name can be registered only once per module, so success is remembered. A failed
// attempt is not, and the next call tries again.
bool registerViewClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = viewProcedure;
        viewClass.hInstance = thisModule();
        viewClass.lpszClassName = kViewClass;
        registered = RegisterClassW(&viewClass) != 0;
    }
    return registered;
}

} // namespace

extern "C" {

// Logs the paths and arguments before checking anything, so they can be seen even when creation
// fails. It returns null if the assets folder, the ICU file or the library is missing.
BriskoEngine brisko_engine_create(const BriskoEngineProject *project)
{
    appendCallLog(std::string("engine-create assets=") + project->assets_path + " icu=" + project->icu_data_path
                  + " library=" + project->app_library_path + " entry=" + (project->entry_point ? project->entry_point : "(default)"));
    for (int i = 0; i < project->argument_count; ++i)
        appendCallLog("argument " + std::to_string(i) + " " + hex(project->arguments[i]));
    if (!exists(project->assets_path, true) || !exists(project->icu_data_path, false) || !exists(project->app_library_path, false)) {
        appendCallLog("engine-create-failed");
        return nullptr;
    }
    auto *engine = new BriskoEngine_;
    for (const char *name : kKnownPlugins)
        engine->registrars.push_back({name});
    return engine;
}

// Also reached through the controller's destruction and through a failed view creation, so each of
// these paths leaves this line in the log.
void brisko_engine_destroy(BriskoEngine engine)
{
    appendCallLog("engine-destroy");
    delete engine;
}

// The pointer leads into the engine's own list and is valid until the engine is destroyed. An
// unknown name gives null.
BriskoPluginRegistrar brisko_engine_get_registrar(BriskoEngine engine, const char *pluginName)
{
    appendCallLog(std::string("registrar ") + pluginName);
    for (BriskoPluginRegistrar_ &registrar : engine->registrars)
        if (registrar.name == pluginName)
            return &registrar;
    return nullptr;
}

bool brisko_registrar_register_plugin(BriskoPluginRegistrar registrar)
{
    appendCallLog("register-plugin " + registrar->name);
    return true;
}

// Holds a single callback; a second call replaces the first.
void brisko_engine_set_next_frame_callback(BriskoEngine engine, BriskoFrameCallback callback, void *userData)
{
    appendCallLog("next-frame-callback");
    engine->frameCallback = callback;
    engine->frameUserData = userData;
}

void brisko_engine_reload_system_fonts(BriskoEngine)
{
    appendCallLog("reload-system-fonts");
}

void brisko_engine_resync_output_streams(void)
{
    appendCallLog("resync-output-streams");
}

unsigned brisko_monitor_dpi(void *monitor)
{
    // The same Win32 unit the Qt Quick engine answers with on Windows.
    const unsigned dpi = brisko::win32::monitorDpi(monitor);
    appendCallLog("monitor-dpi " + std::to_string(dpi) + (monitor ? "" : " (no monitor)"));
    return dpi;
}

// Takes over the engine in either case: on failure it destroys it before returning null, so the
// caller must not destroy it again.
BriskoViewController brisko_view_controller_create(int width, int height, BriskoEngine engine)
{
    appendCallLog("view-create " + std::to_string(width) + "x" + std::to_string(height));
    const char *fail = std::getenv("BRISKO_TEST_ENGINE_FAIL_VIEW");
    HWND view = nullptr;
    // A child window needs a parent from the start. HWND_MESSAGE serves until embed moves the
    // view, and nothing appears on screen before then.
    if (!(fail && *fail == '1') && registerViewClass())
        view = CreateWindowW(kViewClass, L"", WS_CHILD, 0, 0, width, height, HWND_MESSAGE, nullptr, thisModule(), nullptr);
    if (!view) {
        std::fputs("Failed to create view controller.\n", stderr);
        brisko_engine_destroy(engine);
        return nullptr;
    }
    // drawFrame finds its engine through this value and does nothing while it is null.
    SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return new BriskoViewController_{engine, view};
}

void brisko_view_controller_destroy(BriskoViewController controller)
{
    appendCallLog("view-destroy");
    // The window goes before the engine, because its user data still points to the engine.
    DestroyWindow(controller->view);
    brisko_engine_destroy(controller->engine);
    delete controller;
}

BriskoEngine brisko_view_controller_get_engine(BriskoViewController controller)
{
    return controller->engine;
}

// Shows the view only after it has its new parent, and without activating it, so the focus the
// test looks for has to come from the host. Without a parent window the view stays hidden and the
// result is null.
void *brisko_view_controller_embed(BriskoViewController controller, void *parentWindow)
{
    appendCallLog(std::string("embed") + (parentWindow ? "" : " (no window)"));
    if (!parentWindow)
        return nullptr;
    SetParent(controller->view, static_cast<HWND>(parentWindow));
    ShowWindow(controller->view, SW_SHOWNA);
    return controller->view;
}

// Several requests before the first frame may each post a message; drawFrame ignores all but the
// first.
void brisko_view_controller_force_redraw(BriskoViewController controller)
{
    appendCallLog("force-redraw");
    if (!controller->engine->firstFrameDrawn)
        PostMessageW(controller->view, kDrawFrame, 0, 0);
}

bool brisko_view_controller_handle_top_level_message(BriskoViewController, void *, unsigned message, uintptr_t, intptr_t,
                                                     intptr_t *result)
{
    const char *handled = std::getenv("BRISKO_TEST_ENGINE_HANDLED");
    // Base 0 accepts decimal as well as 0x notation. The result is written only for the chosen
    // message and is otherwise left as the caller set it.
    if (handled && std::strtoul(handled, nullptr, 0) == message) {
        appendCallLog("top-level-message-handled " + std::to_string(message));
        *result = 42;
        return true;
    }
    return false;
}

} // extern "C"
