#include "main.h"

#include "config/local_store.h"
#include "services/services.h"
#include "config/config.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "config/secret_store.h"
#include "core/app_entry.h"
#include "core/console.h"
#include "core/delays.h"
#include "core/detached.h"
#include "core/endable_wait.h"
#include "core/startup_stages.h"
#include "home/home.h"
#include "home/home_routes.h"
#include "kit/app_context.h"
#include "kit/first_frame.h"
#include "kit/fonts.h"
#include "kit/helpers.h"
#include "kit/image_store.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "kit/scan_guard.h"
#include "logistics/logistics_routes.h"
#include "menu/menu_routes.h"
#include "product/product_routes.h"
#include "profile/profile_routes.h"
#include "report/report_routes.h"
#include "tracking/tracking_routes.h"
#include "services/api_user.h"
#include "services/server_push.h"
#include "services/session.h"
#include "session_guard.h"
#include "config/preference_keys.h"
#include "watermark/watermark_routes.h"
#include "web/web.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QQuickWindow>

// Runs from the constructor after the context has its services, and before start() asks for Home
// by name. A new area needs its line here for its route names to be known to the navigator.
void Brisko::registerScreens(AppContext &context)
{
    Navigator &nav = *context.navigator;
    HomeRoutes::registerRoutes(nav, context);
    ProfileRoutes::registerRoutes(nav, context);
    LogisticsRoutes::registerRoutes(nav, context);
    MenuRoutes::registerRoutes(nav, context);
    ProductRoutes::registerRoutes(nav, context);
    TrackingRoutes::registerRoutes(nav, context);
    ReportRoutes::registerRoutes(nav, context);
    WatermarkRoutes::registerRoutes(nav, context);
    WebRoutes::registerRoutes(nav, context);
}

MyApp::MyApp(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    const bool memorySecrets = m_options.memorySecrets;
    m_preferences = std::make_unique<Preferences>(m_options.preferencesPath, [memorySecrets](QSettings *settings) -> std::unique_ptr<SecretStore> {
        if (memorySecrets)
            return std::make_unique<MemorySecretStore>();
        return SecretStore::createDefault(settings, QStringLiteral("Brisko"));
    });
    StartupStages::mark("preferences");
    m_navigator = std::make_unique<Navigator>();
    m_context = std::make_unique<AppContext>(m_navigator.get(), m_preferences.get(), m_options.platform);
    m_notifier = std::make_unique<Notifier>(*m_navigator);
    m_context->notifier = m_notifier.get();
    m_images = std::make_shared<ImageStore>();
    m_context->images = m_images.get();
    m_firstFrame = std::make_unique<FirstFrame>();
    m_context->firstFrame = m_firstFrame.get();
    // Requests read the preferences and servers here; their failures go through the session
    // guard, which reaches the screen through the notifier.
    m_sessionGuard = std::make_unique<SessionGuard>(*m_context);
    m_clientEnvironment = std::make_unique<ClientEnvironment>(m_preferences.get());
    m_clientEnvironment->apiServers = m_options.apiServers;
    m_clientEnvironment->errorHook = m_sessionGuard->hook();
    m_config = std::make_unique<Config>(m_clientEnvironment.get());
    Registry::put<Config>(m_config.get());
    // The services send through the client environment, for as long as the context lasts.
    // The kept catalogue and the writes waiting for the server live in the user's data folder.
    const QString storePath = m_options.localStorePath.isEmpty()
                                  ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/local-store.sqlite")
                                  : m_options.localStorePath;
    m_localStore = std::make_unique<LocalStore>(storePath);
    m_services = std::make_unique<Services>(ServiceClient(m_context.get(), m_clientEnvironment.get()), m_localStore.get());
    m_context->services = m_services.get();
    Brisko::registerScreens(*m_context);
    StartupStages::mark("services and routes");
    // A desktop's push messages come over the program's own connection to the shop server,
    // which follows this run's session.
    if (auto *events = qobject_cast<ServerPush *>(m_options.platform.push))
        events->attach(*m_context);
}

MyApp::~MyApp()
{
    // The window goes before the engine that made it, and before the routes it shows.
    delete m_window;
    // Requests still out and delays still running end now, while everything their coroutines
    // return to is still there: each request is aborted and answers as cancelled, each delay
    // ends early, and every coroutine waiting on one finishes instead of waiting for ever.
    EndableWait::endAll();
    // Routes go first: their screens refer to the context.
    m_navigator.reset();
    if (Registry::get<Config>() == m_config.get())
        Registry::remove<Config>();
}

