#pragma once

#include "core/platform.h"

#include <QStringList>
#include <functional>

class QQmlEngine;
class QQuickWindow;

// The application library's entry as the engine (app/engine) calls it: the engine loads the
// library, looks up the C function named kAppEntryName and calls it once, on the UI thread, after
// the host has registered its plug-ins.
struct AppEntry
{
    QQmlEngine *qmlEngine = nullptr;  // owns what the application creates
    PlatformServices platform;        // the registered plug-ins
    QStringList arguments;            // the program's arguments, without the program itself
    // Whether the application shows its window as soon as it creates it (the engine shows the
    // view as the program's window); otherwise it is created hidden and the engine places it.
    // Shown at once, the window is mapped while the first screen loads.
    bool showWindow = false;
    // Called once: with the application's window, or with nullptr when the application could
    // not start.
    std::function<void(QQuickWindow *)> started;
};

using AppEntryFunction = void (*)(AppEntry *entry);
inline constexpr char kAppEntryName[] = "brisko_app_main";
