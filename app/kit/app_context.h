#pragma once

#include "platform/platform.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Navigator;
class Preferences;

// What every screen and every service operation works with: the navigation stack, the
// preference store and the machine's services. Handed in through constructors; the one
// instance of a run is also kept in the registry for the service operations.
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
    // Server addresses to try instead of the built-in list (tests and the screen renderer).
    QStringList apiServers;
};
