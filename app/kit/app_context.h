#pragma once

#include "core/platform.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Navigator;
class Notifier;
class Preferences;

// What every screen and every service operation works with: the navigation stack, the
// notifier through which services reach the screen, the preference store and the machine's
// services. Handed in through constructors; the one instance of a run is also kept in the
// registry for the service operations.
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
    // The side menu and bottom bar that area screens show, made by the application (they
    // belong to the menu area, which the kit does not see).
    std::function<QObject *(QObject *screen)> makeMenuLeft;
    std::function<QObject *(QObject *screen)> makeMenuFooter;
};
