// An application library for the engine's tests: a plain coloured window instead of the
// program, telling what the engine handed its entry.
//   stdout: "app-argument <hex of the UTF-8 text>" per argument, in order, then
//           "app-services <name>..." for each platform service it was given.
//   window: objectName "fakeApp", properties "arguments" and "services".
//   "--fail-start": the application reports that it could not start.
//   "--close-after-first-frame": the window closes itself once it has drawn a frame.
#include "core/app_entry.h"

#include <QColor>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>

namespace {

// Owned by the engine's QML engine, like the real application's root, and takes the window
// with it.
class FakeApp : public QObject
{
public:
    using QObject::QObject;
    ~FakeApp() override { delete window; }
    QPointer<QQuickWindow> window;
};

QStringList serviceNames(const PlatformServices &platform)
{
    QStringList names;
    const std::pair<const void *, const char *> services[] = {
        {platform.links, "links"}, {platform.files, "files"}, {platform.camera, "camera"}, {platform.push, "push"},
        {platform.permissions, "permissions"}, {platform.clipboard, "clipboard"}, {platform.bluetoothPrinter, "bluetoothPrinter"},
    };
    for (const auto &[service, name] : services)
        if (service)
            names << QString::fromLatin1(name);
    return names;
}

} // namespace

extern "C" Q_DECL_EXPORT void brisko_app_main(AppEntry *entry)
{
    for (const QString &argument : entry->arguments)
        std::printf("app-argument %s\n", argument.toUtf8().toHex().constData());
    const QStringList services = serviceNames(entry->platform);
    std::printf("app-services %s\n", services.join(QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    if (entry->arguments.contains(QStringLiteral("--fail-start"))) {
        entry->started(nullptr);
        return;
    }
    auto *app = new FakeApp(entry->qmlEngine);
    auto *window = new QQuickWindow;
    app->window = window;
    window->setObjectName(QStringLiteral("fakeApp"));
    window->setColor(QColor(0xC6, 0x28, 0x28));
    window->setProperty("arguments", entry->arguments);
    window->setProperty("services", services);
    window->setVisible(entry->showWindow);
    if (entry->arguments.contains(QStringLiteral("--close-after-first-frame")))
        QObject::connect(window, &QQuickWindow::frameSwapped, window, &QWindow::close,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    entry->started(window);
}
