#include "web_view_plugin.h"

#include "web_view_engine.h"

#include "core/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

// The folder holding this library: the engine module is installed beside it.
QString ownFolder()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ownFolder), &module))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
#endif
}

// The module stays loaded for the rest of the process once a browser was made from it: Qt's
// browser engine cannot be started twice in one process.
WebViewEntry loadEntry()
{
    static WebViewEntry entry = nullptr;
    static bool tried = false;
    if (tried)
        return entry;
    tried = true;
    const QString folder = ownFolder();
    if (folder.isEmpty()) {
        console(QStringLiteral("The web view cannot find its own folder."));
        return nullptr;
    }
#if defined(_WIN32)
    const QString file = QStringLiteral("web_view_engine.dll");
#else
    const QString file = QStringLiteral("web_view_engine.so");
#endif
    QLibrary library(QDir(folder).filePath(file));
    library.setLoadHints(QLibrary::PreventUnloadHint);
    entry = reinterpret_cast<WebViewEntry>(library.resolve(BRISKO_WEB_VIEW_ENTRY));
    if (!entry)
        console(QStringLiteral("The web view's browser engine cannot be loaded: ") + library.errorString());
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
