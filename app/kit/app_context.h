#pragma once

#include "core/platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Navigator;
class Notifier;
class Preferences;
struct Services;
class ImageStore;
class FirstFrame;

// What every screen works with: the navigation stack, the notifier, the preference store, the
// server's services, the picture store and the machine's services. Made once by the
// application and handed in through constructors.
class AppContext : public QObject
{
    Q_OBJECT
public:
    AppContext(Navigator *navigator, Preferences *preferences, PlatformServices platform, QObject *parent = nullptr)
        : QObject(parent)
        , navigator(navigator)
        , preferences(preferences)
        , platform(platform)
    {
    }

    Navigator *navigator;
    Preferences *preferences;
    PlatformServices platform;
    Notifier *notifier = nullptr;
    Services *services = nullptr;
    ImageStore *images = nullptr;
    // What waits for the window's first frame (kit/first_frame.h); nullptr: nothing waits.
    FirstFrame *firstFrame = nullptr;
    // The side menu and bottom bar that area screens show, made by the application (they
    // belong to the menu area, which the kit does not see).
    std::function<QObject *(QObject *screen)> makeMenuLeft;
    std::function<QObject *(QObject *screen)> makeMenuFooter;
};