void MyApp::start()
{
    if (m_options.startTasks) {
        startDetached(getUser(), "start-up");
        startDetached(requestNotificationPermission(), "notification permission");
        startDetached(firebaseMessagingForegroundListener(), "push listeners");
        startDetached(checkInitialMessage(), "initial message");
        StartupStages::mark("start-up tasks");
    }
    m_navigator->replaceAllWith(RouteNames::Home);
    StartupStages::mark("first screen");
}

QQuickWindow *MyApp::createWindow(QQmlEngine &engine, bool visible)
{
    // The scene graph puts small pictures into a texture atlas, by default one the size of the
    // window rounded up to powers of two (2048 x 1024 pixels, 8 MiB, for 1280 x 720), made in
    // full for the first picture: the sign-in screen's logo. Atlases of 512 x 512 (1 MiB) are
    // added as pictures need them instead, so the first frame holds 7 MiB less. Set before the
    // window's scene graph starts; a value given in the environment is kept.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    Fonts::load();
    StartupStages::mark("fonts");
    if (!engine.imageProvider(QStringLiteral("store")))
        engine.addImageProvider(QStringLiteral("store"), ImageStore::createProvider(m_images));
    QQmlComponent component(&engine, RouteModule::qml(QStringLiteral("Main.qml")));
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("navigator"), QVariant::fromValue<QObject *>(m_navigator.get())},
         {QStringLiteral("config"), QVariant::fromValue<QObject *>(m_config.get())},
         {QStringLiteral("visible"), visible}});
    if (!object) {
        console(QStringLiteral("The window could not be created: ") + component.errorString());
        return nullptr;
    }
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
        delete object;
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    window->setParent(nullptr);
    // At the counter, a barcode scanner's keys reach only the fields that take scans.
    new ScanGuard(window, m_navigator.get());
    m_window = window;
    if (m_options.holdUntilFirstFrame)
        m_firstFrame->holdUntilDrawn(window);
    StartupStages::mark("window");
    return window;
}

QQuickWindow *MyApp::window() const
{
    return m_window;
}

QCoro::Task<> MyApp::getUser()
{
    QPointer<MyApp> self(this);
    // Its request reads the token from the desktop's secret service: after the first frame.
    const bool drawn = co_await m_firstFrame->drawn();
    if (!self || !drawn)
        co_return;
    PushService *push = m_options.platform.push;
    QString token;
    QString error;
    if (!push) {
        error = QStringLiteral("no push-messaging service");
    } else {
        const QString permissionError = co_await push->requestPermission();
        error = permissionError;
        if (error.isEmpty()) {
            const PushToken answer = co_await push->token();
            token = answer.token;
            error = answer.error;
        }
    }
    if (!self)
        co_return;
    if (!error.isEmpty()) {
        console(QStringLiteral("Token error: ") + error);
        token.clear();
    }
    m_preferences->setString(PrefKeys::firebaseToken, token.isEmpty() ? QStringLiteral("canot_get_firebase_token") : token);
    co_await Home::chooseServer(*m_context);
    if (!self || EndableWait::ending())
        co_return;
    startDetached(Helpers::requestBluetoothPermissions(*m_context), "Bluetooth permissions");
}

QCoro::Task<> MyApp::requestNotificationPermission()
{
    if (!m_options.platform.push) {
        console(QStringLiteral("Notification permission error: no push-messaging service"));
        co_return;
    }
    const QString error = co_await m_options.platform.push->requestPermission();
    if (!error.isEmpty())
        console(QStringLiteral("Notification permission error: ") + error);
}

QCoro::Task<> MyApp::firebaseMessagingForegroundListener()
{
    // Asking the desktop for its notification area is a round trip the first frame does not
    // wait for.
    QPointer<MyApp> self(this);
    const bool drawn = co_await m_firstFrame->drawn();
    if (!self || !drawn)
        co_return;
    LocalNotifications *notifications = m_options.platform.notifications;
    if (notifications && !m_notificationsReady) {
        const QString error = notifications->initialize();
        m_notificationsReady = error.isEmpty();
        if (!m_notificationsReady)
            console(QStringLiteral("Notifications error: ") + error);
    }
    PushService *push = m_options.platform.push;
    if (!push || m_listening)
        co_return;
    m_listening = true;
    connect(push, &PushService::messageReceived, this, [this](const PushMessage &message) { showForegroundMessage(message); });
    connect(push, &PushService::messageOpened, this, [this](const PushMessage &message) { openMessage(message, Config::Arrived); });
}

