#include "web_view_plugin.h"

#include "web_view_engine.h"

#include "core/console.h"
#include "core/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// The module stays loaded for the rest of the process once a browser was made from it: Qt's
// browser engine cannot be started twice in one process.
WebViewEntry loadEntry()
{
    static const WebViewEntry entry =
        reinterpret_cast<WebViewEntry>(ModuleLoader::resolve(QStringLiteral("web_view_engine"), BRISKO_WEB_VIEW_ENTRY, QStringLiteral("The web view's browser engine")));
    return entry;
}

} // namespace

WebViewPlugin::WebViewPlugin(QString profileFolder) : m_folder(profileFolder.isEmpty() ? defaultProfileFolder() : std::move(profileFolder)) { }

WebViewPlugin::~WebViewPlugin() = default;

QString WebViewPlugin::defaultProfileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/web-view");
}

WebBrowser *WebViewPlugin::engine()
{
    if (m_engine || m_failed)
        return m_engine.get();
    // The browser engine shares its drawing context with the window's: without this setting,
    // made before the application, it cannot draw into the program's window.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        console(QStringLiteral("The web view needs shared drawing contexts, set before the application starts."));
        m_failed = true;
        return nullptr;
    }
    const WebViewEntry entry = loadEntry();
    if (entry)
        m_engine.reset(entry(QDir::toNativeSeparators(m_folder).toUtf8().constData()));
    m_failed = !m_engine;
    return m_engine.get();
}

WebPage *WebViewPlugin::createPage(QQuickItem *container)
{
    WebBrowser *browser = engine();
    return browser ? browser->createPage(container) : nullptr;
}

QCoro::Task<bool> WebViewPlugin::clearCookies()
{
    WebBrowser *browser = engine();
    if (!browser)
        co_return false;
    co_return co_await browser->clearCookies();
}
