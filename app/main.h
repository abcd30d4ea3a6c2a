#pragma once

#include "core/platform.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

struct Services;
class ImageStore;
class LocalStore;
class AppContext;
class ClientEnvironment;
class Config;
class Notifier;
class SessionGuard;
class Navigator;
class Preferences;
class FirstFrame;
class QQmlEngine;
class QQuickWindow;

// The application root: the shared objects of a run, the window's content and the start-up
// tasks. One per run (and one per test that starts the whole program).
class MyApp : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        PlatformServices platform;
        QString preferencesPath;     // empty: the user's configuration folder
        QStringList apiServers;      // empty: the built-in list
        bool memorySecrets = false;  // tests: secrets only in memory
        bool startTasks = true;      // the four start-up tasks of the root
        QString localStorePath;      // empty: "local-store.sqlite" in the user's data folder
        // What the first screen does not need waits for the window's first frame (the program
        // itself; tests hold it for their own window when they look at that)
        bool holdUntilFirstFrame = false;
    };

    explicit MyApp(Options options, QObject *parent = nullptr);
    ~MyApp() override;

    AppContext &context() { return *m_context; }
    Navigator &navigator() { return *m_navigator; }
    Preferences &preferences() { return *m_preferences; }
    Config &config() { return *m_config; }
    Services &services() { return *m_services; }
    ImageStore &images() { return *m_images; }
    Notifier &notifier() { return *m_notifier; }
    SessionGuard &sessionGuard() { return *m_sessionGuard; }
    ClientEnvironment &clientEnvironment() { return *m_clientEnvironment; }

    // Shows the first screen and starts the root's tasks without waiting for them.
    void start();

    // Loads the window into `engine`, shown or hidden; returns it, or nullptr when QML failed
    // to load.
    QQuickWindow *createWindow(QQmlEngine &engine, bool visible = true);
    QQuickWindow *window() const;

    QCoro::Task<> getUser();
    QCoro::Task<> requestNotificationPermission();
    QCoro::Task<> firebaseMessagingForegroundListener();
    QCoro::Task<> checkInitialMessage();

private:
    void showForegroundMessage(const PushMessage &message);
    // Opens the screen a message leads to; a shipment arrival opens the arrival check for the
    // status at `arrivedStatus`.
    void openMessage(const PushMessage &message, int arrivedStatus);

    Options m_options;
    std::unique_ptr<Preferences> m_preferences;
    std::unique_ptr<Navigator> m_navigator;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<SessionGuard> m_sessionGuard;
    std::unique_ptr<ClientEnvironment> m_clientEnvironment;
    std::unique_ptr<Config> m_config;
    std::unique_ptr<LocalStore> m_localStore; // outlives the services that use it
    std::unique_ptr<Services> m_services;
    std::unique_ptr<FirstFrame> m_firstFrame;
    std::shared_ptr<ImageStore> m_images; // shared with the engine's image provider
    QPointer<QQuickWindow> m_window;
    bool m_notificationsReady = false;
    bool m_listening = false;
};

namespace Brisko {

// The application's entry: prepares push messaging, creates the shared Config, registers it
// and starts the root in a window of `engine` (hidden when the caller places and shows it).
// Returns the root, or nullptr when the window could not be created. The engine reaches it
// through the C entry brisko_app_main (core/app_entry.h).
QCoro::Task<MyApp *> main(QQmlEngine &engine, PlatformServices platform, QStringList arguments, bool showWindow = true);

// The handler of push messages that arrive while the program is in the background.
QCoro::Task<> firebaseMessagingBackgroundHandler(PushService *push, PushMessage message);

// Registers every screen the program can show with its navigator.
void registerScreens(AppContext &context);

} // namespace Brisko