void MyApp::showForegroundMessage(const PushMessage &message)
{
    // A message without a notification part is not shown.
    if (!message.hasNotification)
        return;
    LocalNotifications *notifications = m_options.platform.notifications;
    if (!notifications || !m_notificationsReady) {
        console(QStringLiteral("Notification not shown: no notification service"));
        return;
    }
    notifications->show(message.notificationId(), message.title, message.body, message.data.value(QStringLiteral("id")));
}

// Opens a screen for the two types below and ignores others without a log line. For an arrival
// with position 3, the check screen gets a list holding just the status text at position 3; a
// position outside the list would give an empty text instead of failing.
void MyApp::openMessage(const PushMessage &message, int arrivedStatus)
{
    // A message is the signed-in shop's: without a session there is nothing to open it over
    // but the sign-in screen, where it would wait for ever.
    if (!Session::hasRecord(*m_preferences)) {
        console(QStringLiteral("Push message not opened: nobody is signed in"));
        return;
    }
    const QString type = message.data.value(QStringLiteral("type"));
    if (type == QLatin1String("Report_By_Day")) {
        m_navigator->pushNamed(RouteNames::ReportSummarySale);
    } else if (type == QLatin1String("Tracking_Arrived")) {
        m_navigator->pushNamed(RouteNames::CheckTrackingArrived, {{QStringLiteral("statuses"), QStringList{m_config->trackingStatuses.value(arrivedStatus)}}});
    }
}

QCoro::Task<> MyApp::checkInitialMessage()
{
    if (!m_options.platform.push) {
        console(QStringLiteral("Initial message error: no push-messaging service"));
        co_return;
    }
    QPointer<MyApp> self(this);
    const InitialMessage initial = co_await m_options.platform.push->initialMessage();
    if (!self)
        co_return;
    if (!initial.error.isEmpty()) {
        console(QStringLiteral("Initial message error: ") + initial.error);
        co_return;
    }
    if (!initial.message)
        co_return;
    // The wait also lets start() put Home up first. A screen pushed before that would be thrown
    // out when Home replaces all routes.
    co_await Delays::wait(std::chrono::milliseconds(500));
    // Status position 2 here, not 3 as for a notification opened while the program runs.
    if (self)
        openMessage(*initial.message, Config::Sent);
}

// The message is taken by value because it is read after the wait, when a caller's reference could
// be gone. A failed initialization is only logged, and the message is still noted.
QCoro::Task<> Brisko::firebaseMessagingBackgroundHandler(PushService *push, PushMessage message)
{
    const QString error = co_await push->initialize();
    if (!error.isEmpty())
        console(QStringLiteral("Firebase skipped due to error: ") + error);
    console(QStringLiteral("Handling background message: ") + message.messageId);
}

QCoro::Task<MyApp *> Brisko::main(QQmlEngine &engine, PlatformServices platform, QStringList arguments, bool showWindow)
{
    Q_UNUSED(arguments);
    if (platform.push) {
        PushService *push = platform.push;
        QString error = co_await push->initialize();
        if (error.isEmpty())
            error = push->setBackgroundHandler([push](PushMessage message) { return firebaseMessagingBackgroundHandler(push, std::move(message)); });
        if (!error.isEmpty())
            console(QStringLiteral("Firebase skipped due to error: ") + error);
    } else {
        console(QStringLiteral("Firebase skipped due to error: no push-messaging service"));
    }
    StartupStages::mark("push service");
    MyApp::Options options;
    options.platform = platform;
    options.holdUntilFirstFrame = true;
    auto *app = new MyApp(options, &engine);
    if (!app->createWindow(engine, showWindow)) {
        delete app;
        co_return nullptr;
    }
    app->start();
    co_return app;
}

// The C entry the engine looks up in this library (an AppEntryFunction named kAppEntryName).
extern "C" Q_DECL_EXPORT void brisko_app_main(AppEntry *entry)
{
    std::function<void(QQuickWindow *)> started = entry->started;
    // No push-messaging service reaches a desktop: unless the host brought one that works (the
    // Windows host registers one that has nothing to reach), messages come over the program's own
    // connection to its shop server and show as system notifications.
    if (!entry->platform.push || !entry->platform.push->isAvailable())
        entry->platform.push = new ServerPush(entry->qmlEngine);
    QCoro::connect(Brisko::main(*entry->qmlEngine, entry->platform, entry->arguments, entry->showWindow), entry->qmlEngine,
                   [started](MyApp *app) { started(app ? app->window() : nullptr); });
}
