// The UI engine over Qt Quick: host/engine_api.h for the Windows host and the Linux one.
//
// The engine creates the Qt application (unless one exists), loads the application library from
// the project, and, once the host has registered its plug-ins, calls the library's entry
// (core/app_entry.h) with them. The application's window is the view: a host that embeds it hands
// over its own native window, which the engine wraps as a foreign Qt window and places the view
// in as a frameless child; a host without a window of its own shows the application's window
// itself. Both run the same Qt code on every system.
#include "engine_api.h"

#include "core/app_entry.h"
#include "core/console.h"
#include "core/platform.h"
#include "core/startup_stages.h"

#include "bluetooth_printer/bluetooth_printer_plugin.h"
#include "file_chooser/file_chooser_plugin.h"
#include "firebase_core/firebase_core_plugin.h"
#include "gallery/gallery_plugin.h"
#include "link_opening/link_opening_plugin.h"
#include "usb_printer/usb_printer_plugin.h"
#include "web_view/web_view_plugin.h"
#include "notifications/notifications_plugin.h"
#include "installer_check/installer_check_plugin.h"
#include "permissions/permissions_plugin.h"

#if defined(_WIN32)
#include "engine_platform.h"
#endif

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The libraries the engine links are loaded and initialised once this runs.
[[maybe_unused]] const bool s_librariesMarked = (StartupStages::mark("libraries loaded"), true);

// The Qt application, created by the first engine when the host has none, with the arguments
// Qt keeps alive for its whole life.
struct Application
{
    std::vector<QByteArray> storage;
    std::vector<char *> argv;
    int argc = 0;
    std::unique_ptr<QApplication> application;
    int engines = 0;
    bool loopRunning = false;
};

Application &application()
{
    static Application instance;
    return instance;
}

// The project's arguments with Qt's own options (-platform, -style…) taken out when the engine
// creates the application: what is left goes to the application library's entry.
QStringList startApplication(const BriskoEngineProject &project)
{
    QStringList arguments;
    Application &app = application();
    if (QCoreApplication::instance()) {
        for (int i = 0; i < project.argument_count; ++i)
            arguments << QString::fromUtf8(project.arguments[i]);
        return arguments;
    }
    app.storage.clear();
    app.storage.emplace_back("Brisko");
    for (int i = 0; i < project.argument_count; ++i)
        app.storage.emplace_back(project.arguments[i]);
    app.argv.clear();
    for (QByteArray &argument : app.storage)
        app.argv.push_back(argument.data());
    app.argv.push_back(nullptr);
    app.argc = int(app.storage.size());

    QApplication::setApplicationName(QStringLiteral("Brisko"));
    QApplication::setOrganizationName(QStringLiteral("Brisko"));
    QApplication::setApplicationVersion(QStringLiteral(BRISKO_ENGINE_VERSION));
    // The embedded web view draws through Qt WebEngine, which shares its drawing context with
    // the window's; that is decided before the application exists. Setting it costs nothing
    // until a page is shown.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    app.application = std::make_unique<QApplication>(app.argc, app.argv.data());
    StartupStages::mark("Qt application");
    for (int i = 1; i < app.argc; ++i)
        arguments << QString::fromUtf8(app.argv[i]);
    return arguments;
}

// The application the engine created goes with the last engine, as a program's would at the end
// of its main function.
void releaseApplication()
{
    Application &app = application();
    if (app.engines == 0)
        app.application.reset();
}

// A project path, relative to the folder holding the program unless absolute.
QString resolve(const char *path)
{
    if (!path || !*path)
        return {};
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QDir::fromNativeSeparators(QString::fromUtf8(path)));
}

} // namespace

struct BriskoPluginRegistrar_
{
    BriskoEngine engine = nullptr;
    const char *name = nullptr;
    void (*attach)(BriskoEngine_ &engine) = nullptr;
    bool attached = false;
};

