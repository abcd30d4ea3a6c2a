/* The UI engine as the host program sees it: a handful of plain C functions over opaque handles.
 * The host (a Win32 program, or the Linux one) never sees the engine's own types; any engine that
 * implements these functions can be put beside it. Texts are UTF-8; a native window is the
 * platform's window handle (HWND on Windows) carried as a pointer. */
#ifndef BRISKO_ENGINE_API_H
#define BRISKO_ENGINE_API_H

#include <stdbool.h>
#include <stdint.h>

#if defined(_WIN32)
#  if defined(BRISKO_ENGINE_BUILD)
#    define BRISKO_ENGINE_EXPORT __declspec(dllexport)
#  else
#    define BRISKO_ENGINE_EXPORT __declspec(dllimport)
#  endif
#else
#  define BRISKO_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BriskoEngine_ *BriskoEngine;
typedef struct BriskoViewController_ *BriskoViewController;
typedef struct BriskoPluginRegistrar_ *BriskoPluginRegistrar;

/* What the engine starts from. Relative paths are resolved against the folder that holds the
 * host program. */
typedef struct BriskoEngineProject
{
    const char *assets_path;        /* the engine's asset folder, e.g. "data\\assets" */
    const char *icu_data_path;      /* the engine's text data file, e.g. "data\\icudtl.dat" (an engine
                                       that carries its own, like the Qt Quick one, does not read it) */
    const char *app_library_path;   /* the application library, e.g. "data\\app.so" */
    const char *entry_point;        /* the application library's entry; NULL for its default one */
    int argument_count;             /* the program's arguments without the program itself */
    const char *const *arguments;
} BriskoEngineProject;

typedef void (*BriskoFrameCallback)(void *user_data);

/* The engine for `project`, or NULL when it cannot start (a missing asset folder or library).
 * The project is copied; the caller may release it afterwards. */
BRISKO_ENGINE_EXPORT BriskoEngine brisko_engine_create(const BriskoEngineProject *project);

/* Tears down an engine that was never handed to a view controller. */
BRISKO_ENGINE_EXPORT void brisko_engine_destroy(BriskoEngine engine);

/* The registrar through which the native plug-in `plugin_name` attaches to the engine; NULL for a
 * name the engine does not know. Valid while the engine lives. */
BRISKO_ENGINE_EXPORT BriskoPluginRegistrar brisko_engine_get_registrar(BriskoEngine engine, const char *plugin_name);

/* Attaches the plug-in that `registrar` was obtained for. */
BRISKO_ENGINE_EXPORT bool brisko_registrar_register_plugin(BriskoPluginRegistrar registrar);

/* Runs `callback` once, on the UI thread, after the next frame has been drawn. */
BRISKO_ENGINE_EXPORT void brisko_engine_set_next_frame_callback(BriskoEngine engine, BriskoFrameCallback callback, void *user_data);

/* Re-reads the system's fonts after a font change. */
BRISKO_ENGINE_EXPORT void brisko_engine_reload_system_fonts(BriskoEngine engine);

/* Reconnects the engine's output to a console created after the engine library was loaded. */
BRISKO_ENGINE_EXPORT void brisko_engine_resync_output_streams(void);

/* The DPI of a monitor (a HMONITOR on Windows); 96 means 100 %. */
BRISKO_ENGINE_EXPORT unsigned brisko_monitor_dpi(void *monitor);

/* A view of `width` x `height` physical pixels that takes over `engine` (also on failure, when
 * it is destroyed). NULL on failure, after "Failed to create view controller." on standard error. */
BRISKO_ENGINE_EXPORT BriskoViewController brisko_view_controller_create(int width, int height, BriskoEngine engine);

/* Tears down the view and its engine. */
BRISKO_ENGINE_EXPORT void brisko_view_controller_destroy(BriskoViewController controller);

/* The engine the view runs; NULL when it has none. */
BRISKO_ENGINE_EXPORT BriskoEngine brisko_view_controller_get_engine(BriskoViewController controller);

/* For a host with a window of its own (the Windows host): places the view in `parent_window` (an
 * HWND on Windows, an X11 window id carried as a pointer on X11) as a shown, frameless child window
 * filling the size the view was created for, and returns that child window: the host's child
 * content, which it resizes to its client area when its window changes size and gives the
 * keyboard focus when its window is activated; the view passes the focus on to what it shows.
 * NULL when there is no view, for a view shown as a window, or for a second, different parent. */
BRISKO_ENGINE_EXPORT void *brisko_view_controller_embed(BriskoViewController controller, void *parent_window);

/* Asks for a frame; does nothing once the first frame has been drawn. */
BRISKO_ENGINE_EXPORT void brisko_view_controller_force_redraw(BriskoViewController controller);

/* For a host without a window of its own (the Linux host): the view becomes the program's
 * top-level window, titled `title`, shown once the application's content is in it. Not for a view
 * whose native window the host has asked for. */
BRISKO_ENGINE_EXPORT void brisko_view_controller_show_window(BriskoViewController controller, const char *title);

/* For a host without a message loop of its own: runs the engine's event loop and returns the exit
 * code: 0 once the last window is closed, 1 when the application could not start, or the code
 * given to brisko_quit_event_loop. A host with its own loop (the Windows host) never calls it. */
BRISKO_ENGINE_EXPORT int brisko_run_event_loop(void);

/* Ends the loop that brisko_run_event_loop runs, with `exit_code`. May be called from any thread. */
BRISKO_ENGINE_EXPORT void brisko_quit_event_loop(int exit_code);

/* Offers a message of the top-level window to the engine before the host handles it. Returns
 * true when the engine handled it; `*result` is then the value to return from the window
 * procedure. */
BRISKO_ENGINE_EXPORT bool brisko_view_controller_handle_top_level_message(BriskoViewController controller, void *window,
                                                                          unsigned message, uintptr_t wparam, intptr_t lparam,
                                                                          intptr_t *result);

#ifdef __cplusplus
}
#endif

#endif
