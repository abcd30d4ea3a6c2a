// The browser engine module: pages on Qt WebEngine inside the program's window, and the one
// persistent profile they share. Loaded by WebViewPlugin on first use.
#include "web_view_engine.h"

#include "core/console.h"
#include "core/delays.h"

#include <QDir>
#include <QHash>
#include <QNetworkCookie>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWebEngineProfile>
#include <QRandomGenerator>
#include <QWebEngineCookieStore>
#include <chrono>
#include <memory>

namespace {

// The page: a WebEngineView that reports its events as plain signals, and a script installed
// in every document that tells the program when the page's window gets the focus. That script
// speaks through the console with a token only this program knows, captured before any of the
// page's own scripts runs.
const char kPageQml[] = R"(
import QtQuick
import QtWebEngine

WebEngineView {
    id: view
    property string focusToken
    signal started(url address)
    signal progress(int percent)
    signal finished(url address)
    signal failed(string description)
    signal consoleMessage(string message)
    signal scriptDone(int ticket, string value)

    function evaluate(ticket, script) {
        view.runJavaScript(script, function (result) {
            view.scriptDone(ticket, result === undefined || result === null ? "" : String(result))
        })
    }

    onLoadingChanged: function (info) {
        if (info.status === WebEngineView.LoadStartedStatus)
            view.started(info.url)
        else if (info.status === WebEngineView.LoadSucceededStatus)
            view.finished(info.url)
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.failed(info.errorString)
    }
    onLoadProgressChanged: view.progress(view.loadProgress)
    onJavaScriptConsoleMessage: function (level, message, lineNumber, sourceID) { view.consoleMessage(message) }

    Component.onCompleted: {
        var script = WebEngine.script()
        script.name = "brisko-focus"
        script.injectionPoint = WebEngineScript.DocumentCreation
        script.worldId = WebEngineScript.MainWorld
        script.runsOnSubFrames = false
        script.sourceCode = "(function () { var say = console.log.bind(console); var token = " + JSON.stringify(view.focusToken)
            + "; window.addEventListener('focus', function (event) { if (event.target === window) say(token); }); })();"
        view.userScripts.insert(script)
    }
}
)";

// How long a script may take before its value counts as "": a page that hangs or navigates away
// never answers.
constexpr std::chrono::milliseconds kScriptLimit{10000};
// How long the cookie store may take to confirm a change.
constexpr std::chrono::milliseconds kCookieLimit{10000};

QString randomToken()
{
    return QString::number(QRandomGenerator::system()->generate64(), 36) + QString::number(QRandomGenerator::system()->generate64(), 36);
}

class ScriptWait : public QObject
{
    Q_OBJECT
public:
    QString value;
    void finish(const QString &result)
    {
        value = result;
        Q_EMIT done();
    }
Q_SIGNALS:
    void done();
};

class EnginePage : public WebPage
{
    Q_OBJECT
public:
    EnginePage(QQuickItem *view, QString focusToken) : WebPage(view), m_view(view), m_focusToken(std::move(focusToken))
    {
        connect(view, SIGNAL(started(QUrl)), this, SIGNAL(loadStarted(QUrl)));
        connect(view, SIGNAL(progress(int)), this, SIGNAL(loadProgress(int)));
        connect(view, SIGNAL(finished(QUrl)), this, SIGNAL(loadFinished(QUrl)));
        connect(view, SIGNAL(failed(QString)), this, SIGNAL(loadFailed(QString)));
        connect(view, SIGNAL(consoleMessage(QString)), this, SLOT(onConsoleMessage(QString)));
        connect(view, SIGNAL(scriptDone(int, QString)), this, SLOT(onScriptDone(int, QString)));
    }
    ~EnginePage() override
    {
        // Scripts still running get "" now rather than at their time limit.
        const auto waits = m_waits;
        for (ScriptWait *wait : waits)
            if (wait)
                wait->finish(QString());
    }

    void load(const QUrl &url) override
    {
        if (m_view)
            m_view->setProperty("url", url);
    }
    void stop() override
    {
        if (m_view)
            QMetaObject::invokeMethod(m_view, "stop");
    }
    QCoro::Task<QString> runJavaScript(QString script) override
    {
        if (!m_view)
            co_return QString();
        QPointer<EnginePage> self(this);
        const int ticket = ++m_lastTicket;
        ScriptWait wait;
        m_waits.insert(ticket, &wait);
        QMetaObject::invokeMethod(m_view, "evaluate", Q_ARG(QVariant, ticket), Q_ARG(QVariant, script));
        const bool answered = co_await Delays::signalWithin(&wait, &ScriptWait::done, kScriptLimit);
        if (self)
            m_waits.remove(ticket);
        co_return answered ? wait.value : QString();
    }

private Q_SLOTS:
    void onScriptDone(int ticket, const QString &value)
    {
        if (ScriptWait *wait = m_waits.value(ticket))
            wait->finish(value);
    }
    void onConsoleMessage(const QString &message)
    {
        if (message == m_focusToken)
            Q_EMIT focusGained();
    }

private:
    QPointer<QQuickItem> m_view;
    QString m_focusToken;
    int m_lastTicket = 0;
    QHash<int, ScriptWait *> m_waits;
};