struct BriskoEngine_
{
    QString assetsPath;
    QString libraryPath;
    QString entryName;
    QStringList arguments;
    AppEntryFunction entry = nullptr;

    std::vector<BriskoPluginRegistrar_> registrars;
    std::vector<std::shared_ptr<void>> plugins;
    SystemClipboard clipboard;
    PlatformServices platform;

    std::unique_ptr<QQmlApplicationEngine> qml;
    std::unique_ptr<AppEntry> appEntry;
    bool entryCalled = false;
    QPointer<QQuickWindow> window;   // the application's window, once it started

    BriskoFrameCallback frameCallback = nullptr;
    void *frameUserData = nullptr;
    bool firstFrameDrawn = false;
    QMetaObject::Connection frameConnection;
};

struct BriskoViewController_
{
    BriskoEngine engine = nullptr;
    QSize size;                       // physical pixels
    // For a host that embeds the view: its window, wrapped, and the view's own child window in
    // it, which the host sizes and focuses as its child content and the application's window
    // fills.
    std::unique_ptr<QWindow> host;
    std::unique_ptr<QWindow> container;
    bool showAsWindow = false;        // for a host without a window of its own
    QString title;
};

namespace {

template<class Plugin, class Service>
void attachPlugin(BriskoEngine_ &engine, Service *PlatformServices::*slot)
{
    auto plugin = std::make_shared<Plugin>();
    engine.platform.*slot = plugin.get();
    engine.plugins.push_back(std::move(plugin));
}

// The native plug-ins this engine was built with, by the names hosts register them under.
struct KnownPlugin
{
    const char *name;
    void (*attach)(BriskoEngine_ &engine);
};

const KnownPlugin kKnownPlugins[] = {
    {"file_chooser", [](BriskoEngine_ &e) { attachPlugin<FileChooserPlugin>(e, &PlatformServices::files); }},
    {"firebase_core", [](BriskoEngine_ &e) { attachPlugin<FirebaseCorePlugin>(e, &PlatformServices::push); }},
    {"gallery", [](BriskoEngine_ &e) { attachPlugin<GalleryPlugin>(e, &PlatformServices::camera); }},
    {"permissions", [](BriskoEngine_ &e) { attachPlugin<PermissionsPlugin>(e, &PlatformServices::permissions); }},
    {"bluetooth_printer", [](BriskoEngine_ &e) { attachPlugin<BluetoothPrinterPlugin>(e, &PlatformServices::bluetoothPrinter); }},
    {"link_opening", [](BriskoEngine_ &e) { attachPlugin<LinkOpeningPlugin>(e, &PlatformServices::links); }},
    {"usb_printer", [](BriskoEngine_ &e) { attachPlugin<UsbPrinterPlugin>(e, &PlatformServices::usbPrinter); }},
    {"notifications", [](BriskoEngine_ &e) { attachPlugin<NotificationsPlugin>(e, &PlatformServices::notifications); }},
    {"installer_check", [](BriskoEngine_ &e) { attachPlugin<InstallerCheckPlugin>(e, &PlatformServices::installerCheck); }},
    {"web_view", [](BriskoEngine_ &e) { attachPlugin<WebViewPlugin>(e, &PlatformServices::webBrowser); }},
};

BriskoViewController_ *controllerOf(BriskoEngine engine);

void runFrameCallback(BriskoEngine engine)
{
    QObject::disconnect(engine->frameConnection);
    engine->firstFrameDrawn = true;
    StartupStages::mark("first frame");
    StartupStages::report();
    if (BriskoFrameCallback callback = engine->frameCallback) {
        engine->frameCallback = nullptr;
        callback(engine->frameUserData);
    }
}

// A pending next-frame callback runs once the application's window has drawn a frame. A window
// placed in a host's window that is still hidden cannot draw: there the callback runs once the
// application's content is in place, so that the host shows its window and the first frame
// follows at once.
void armFrameCallback(BriskoEngine engine)
{
    QQuickWindow *window = engine->window;
    if (!window || !engine->frameCallback || engine->frameConnection)
        return;
    BriskoViewController_ *controller = controllerOf(engine);
    const bool drawsNow = window->isExposed() || (controller && controller->showAsWindow);
    if (!drawsNow) {
        QMetaObject::invokeMethod(window, [engine] { runFrameCallback(engine); }, Qt::QueuedConnection);
        return;
    }
    engine->frameConnection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [engine] { runFrameCallback(engine); },
                                               static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    window->update();
}

// Engines and the controllers that took them over; one of each in a program, several in tests.
std::vector<BriskoViewController_ *> &controllers()
{
    static std::vector<BriskoViewController_ *> list;
    return list;
}

BriskoViewController_ *controllerOf(BriskoEngine engine)
{
    for (BriskoViewController_ *controller : controllers())
        if (controller->engine == engine)
            return controller;
    return nullptr;
}

void fillContainer(BriskoViewController_ *controller)
{
    BriskoEngine engine = controller->engine;
    if (controller->container && engine->window)
        engine->window->setGeometry(QRect(QPoint(0, 0), controller->container->size()));
}

// Keys go to the focused window. The host gives the keyboard focus to its child content, the
// view's window, whenever it is activated; the view passes it on to the application's window, where
// the fields are.
void passFocus(BriskoViewController_ *controller)
{
    QQuickWindow *window = controller->engine->window;
    if (window && window->isVisible() && controller->container && QGuiApplication::focusWindow() == controller->container.get())
        window->requestActivate();
}

void placeWindow(BriskoViewController_ *controller)
{
    QQuickWindow *window = controller->engine->window;
    if (!window)
        return;
    if (controller->container) {
        window->setFlags(window->flags() | Qt::FramelessWindowHint);
        window->setParent(controller->container.get());
        fillContainer(controller);
        window->setVisible(true);
        passFocus(controller);
    } else {
        window->resize(controller->size / window->devicePixelRatio());
        if (controller->showAsWindow) {
            if (!controller->title.isEmpty())
                window->setTitle(controller->title);
            window->setVisible(true);
        }
    }
}

// The application could not start: with the engine's own event loop running, it ends with exit
// code 1; a host that runs its own message loop would otherwise wait for a window that never
// appears, so the program ends at once with exit code 1.
void applicationFailed()
{
    console(QStringLiteral("The application could not start."));
    if (application().loopRunning) {
        QCoreApplication::exit(1);
        return;
    }
    std::fflush(nullptr);
    std::exit(1);
}

void callEntry(BriskoEngine engine)
{
    if (engine->entryCalled)
        return;
    engine->entryCalled = true;
    StartupStages::mark("plug-ins registered");
    engine->platform.clipboard = &engine->clipboard;
    engine->appEntry = std::make_unique<AppEntry>();
    engine->appEntry->qmlEngine = engine->qml.get();
    engine->appEntry->platform = engine->platform;
    engine->appEntry->arguments = engine->arguments;
    // A view the engine shows itself appears with the application's window, so the system maps
    // it while the first screen loads; a view placed in a host's window is created hidden.
    const BriskoViewController_ *controller = controllerOf(engine);
    engine->appEntry->showWindow = controller && controller->showAsWindow && !controller->container;
    engine->appEntry->started = [engine](QQuickWindow *window) {
        if (!window) {
            applicationFailed();
            return;
        }
        engine->window = window;
        if (BriskoViewController_ *controller = controllerOf(engine))
            placeWindow(controller);
        armFrameCallback(engine);
    };
    engine->entry(engine->appEntry.get());
}

} // namespace

