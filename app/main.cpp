#include "main.h"

#include "config/config.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "config/secret_store.h"
#include "core/app_entry.h"
#include "core/console.h"
#include "core/detached.h"
#include "home.h"
#include "kit/app_context.h"
#include "kit/fonts.h"
#include "kit/helpers.h"
#include "kit/image_store.h"
#include "kit/navigator.h"
#include "kit/notifier.h"
#include "kit/route_module.h"
#include "kit/route_names.h"
#include "logistics/logistics_routes.h"
#include "menu/menu_routes.h"
#include "product/product_routes.h"
#include "profile/profile_routes.h"
#include "report/report_routes.h"
#include "tracking/tracking_routes.h"
#include "services/api_user.h"
#include "services/session_guard.h"
#include "config/preference_keys.h"
#include "watermark.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

void Brisko::registerScreens(AppContext &context)
{
    Navigator &nav = *context.navigator;
    RouteModule::add<Home>(nav, context, RouteNames::Home, QStringLiteral("Home.qml"));
    ProfileRoutes::registerRoutes(nav, context);
    LogisticsRoutes::registerRoutes(nav, context);
    MenuRoutes::registerRoutes(nav, context);
    ProductRoutes::registerRoutes(nav, context);
    TrackingRoutes::registerRoutes(nav, context);
    ReportRoutes::registerRoutes(nav, context);
    RouteModule::add<MultiImageWatermark>(nav, context, RouteNames::MultiImageWatermark, QStringLiteral("MultiImageWatermark.qml"));
    // Screens that entries already lead to and that this build does not have yet. Each leaves
    // this list when its area registers it.
    nav.setPendingRoutes({
        RouteNames::WebViewURL,
        RouteNames::CheckTrackingArrived,
        RouteNames::CheckTrackingReceived,
        RouteNames::ListNotificationTrackingLong,
    });
}

MyApp::MyApp(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    const bool memorySecrets = m_options.memorySecrets;
    m_preferences = std::make_unique<Preferences>(m_options.preferencesPath, [memorySecrets](QSettings *settings) -> std::unique_ptr<SecretStore> {
        if (memorySecrets)
            return std::make_unique<MemorySecretStore>();
        return SecretStore::createDefault(settings, QStringLiteral("Brisko"));
    });
    m_navigator = std::make_unique<Navigator>();
    m_context = std::make_unique<AppContext>(m_navigator.get(), m_preferences.get(), m_options.platform);
    m_notifier = std::make_unique<Notifier>(*m_navigator);
    m_context->notifier = m_notifier.get();
    Registry::put<AppContext>(m_context.get());
    // Requests read the preferences and servers here; their failures go through the session
    // guard, which reaches the screen through the notifier.
    m_sessionGuard = std::make_unique<SessionGuard>(*m_context);
    m_clientEnvironment = std::make_unique<ClientEnvironment>(m_preferences.get());
    m_clientEnvironment->apiServers = m_options.apiServers;
    m_clientEnvironment->errorHook = m_sessionGuard->hook();
    Registry::put<ClientEnvironment>(m_clientEnvironment.get());
    m_config = std::make_unique<Config>(m_clientEnvironment.get());
    Registry::put<Config>(m_config.get());
    Brisko::registerScreens(*m_context);
}

MyApp::~MyApp()
{
    // The window goes before the engine that made it, and before the routes it shows.
    delete m_window;
    // Routes go first: their screens refer to the context.
    m_navigator.reset();
    if (Registry::get<Config>() == m_config.get())
        Registry::remove<Config>();
    if (Registry::get<AppContext>() == m_context.get())
        Registry::remove<AppContext>();
    if (Registry::get<ClientEnvironment>() == m_clientEnvironment.get())
        Registry::remove<ClientEnvironment>();
}

void MyApp::start()
{
    if (m_options.startTasks) {
        startDetached(getUser(), "start-up");
        startDetached(requestNotificationPermission(), "notification permission");
        startDetached(checkInitialMessage(), "initial message");
    }
    m_navigator->replaceAllWith(RouteNames::Home);
}

QQuickWindow *MyApp::createWindow(QQmlEngine &engine, bool visible)
{
    Fonts::load();
    if (!engine.imageProvider(QStringLiteral("store")))
        engine.addImageProvider(QStringLiteral("store"), ImageStore::createProvider());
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
    m_window = window;
    return window;
}

QQuickWindow *MyApp::window() const
{
    return m_window;
}

QCoro::Task<> MyApp::getUser()
{
    QPointer<MyApp> self(this);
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
    co_await ApiUser::protectedRoute();
    if (!self)
        co_return;
    startDetached(Helpers::requestBluetoothPermissions(*m_context), "Bluetooth permissions");
}

QCoro::Task<> MyApp::requestNotificationPermission()
{
    if (!m_options.platform.push)
        co_return;
    const QString error = co_await m_options.platform.push->requestPermission();
    if (!error.isEmpty())
        console(QStringLiteral("Notification permission error: ") + error);
}

QCoro::Task<> MyApp::checkInitialMessage()
{
    // Without a push-messaging service there is no message that could have started the
    // program.
    if (!m_options.platform.push) {
        console(QStringLiteral("Initial message error: no push-messaging service"));
        co_return;
    }
    const QString error = co_await m_options.platform.push->initialize();
    if (!error.isEmpty())
        console(QStringLiteral("Initial message error: ") + error);
}

QCoro::Task<MyApp *> Brisko::main(QQmlEngine &engine, PlatformServices platform, QStringList arguments, bool showWindow)
{
    Q_UNUSED(arguments);
    if (platform.push) {
        const QString error = co_await platform.push->initialize();
        if (!error.isEmpty())
            console(QStringLiteral("Firebase skipped due to error: ") + error);
    } else {
        console(QStringLiteral("Firebase skipped due to error: no push-messaging service"));
    }
    MyApp::Options options;
    options.platform = platform;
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
    QCoro::connect(Brisko::main(*entry->qmlEngine, entry->platform, entry->arguments, entry->showWindow), entry->qmlEngine,
                   [started](MyApp *app) { started(app ? app->window() : nullptr); });
}