// Waits for the cookie store to report the cookie `name` added (or removed).
class CookieWatch : public QObject
{
    Q_OBJECT
public:
    CookieWatch(QWebEngineCookieStore *store, QByteArray name, bool added) : m_name(std::move(name))
    {
        if (added)
            connect(store, &QWebEngineCookieStore::cookieAdded, this, &CookieWatch::check);
        else
            connect(store, &QWebEngineCookieStore::cookieRemoved, this, &CookieWatch::check);
    }
Q_SIGNALS:
    void seen();

private:
    void check(const QNetworkCookie &cookie)
    {
        if (cookie.name() == m_name)
            Q_EMIT seen();
    }
    QByteArray m_name;
};

class EngineBrowser : public WebBrowser
{
public:
    explicit EngineBrowser(QString folder) : m_folder(std::move(folder)) { }

    WebPage *createPage(QQuickItem *container) override
    {
        QQmlEngine *engine = container ? qmlEngine(container) : nullptr;
        if (!engine) {
            console(QStringLiteral("The web view has no place to show a page."));
            return nullptr;
        }
        QQmlComponent component(engine);
        // A local address: the component is made at once, never loaded in the background.
        component.setData(kPageQml, QUrl(QStringLiteral("qrc:/brisko/web_view/WebPage.qml")));
        if (!component.isReady()) {
            console(QStringLiteral("The web view cannot show a page: ") + component.errorString());
            return nullptr;
        }
        const QString token = randomToken();
        QObject *object = component.createWithInitialProperties({{QStringLiteral("focusToken"), token}, {QStringLiteral("profile"), QVariant::fromValue(profile())}},
                                                                qmlContext(container));
        auto *view = qobject_cast<QQuickItem *>(object);
        if (!view) {
            console(QStringLiteral("The web view cannot show a page: ") + component.errorString());
            delete object;
            return nullptr;
        }
        QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
        view->setParent(container);
        view->setParentItem(container);
        view->setSize(container->size());
        QObject::connect(container, &QQuickItem::widthChanged, view, [view, container] { view->setWidth(container->width()); });
        QObject::connect(container, &QQuickItem::heightChanged, view, [view, container] { view->setHeight(container->height()); });
        m_pageMade = true;
        return new EnginePage(view, token);
    }

    // Deletes every cookie, then proves the deletion done: the store handles its tasks in
    // order, so a marker cookie set after the deletion comes back only once that is over; the
    // marker goes again at once.
    QCoro::Task<bool> clearCookies() override
    {
        // The cookie store works once the profile's network side is up, which the first page
        // brings: without one in this run, a blank page out of sight stands in meanwhile.
        std::unique_ptr<QObject> blank;
        if (!m_pageMade)
            blank = blankPage();
        QWebEngineCookieStore *store = profile()->cookieStore();
        const QByteArray name = "brisko-clear-" + randomToken().toLatin1();
        const QUrl origin(QStringLiteral("https://cookies.brisko.invalid/"));
        QNetworkCookie marker(name, "1");
        marker.setDomain(origin.host());
        marker.setPath(QStringLiteral("/"));
        CookieWatch added(store, name, true);
        store->deleteAllCookies();
        store->setCookie(marker, origin);
        const bool cleared = co_await Delays::signalWithin(&added, &CookieWatch::seen, kCookieLimit);
        CookieWatch removed(store, name, false);
        store->deleteCookie(marker, origin);
        const bool markerGone = co_await Delays::signalWithin(&removed, &CookieWatch::seen, kCookieLimit);
        if (!cleared || !markerGone)
            console(QStringLiteral("The web view's cookie store did not confirm the deletion of its cookies."));
        co_return cleared && markerGone;
    }

private:
    std::unique_ptr<QObject> blankPage()
    {
        if (!m_engine)
            m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData(kPageQml, QUrl(QStringLiteral("qrc:/brisko/web_view/WebPage.qml")));
        if (!component.isReady())
            return nullptr;
        std::unique_ptr<QObject> page(component.createWithInitialProperties({{QStringLiteral("profile"), QVariant::fromValue(profile())}}));
        if (page)
            page->setProperty("url", QUrl(QStringLiteral("about:blank")));
        return page;
    }

    // The one profile of the program's pages, made when first needed: on disk, named, its
    // cookies kept across runs (sessions included), so the shop stays signed in at the carriers.
    QQuickWebEngineProfile *profile()
    {
        if (!m_profile) {
            m_profile = std::make_unique<QQuickWebEngineProfile>();
            m_profile->setStorageName(QStringLiteral("brisko"));
            m_profile->setOffTheRecord(false);
            m_profile->setPersistentStoragePath(m_folder);
            m_profile->setCachePath(m_folder + QStringLiteral("/cache"));
            m_profile->setPersistentCookiesPolicy(QQuickWebEngineProfile::ForcePersistentCookies);
        }
        return m_profile.get();
    }

    QString m_folder;
    std::unique_ptr<QQmlEngine> m_engine; // for the blank page only
    std::unique_ptr<QQuickWebEngineProfile> m_profile;
    bool m_pageMade = false;
};

} // namespace

extern "C" Q_DECL_EXPORT WebBrowser *brisko_web_view_create(const char *profileFolder)
{
    return new EngineBrowser(QDir::fromNativeSeparators(QString::fromUtf8(profileFolder ? profileFolder : "")));
}

#include "web_view_engine.moc"