extern "C" {

BriskoEngine brisko_engine_create(const BriskoEngineProject *project)
{
    if (!project)
        return nullptr;
    // The controls' style by its setting rather than QQuickStyle, so that the controls' libraries
    // load with the first screen that uses a control, not with the engine.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    const QStringList arguments = startApplication(*project);

    auto engine = std::make_unique<BriskoEngine_>();
    engine->assetsPath = resolve(project->assets_path);
    engine->libraryPath = resolve(project->app_library_path);
    engine->entryName = project->entry_point ? QString::fromUtf8(project->entry_point) : QString::fromLatin1(kAppEntryName);
    engine->arguments = arguments;
    // Qt carries its own text data (ICU inside Qt's libraries): the ICU data file is not read.
    if (engine->assetsPath.isEmpty() || !QFileInfo(engine->assetsPath).isDir()) {
        console(QStringLiteral("The engine's assets are missing: ") + engine->assetsPath);
        releaseApplication();
        return nullptr;
    }
    if (engine->libraryPath.isEmpty() || !QFileInfo(engine->libraryPath).isFile()) {
        console(QStringLiteral("The application library is missing: ") + engine->libraryPath);
        releaseApplication();
        return nullptr;
    }
    // The library stays loaded for the rest of the process: its types and resources are
    // registered with Qt.
    QLibrary library(engine->libraryPath);
    engine->entry = reinterpret_cast<AppEntryFunction>(library.resolve(engine->entryName.toUtf8().constData()));
    if (!engine->entry) {
        console(QStringLiteral("The application library cannot be started: ") + library.errorString());
        releaseApplication();
        return nullptr;
    }
    StartupStages::mark("application library loaded");
    for (const KnownPlugin &plugin : kKnownPlugins)
        engine->registrars.push_back({engine.get(), plugin.name, plugin.attach, false});
    ++application().engines;
    return engine.release();
}

void brisko_engine_destroy(BriskoEngine engine)
{
    if (!engine)
        return;
    // The application's objects go with the QML engine that owns them, before the plug-ins
    // they use.
    engine->qml.reset();
    engine->appEntry.reset();
    delete engine;
    --application().engines;
    releaseApplication();
}

BriskoPluginRegistrar brisko_engine_get_registrar(BriskoEngine engine, const char *plugin_name)
{
    if (!engine || !plugin_name)
        return nullptr;
    for (BriskoPluginRegistrar_ &registrar : engine->registrars)
        if (qstrcmp(registrar.name, plugin_name) == 0)
            return &registrar;
    return nullptr;
}

bool brisko_registrar_register_plugin(BriskoPluginRegistrar registrar)
{
    // A plug-in attaches once, and before the application started: the application takes the
    // services it has when it starts.
    if (!registrar || registrar->attached || registrar->engine->entryCalled)
        return false;
    registrar->attach(*registrar->engine);
    registrar->attached = true;
    return true;
}

void brisko_engine_set_next_frame_callback(BriskoEngine engine, BriskoFrameCallback callback, void *user_data)
{
    if (!engine)
        return;
    QObject::disconnect(engine->frameConnection);
    engine->frameCallback = callback;
    engine->frameUserData = user_data;
    armFrameCallback(engine);
}

void brisko_engine_reload_system_fonts(BriskoEngine engine)
{
    // Qt follows the system's font changes itself, and the program's text is set in the
    // typefaces it carries; what is left is to lay the text out again.
    if (engine && engine->window)
        engine->window->update();
}

void brisko_engine_resync_output_streams(void)
{
#if defined(_WIN32)
    brisko::win32::connectStandardStreamsToConsole();
#endif
    // Elsewhere a program's output streams are connected when it starts.
}

unsigned brisko_monitor_dpi(void *monitor)
{
#if defined(_WIN32)
    return brisko::win32::monitorDpi(monitor);
#else
    // X11 and Wayland hosts place no monitor handles; one DPI holds for the screen Qt calls
    // primary.
    Q_UNUSED(monitor);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    return unsigned(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
#endif
}

BriskoViewController brisko_view_controller_create(int width, int height, BriskoEngine engine)
{
    if (!engine || width <= 0 || height <= 0) {
        std::fputs("Failed to create view controller.\n", stderr);
        brisko_engine_destroy(engine);
        return nullptr;
    }
    auto *controller = new BriskoViewController_;
    controller->engine = engine;
    controller->size = QSize(width, height);
    controllers().push_back(controller);

    engine->qml = std::make_unique<QQmlApplicationEngine>();
    engine->qml->addImportPath(engine->assetsPath);
    StartupStages::mark("QML engine");
    // The application starts on the next turn of the event loop, after the host has registered
    // its plug-ins and placed the view.
    QMetaObject::invokeMethod(engine->qml.get(), [engine] { callEntry(engine); }, Qt::QueuedConnection);
    return controller;
}

void brisko_view_controller_destroy(BriskoViewController controller)
{
    if (!controller)
        return;
    std::erase(controllers(), controller);
    // The view takes the application's window with it; the engine then takes the application,
    // and the Qt application goes last. The host's window stays the host's.
    controller->container.reset();
    controller->host.reset();
    brisko_engine_destroy(controller->engine);
    delete controller;
}

BriskoEngine brisko_view_controller_get_engine(BriskoViewController controller)
{
    return controller ? controller->engine : nullptr;
}

void *brisko_view_controller_embed(BriskoViewController controller, void *parent_window)
{
    if (!controller || !parent_window || controller->showAsWindow)
        return nullptr;
    if (!controller->container) {
        // The host's window, as Qt sees a window of another program: Qt draws nothing in it and
        // takes none of its messages, but makes windows its children.
        controller->host.reset(QWindow::fromWinId(WId(reinterpret_cast<uintptr_t>(parent_window))));
        if (!controller->host)
            return nullptr;
        // The view: a child of the host's window filling its client area (the size the view was
        // created for), shown at once, so that it is drawn as soon as the host shows its window.
        // The host resizes it with its window; the application's window follows.
        auto container = std::make_unique<QWindow>(controller->host.get());
        container->setFlags(Qt::FramelessWindowHint);
        container->setGeometry(QRect(QPoint(0, 0), controller->size / container->devicePixelRatio()));
        QObject::connect(container.get(), &QWindow::widthChanged, container.get(), [controller] { fillContainer(controller); });
        QObject::connect(container.get(), &QWindow::heightChanged, container.get(), [controller] { fillContainer(controller); });
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, container.get(), [controller] { passFocus(controller); });
        container->setVisible(true);
        controller->container = std::move(container);
        placeWindow(controller);
    } else if (controller->host->winId() != WId(reinterpret_cast<uintptr_t>(parent_window))) {
        return nullptr;
    }
    return reinterpret_cast<void *>(controller->container->winId());
}

void brisko_view_controller_show_window(BriskoViewController controller, const char *title)
{
    if (!controller || controller->container)
        return;
    controller->showAsWindow = true;
    controller->title = title ? QString::fromUtf8(title) : QString();
    placeWindow(controller);
}

void brisko_view_controller_force_redraw(BriskoViewController controller)
{
    if (!controller || controller->engine->firstFrameDrawn)
        return;
    if (QQuickWindow *window = controller->engine->window)
        window->update();
}

bool brisko_view_controller_handle_top_level_message(BriskoViewController, void *, unsigned, uintptr_t, intptr_t, intptr_t *)
{
    // The application's window is a Qt window and gets its own messages from the system; the
    // host's top-level messages are the host's.
    return false;
}

int brisko_run_event_loop(void)
{
    Application &app = application();
    app.loopRunning = true;
    const int code = QCoreApplication::exec();
    app.loopRunning = false;
    return code;
}

void brisko_quit_event_loop(int exit_code)
{
    // Posted, so that a host may ask from a thread of its own (an X11 host reading its own
    // connection), and a request made before the loop runs still ends it.
    if (QCoreApplication *instance = QCoreApplication::instance())
        QMetaObject::invokeMethod(instance, [exit_code] { QCoreApplication::exit(exit_code); }, Qt::QueuedConnection);
}

} // extern "C"
