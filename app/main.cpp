#include "main.h"

#include "config/config.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "config/secret_store.h"
#include "home.h"
#include "kit/app_context.h"
#include "kit/console.h"
#include "kit/detached.h"
#include "kit/fonts.h"
#include "kit/image_store.h"
#include "kit/navigator.h"
#include "product/form_product.h"
#include "product/list_order.h"
#include "product/list_product.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "profile/login.h"
#include "profile/signup.h"
#include "services/api_user.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {

const QString kQml = QStringLiteral("qrc:/qt/qml/Brisko/");

template<typename S>
Navigator::Factory screenFactory(AppContext &context, const QString &name, const QString &qmlFile, Route::Kind kind = Route::Kind::Screen)
{
    AppContext *ctx = &context;
    return [ctx, name, qmlFile, kind](const QVariantMap &) {
        return new Route(name, kind, new S(*ctx), QUrl(kQml + qmlFile));
    };
}

// A screen made with the route's arguments.
template<typename S>
Navigator::Factory screenFactoryWithArgs(AppContext &context, const QString &name, const QString &qmlFile)
{
    AppContext *ctx = &context;
    return [ctx, name, qmlFile](const QVariantMap &args) { return new Route(name, Route::Kind::Screen, new S(*ctx, args), QUrl(kQml + qmlFile)); };
}

} // namespace

void Brisko::registerScreens(AppContext &context)
{
    Navigator &nav = *context.navigator;
    nav.registerScreen(QStringLiteral("Login"), screenFactory<Login>(context, QStringLiteral("Login"), QStringLiteral("profile/Login.qml")));
    nav.registerScreen(QStringLiteral("Signup"), screenFactory<Signup>(context, QStringLiteral("Signup"), QStringLiteral("profile/Signup.qml")));
    nav.registerScreen(QStringLiteral("Home"), screenFactory<Home>(context, QStringLiteral("Home"), QStringLiteral("Home.qml")));
    nav.registerScreen(QStringLiteral("ListProduct"), screenFactory<ListProduct>(context, QStringLiteral("ListProduct"), QStringLiteral("product/ListProduct.qml")));
    nav.registerScreen(QStringLiteral("FormProduct"), screenFactoryWithArgs<FormProduct>(context, QStringLiteral("FormProduct"), QStringLiteral("product/FormProduct.qml")));
    nav.registerScreen(QStringLiteral("ListOrder"), screenFactory<ListOrder>(context, QStringLiteral("ListOrder"), QStringLiteral("product/ListOrder.qml")));
    AppContext *ctx = &context;
    nav.registerScreen(QStringLiteral("Pos"), [ctx](const QVariantMap &args) {
        return new Route(QStringLiteral("Pos"), Route::Kind::Screen, new Pos(*ctx, args.value(QStringLiteral("forOrder")).toBool()),
                         QUrl(kQml + QStringLiteral("product/Pos.qml")));
    });
    nav.registerScreen(QStringLiteral("Payment"), [ctx](const QVariantMap &args) {
        auto *cart = qobject_cast<Cart *>(args.value(QStringLiteral("cart")).value<QObject *>());
        return new Route(QStringLiteral("Payment"), Route::Kind::Screen, new Payment(*ctx, cart), QUrl(kQml + QStringLiteral("product/Payment.qml")));
    });
    nav.registerScreen(QStringLiteral("Receipt"), [ctx](const QVariantMap &args) {
        return new Route(QStringLiteral("Receipt"), Route::Kind::Screen, new Receipt(*ctx, Receipt::Sale::fromArgs(args)),
                         QUrl(kQml + QStringLiteral("product/Receipt.qml")));
    });
    nav.registerScreen(QStringLiteral("Term"), screenFactory<Screen>(context, QStringLiteral("Term"), QStringLiteral("menu/Term.qml"), Route::Kind::Sheet));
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
    m_context->apiServers = m_options.apiServers;
    Registry::put<AppContext>(m_context.get());
    m_config = std::make_unique<Config>(m_context.get());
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
}

void MyApp::start()
{
    if (m_options.startTasks) {
        startDetached(getUser(), "start-up");
        startDetached(requestNotificationPermission(), "notification permission");
        startDetached(checkInitialMessage(), "initial message");
    }
    m_navigator->replaceAllWith(QStringLiteral("Home"));
}

QQuickWindow *MyApp::createWindow(QQmlEngine &engine)
{
    Fonts::load();
    if (!engine.imageProvider(QStringLiteral("store")))
        engine.addImageProvider(QStringLiteral("store"), ImageStore::createProvider());
    QQmlComponent component(&engine, QUrl(kQml + QStringLiteral("Main.qml")));
    QObject *object = component.createWithInitialProperties(
        {{QStringLiteral("navigator"), QVariant::fromValue<QObject *>(m_navigator.get())},
         {QStringLiteral("config"), QVariant::fromValue<QObject *>(m_config.get())}});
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
    m_preferences->setString(QStringLiteral("firebase_token"), token.isEmpty() ? QStringLiteral("canot_get_firebase_token") : token);
    co_await ApiUser::protectedRoute();
    if (!self)
        co_return;
    startDetached(m_config->requestBluetoothPermissions(), "Bluetooth permissions");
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

QCoro::Task<MyApp *> Brisko::main(QQmlEngine &engine, PlatformServices platform, QStringList arguments)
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
    if (!app->createWindow(engine)) {
        delete app;
        co_return nullptr;
    }
    app->start();
    co_return app;
}
