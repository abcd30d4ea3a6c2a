// The carrier web view on the real browser engine, headless, against pages served on loopback:
// what the program types, presses, reads and stores, and what it never runs.
#include "page_server.h"
#include "test_app.h"
#include "quick_helpers.h"
#include "web_pages.h"

#include "core/console.h"
#include "kit/helpers.h"
#include "kit/route_names.h"
#include "web/web.h"
#include "web_view/web_view_plugin.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The value of the JavaScript expression `expression` in the page, through JSON.
QJsonValue probe(WebPage *page, const QString &expression)
{
    // The value is wrapped in an object because a JSON document in Qt holds an object or an array
    // at its top: a count of 1 comes back as {"v":1}. An undefined value drops the key, and the
    // result is then an undefined QJsonValue. Waiting here runs the event loop, so the page and
    // the page server go on working meanwhile.
    QString script = u"JSON.stringify({v: "_s + expression + u"})"_s;
    const QString text = QCoro::waitFor(page->runJavaScript(std::move(script)));
    return QJsonDocument::fromJson(text.toUtf8()).object().value(u"v"_s);
}

// The child run of the cookie test: opens `url` in a page of the profile in `folder` and ends
// once it has loaded (0) or failed (2).
int visit(int argc, char *argv[])
{
    // Arguments: argv[2] is the profile folder, argv[3] the address. The result is 3 when the
    // window or the page could not be made, which keeps that apart from a failed load.
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: 400; height: 300; visible: true; Item { objectName: \"area\"; anchors.fill: parent } }", QUrl());
    std::unique_ptr<QObject> window(component.create());
    auto *area = window ? window->findChild<QQuickItem *>(u"area"_s) : nullptr;
    WebViewPlugin browser(QString::fromLocal8Bit(argv[2]));
    WebPage *page = area ? browser.createPage(area) : nullptr;
    if (!page)
        return 3;
    // Starts as the failure code, so the loadFailed handler just quits and loadFinished alone
    // turns it into 0.
    int code = 2;
    QObject::connect(page, &WebPage::loadFinished, &application, [&code] { code = 0; QCoreApplication::quit(); });
    QObject::connect(page, &WebPage::loadFailed, &application, [] { QCoreApplication::quit(); });
    page->load(QUrl(QString::fromLocal8Bit(argv[3])));
    QCoreApplication::exec();
    // The window holds the item the page was made on. Locals are destroyed in reverse order, so
    // without this the browser would go before the window.
    window.reset();
    return code;
}

} // namespace

class TestWebView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    // Declared after the profile folder, so the folder outlives it. Made in initTestCase, once
    // that folder is known to be valid.
    std::unique_ptr<WebViewPlugin> m_browser;
    PageServer m_pages;
    QStringList m_console;

    // Keeps together what one opened program needs, destroyed from the bottom up: first the
    // TestApp, then the engine. The window and screen pointers are plain references and own
    // nothing.
    struct View
    {
        QQmlEngine engine; // outlives the program and its window
        TestApp t;
        QQuickWindow *window = nullptr;
        WebViewURL *screen = nullptr;
    };

    // A program with the real browser and a window, showing the web view with `args`; the
    // page has been created (for a valid address).
    std::unique_ptr<View> open(const WebViewURL::Args &args, bool withBrowser = true)
    {
        auto view = std::make_unique<View>();
        view->t.app->context().platform.webBrowser = withBrowser ? m_browser.get() : nullptr;
        view->t.signIn();
        view->window = view->t.app->createWindow(view->engine);
        view->window->resize(480, 800);
        pushScreenBelow(view->t);
        view->t.nav().pushNamed(RouteNames::WebViewURL, args.toArgs());
        view->screen = qobject_cast<WebViewURL *>(view->t.nav().topScreen()->screen());
        // The page is made as the screen's layout completes; a screen without one fails the test.
        if (withBrowser && view->screen && view->screen->validUrl() && !view->screen->page())
            qWarning("The web view made no page: %s", qPrintable(m_console.join(u'\n')));
        return view;
    }

    // The screen the web view is opened from.
    static void pushScreenBelow(TestApp &t) { t.nav().push(new Route(u"Below"_s, Route::Kind::Screen, new QObject, QUrl())); }

    // Carrier 0 is Anousith and 1 is HAL. The id 42 comes back as tracking_id in the saved
    // request. Tests of tracking mode start from these arguments too, with an empty phone, and set
    // the tracking flag afterwards.
    static WebViewURL::Args fetchArgs(const QString &url, int carrier, bool saving, const QString &phone = QString::fromLatin1(kPhone))
    {
        WebViewURL::Args args;
        args.url = url;
        args.title = u"ຂົນສົ່ງທົດລອງ"_s;
        args.logisticIndex = carrier;
        args.clientPhone = phone;
        args.id = 42;
        args.saving = saving;
        return args;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        m_browser = std::make_unique<WebViewPlugin>(m_profile.path());
        m_pages.page(u"/hal"_s, kHalPage);
        m_pages.page(u"/anousith"_s, kAnousithPage);
        m_pages.page(u"/plain"_s, kPlainPage);
        m_pages.page(u"/throwing"_s, kThrowingPage);
        m_pages.page(u"/recording"_s, kRecordingPage);
        m_pages.page(u"/tracking"_s, kTrackingPage);
        // The server puts extra headers straight before Content-Length, so this text must end with
        // its own line break. The cookie names no expiry, which makes it a session cookie;
        // clearingCookiesOfAnEarlierRun() expects the profile to keep even that one between runs.
        m_pages.page(u"/set"_s, kCookiePage, "Set-Cookie: carrier_session=abc; Path=/\r\n");
        m_pages.page(u"/echo"_s, kCookiePage);
        setConsoleSink([this](const QString &line) { m_console << line; });
    }

    void cleanupTestCase()
    {
        // The sink captures this object, so it is taken out before the object goes.
        setConsoleSink({});
        m_browser.reset();
    }

    void validAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("http") << u"http://127.0.0.1:1/x"_s << true;
        QTest::newRow("https") << u"https://carrier.example/track?id=1"_s << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("ftp") << u"ftp://carrier.example/"_s << false;
        QTest::newRow("no scheme") << u"carrier.example/track"_s << false;
        // The bracket that opens an IPv6 host is never closed, so the address cannot be parsed.
        QTest::newRow("unparsable") << u"http://[::1"_s << false;
    }

    void validAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, valid);
        QCOMPARE(WebViewURL::isValidUrl(url), valid);
    }

    // Not a web address: the panel under the bar, with the carrier's title in both lines; no
    // page is made, so nothing loads; back still leaves.
    void invalidAddressShowsThePanel_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("javascript") << u"javascript:document.cookie"_s;
        QTest::newRow("file") << u"file:///etc/hostname"_s;
    }

    void invalidAddressShowsThePanel()
    {
        QFETCH(QString, url);
        // HAL with saving on is the combination that would store a number from a good page, so the
        // zero requests counted below say that the fetch steps did not start.
        auto view = open(fetchArgs(url, 1, true));
        QVERIFY(view->screen);
        QVERIFY(!view->screen->validUrl());
        QVERIFY(!view->screen->page());
        QQuickItem *panel = nullptr;
        // The search is repeated on each try because the panel may appear only after the layout;
        // the assignment inside the condition keeps the item found last.
        QTRY_VERIFY((panel = findItem(view->window->contentItem(), u"invalidAddress"_s)) && panel->isVisible());
        QVERIFY(findItem(view->window->contentItem(), u"webBar"_s)->isVisible());
        view->t.runAll();
        QCOMPARE(view->t.server.countTo(u"/tracking/tracking_number"_s), 0);
        view->screen->goBack();
        QCOMPARE(view->t.routes(), QStringList{u"Below"_s});
    }

    // A build without a browser (MinGW for Windows): a valid address shows the same panel
    // instead of an empty page, nothing waits or loads, and the bar's back arrow leaves.
    void missingBrowserShowsThePanel_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("fetch") << true;
        QTest::newRow("look only") << false;
    }

    void missingBrowserShowsThePanel()
    {
        QFETCH(bool, saving);
        auto view = open(fetchArgs(m_pages.url(u"/hal"_s), 1, saving), false);
        QVERIFY(view->screen);
        QVERIFY(view->screen->validUrl());
        QQuickItem *panel = nullptr;
        QTRY_VERIFY((panel = findItem(view->window->contentItem(), u"invalidAddress"_s)) && panel->isVisible());
        QVERIFY(view->screen->browserMissing());
        QVERIFY(!view->screen->loading());
        QVERIFY(!view->screen->waiting());
        QVERIFY(!findItem(view->window->contentItem(), u"pageArea"_s)->isVisible());
        view->t.runAll();
        QCOMPARE(view->t.server.countTo(u"/tracking/tracking_number"_s), 0);
        QVERIFY(clickShown(view->window, u"backArrow"_s));
        QCOMPARE(view->t.routes(), QStringList{u"Below"_s});
    }

    // Fetch mode: the phone typed and searched, the number read, stored only with the saving
    // flag; a page without the elements, or whose scripts throw, stores nothing; the waiting
    // dialog goes in every case, and the page is dimmed after the steps.
    void fetch_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("carrier");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<QString>("stored"); // "" when nothing is
        QTest::newRow("HAL, saving") << u"/hal"_s << 1 << true << u"HAL-7788-01"_s;
        QTest::newRow("HAL, not saving") << u"/hal"_s << 1 << false << QString();
        // The number is handled as text, so its leading zeros must survive.
        QTest::newRow("Anousith, saving: the first digit run") << u"/anousith"_s << 0 << true << u"0012345"_s;
        QTest::newRow("Anousith, not saving") << u"/anousith"_s << 0 << false << QString();
        QTest::newRow("HAL, no elements") << u"/plain"_s << 1 << true << QString();
        QTest::newRow("Anousith, no elements") << u"/plain"_s << 0 << true << QString();
        QTest::newRow("HAL, scripts throw") << u"/throwing"_s << 1 << true << QString();
        QTest::newRow("Anousith, scripts throw") << u"/throwing"_s << 0 << true << QString();
    }

    // Walks through the fetch in its own order: load, wait, search, wait, read, save, dim. The
    // clock is advanced one delay at a time, and before each step the test waits until the browser
    // has caught up; advancing earlier would move time before the program had set its next delay.
    void fetch()
    {
        QFETCH(QString, path);
        QFETCH(int, carrier);
        QFETCH(bool, saving);
        QFETCH(QString, stored);
        auto view = open(fetchArgs(m_pages.url(path), carrier, saving));
        TestApp &t = view->t;
        WebViewURL *screen = view->screen;
        QVERIFY(screen && screen->page());
        // The reply is registered before the clock moves, so it is ready whenever the save comes.
        t.server.onJson("POST", u"/tracking/tracking_number"_s, 200, QJsonObject{{u"status"_s, true}});
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 20000);
        // Loading is over but the clock has not moved, so the steps are still ahead and the dialog
        // must be up.
        QVERIFY(screen->waiting());
        screen->goBack(); // the waiting dialog holds the screen
        QCOMPARE(t.routes(), (QStringList{u"Below"_s, RouteNames::WebViewURL}));

        // The two carriers give their pages different times to search. The value is used twice: to
        // recognise the delay that follows the search script, and to step over it.
        const std::chrono::milliseconds searchTime = carrier == 1 ? WebViewURL::kHalSearchTime : WebViewURL::kAnousithSearchTime;
        t.clock->advance(WebViewURL::kBeforeSearch);
        // The search script has run once the program waits for the page's search.
        QTRY_VERIFY(t.clock->untilNext() == searchTime);
        // The other two pages lack the elements or throw, so nothing can be probed there; those
        // rows check just that the waiting ends and nothing is stored.
        const bool searchable = path == u"/hal"_s || path == u"/anousith"_s;
        if (searchable) {
            QTRY_COMPARE(probe(screen->page(), u"seen.searched"_s).toString(), QString::fromLatin1(kPhone));
            if (carrier == 1) {
                QVERIFY(probe(screen->page(), u"seen.cleared"_s).toBool());
                QTRY_COMPARE(probe(screen->page(), u"seen.iconClicks"_s).toInt(), 1);
            }
        }
        t.clock->advance(searchTime);
        // Reading the number is a script in the browser and ends in real time, so the dialog's end
        // is waited for rather than checked at once.
        QTRY_VERIFY(!screen->waiting());
        // Comes before the count, so that a save still pending, wanted or not, is included in it.
        t.runAll();
        const QList<RecordedRequest> saves = t.server.requestsTo(u"/tracking/tracking_number"_s);
        if (stored.isEmpty()) {
            QCOMPARE(saves.size(), 0);
        } else {
            QCOMPARE(saves.size(), 1);
            // Compared byte for byte, which fixes the key order and the types as well: the first
            // row must send {"tracking_id":42,"tracking_number":"HAL-7788-01"}, the id as a number
            // and the tracking number as a string.
            QCOMPARE(saves.first().body, u"{\"tracking_id\":42,\"tracking_number\":\"%1\"}"_s.arg(stored).toUtf8());
        }
        if (searchable) {
            // Dimming follows the end of the waiting, so the opacity is waited for. The pointer
            // events are then read once, so both styles must have been set by that time.
            QTRY_COMPARE(probe(screen->page(), u"document.getElementById('paper').style.opacity"_s).toString(), u"0.5"_s);
            QCOMPARE(probe(screen->page(), u"document.getElementById('paper').style.pointerEvents"_s).toString(), u"none"_s);
        }
        if (carrier == 1 && searchable) {
            // The search and read steps' tidying of the page.
            QCOMPARE(probe(screen->page(), u"document.getElementById('half').className"_s).toString(), u"col-12"_s);
            QCOMPARE(probe(screen->page(), u"document.getElementById('toolbar').style.display"_s).toString(), u"none"_s);
            QCOMPARE(probe(screen->page(), u"document.querySelectorAll('.nav--shadow, .p-dialog-header').length"_s).toInt(), 0);
            // The priority is checked because an important inline width wins over the ordinary
            // rules of the page's own stylesheet.
            QCOMPARE(probe(screen->page(), u"document.getElementById('dialog').style.getPropertyPriority('width')"_s).toString(), u"important"_s);
            QCOMPARE(probe(screen->page(), u"document.getElementById('screen').className"_s).toString(), QString());
        }
        if (carrier == 0 && searchable)
            QCOMPARE(probe(screen->page(), u"document.getElementById('top').style.display"_s).toString(), u"none"_s);
        // The same call that was held back during the waiting now closes the screen.
        screen->goBack();
        QCOMPARE(t.routes(), QStringList{u"Below"_s});
    }

    // Whatever the phone holds, it reaches the page's input as that text, and no part of it
    // runs as a script.
    void phoneStaysData_data()
    {
        QTest::addColumn<int>("carrier");
        QTest::addColumn<QString>("phone");
        // Each text would end a string literal, a template or the script element if it were pasted
        // into a script unescaped. The backslash row covers escaping the quote alone: backslash,
        // quote would become two backslashes and a quote, which reads as one escaped backslash and
        // then the end of the string. The separators U+2028 and U+2029 count as line ends in older
        // JavaScript engines.
        const QList<std::pair<const char *, QString>> phones = {
            {"double quote", u"2055\"; window.pwned = 1; \""_s},
            {"single quote", u"2055'; window.pwned = 1; '"_s},
            {"backslash", u"2055\\\"; window.pwned = 1; //"_s},
            {"line break", u"2055\n; window.pwned = 1;\r\n//"_s},
            {"script end", u"</script><script>window.pwned = 1</script>"_s},
            {"line separators", u"2055\u2028window.pwned = 1\u2029"_s},
            {"template", u"${window.pwned = 1}`"_s},
        };
        // Both carriers have their own search script, so the seven texts run against each: 14
        // rows, named like "template, carrier 1".
        for (int carrier : {0, 1})
            for (const auto &[name, phone] : phones)
                QTest::addRow("%s, carrier %d", name, carrier) << carrier << phone;
    }

    void phoneStaysData()
    {
        QFETCH(int, carrier);
        QFETCH(QString, phone);
        auto view = open(fetchArgs(m_pages.url(u"/recording"_s), carrier, true, phone));
        WebViewURL *screen = view->screen;
        QVERIFY(screen && screen->page());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 20000);
        view->t.clock->advance(WebViewURL::kBeforeSearch);
        // The whole list is compared, so the phone must have been assigned exactly once and
        // unchanged. A text input drops line breaks from its value, so the input's value alone
        // could not show that the line break row arrived intact.
        QTRY_COMPARE(probe(screen->page(), u"seen.assigned"_s).toArray(), QJsonArray{phone});
        // typeof gives "undefined" for a name that was never set, where reading the bare name
        // would throw.
        QCOMPARE(probe(screen->page(), u"typeof window.pwned"_s).toString(), u"undefined"_s);
        view->t.runAll();
        QVERIFY(!screen->waiting());
        // Saving is on, yet this page yields no number, so nothing may be sent.
        QCOMPARE(view->t.server.countTo(u"/tracking/tracking_number"_s), 0);
    }

    // Tracking mode: the tidying for carrier index 2 one second after the load; the other
    // carriers' pages stay as loaded, and nothing is dimmed.
    void trackingMode_data()
    {
        QTest::addColumn<int>("carrier");
        QTest::newRow("Anousith") << 0;
        QTest::newRow("HAL") << 1;
        QTest::newRow("Mixay") << 2;
        QTest::newRow("Kiangkai") << 3;
    }

    void trackingMode()
    {
        QFETCH(int, carrier);
        WebViewURL::Args args = fetchArgs(m_pages.url(u"/tracking"_s), carrier, false, QString());
        // Tracking mode shows the page without fetching a number, so it gets no phone and no id,
        // and the waiting dialog must stay away.
        args.tracking = true;
        args.id = 0;
        auto view = open(args);
        WebViewURL *screen = view->screen;
        QVERIFY(screen && screen->page());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 20000);
        QVERIFY(!screen->waiting());
        // Takes the program past its delay after the load, so the untouched pages of the other
        // carriers are checked after the tidying would have happened, not before.
        view->t.runAll();
        // All values are read by one script, so they describe the page at a single moment.
        const QJsonObject page = probe(screen->page(), uR"({
            h1: document.querySelectorAll('h1, .text-muted, .btn, .d-flex').length,
            alert: document.getElementById('alert').style.display,
            img: [document.getElementById('img').style.width, document.getElementById('img').style.height, document.getElementById('img').className].join(' '),
            events: document.getElementById('events').className,
            paper: document.getElementById('paper').style.opacity })"_s).toObject();
        const bool tidied = carrier == 2;
        QCOMPARE(page.value(u"h1"_s).toInt(), tidied ? 0 : 4);
        QCOMPARE(page.value(u"alert"_s).toString(), tidied ? u"none"_s : QString());
        // Three values joined by spaces: untouched they are all empty, which leaves just the two
        // spaces; tidied they are 20px, 20px and p-0.
        QCOMPARE(page.value(u"img"_s).toString(), tidied ? u"20px 20px p-0"_s : u"  "_s);
        QCOMPARE(page.value(u"events"_s).toString(), tidied ? u"events p-0"_s : u"events"_s);
        QCOMPARE(page.value(u"paper"_s).toString(), QString());
    }

    // The page's window gains the focus: 300 ms later the program clicks the page's icons,
    // widens the dialog they open, and closes the dialog header.
    void focusGained()
    {
        // Carrier 3 gets no tidying after the load, so icon clicks seen here come from the focus
        // alone.
        WebViewURL::Args args = fetchArgs(m_pages.url(u"/tracking"_s), 3, false, QString());
        args.tracking = true;
        auto view = open(args);
        WebViewURL *screen = view->screen;
        QVERIFY(screen && screen->page());
        QTRY_VERIFY_WITH_TIMEOUT(!screen->loading(), 20000);
        // Uses up whatever the load had scheduled. The delay that appears after the event below
        // can then only be the one for the focus.
        view->t.runAll();
        QCOMPARE(probe(screen->page(), u"seen.iconClicks"_s).toInt(), 0);
        QCoro::waitFor(screen->page()->runJavaScript(u"window.dispatchEvent(new FocusEvent('focus'))"_s));
        // The event reaches the program from the browser in real time. Advancing the clock before
        // the delay is set would miss it.
        QTRY_VERIFY(view->t.clock->untilNext().has_value());
        // Stops one millisecond short: with 300 ms, nothing is clicked at 299 and the click comes
        // at 300.
        view->t.clock->advance(WebViewURL::kAfterFocus - 1ms);
        QCOMPARE(probe(screen->page(), u"seen.iconClicks"_s).toInt(), 0);
        view->t.clock->advance(1ms);
        QTRY_COMPARE(probe(screen->page(), u"seen.iconClicks"_s).toInt(), 1);
        QCOMPARE(probe(screen->page(), u"seen.closeClicks"_s).toInt(), 1);
        // Widening waits for the dialog the click opens, so it gets a longer real-time limit.
        QTRY_COMPARE_WITH_TIMEOUT(probe(screen->page(), u"document.getElementById('wide').style.width"_s).toString(), u"100%"_s, 10000);
    }

    // Back closes with true whatever the page does: loaded, failed, or never finishing; the
    // load events are logged.
    void backReturnsTrue_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("logged");
        QTest::newRow("loaded") << m_pages.url(u"/plain"_s) << u"Loading progress: 100%"_s;
        // Port 1 on loopback is expected to have no listener, so the connection is refused and the
        // load fails quickly, without leaving the machine.
        QTest::newRow("fails to load") << u"http://127.0.0.1:1/"_s << u"Page load error: "_s;
        QTest::newRow("never finishes") << m_pages.url(u"/hang"_s) << u"Page started loading====================: "_s;
    }

    void backReturnsTrue()
    {
        QFETCH(QString, url);
        QFETCH(QString, logged);
        // The sink is shared by all the tests, so older lines are dropped; otherwise a load logged
        // by an earlier test could satisfy the wait below.
        m_console.clear();
        QQmlEngine engine;
        TestApp t;
        t.app->context().platform.webBrowser = m_browser.get();
        t.signIn();
        t.app->createWindow(engine);
        pushScreenBelow(t);
        WebViewURL::Args args = fetchArgs(url, 3, false, QString());
        args.tracking = true;
        QVariant result;
        bool closed = false;
        // open() in place of pushNamed() gives the value the screen closes with. The lambda stays
        // in a named variable because the coroutine reads its captures through the lambda object
        // after it resumes; a temporary one would be gone by then.
        auto task = [&]() -> QCoro::Task<> {
            result = co_await t.nav().open(t.nav().make(RouteNames::WebViewURL, args.toArgs()));
            closed = true;
        };
        // A QCoro task runs at once up to its first suspension, so the screen is already on top
        // when this returns.
        auto running = task();
        auto *screen = qobject_cast<WebViewURL *>(t.nav().topScreen()->screen());
        QVERIFY(screen);
        QTRY_VERIFY_WITH_TIMEOUT(m_console.join(u'\n').contains(logged), 20000);
        // The server holds this request open, so the load has started but cannot end, and the
        // screen must still be loading when back is pressed.
        if (url.endsWith(u"/hang"_s)) {
            QVERIFY(m_console.contains(u"Page started loading====================: "_s + url));
            QVERIFY(screen->loading());
        } else {
            // The log line may come before the loading flag changes, so the flag gets time to
            // follow.
            QTRY_VERIFY(!screen->loading());
        }
        screen->goBack();
        QTRY_VERIFY(closed);
        QCOMPARE(result, QVariant(true));
        t.runAll();
        QCOMPARE(t.server.countTo(u"/tracking/tracking_number"_s), 0);
    }

    // The cookies a page set go with clearAllCacheWebView, in the run that showed the page.
    void clearingCookiesInTheRun()
    {
        WebViewURL::Args args = fetchArgs(m_pages.url(u"/set"_s), 3, false, QString());
        args.tracking = true;
        auto view = open(args);
        WebPage *page = view->screen->page();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(!view->screen->loading(), 20000);
        // Created after the first load has ended, so it counts just the loads asked for below: 1
        // for "/echo", 2 for "/echo?again".
        QSignalSpy loaded(page, &WebPage::loadFinished);
        page->load(QUrl(m_pages.url(u"/echo"_s)));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
        // The server records the request before answering it, so once the page has loaded the last
        // hit belongs to this load.
        QCOMPARE(m_pages.hitsTo(u"/echo"_s).last().cookie, QByteArray("carrier_session=abc"));

        bool cleared = false;
        // Clearing is asynchronous; the flag lets the test go on only when it has ended, since a
        // load started earlier could still send the cookie.
        auto clearing = [&]() -> QCoro::Task<> {
            co_await Helpers::clearAllCacheWebView(view->t.app->context());
            cleared = true;
        };
        auto running = clearing();
        QTRY_VERIFY_WITH_TIMEOUT(cleared, 20000);
        // The query makes this a different address for the browser, while the server drops it and
        // records the hit under "/echo" again.
        page->load(QUrl(m_pages.url(u"/echo"_s) + u"?again"_s));
        QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 20000);
        QCOMPARE(m_pages.hitsTo(u"/echo"_s).last().cookie, QByteArray());
    }

    // The profile keeps its cookies across runs, and a run that never shows a page clears them.
    void clearingCookiesOfAnEarlierRun()
    {
        // A folder of its own, because the browser of this process already uses m_profile. The
        // runs below take turns with it, each ending before the next begins.
        QTemporaryDir folder;
        // Starts this same program with --visit, which main() hands to visit(). The child loads
        // its page from the server in this process, so the wait must keep the event loop running;
        // a blocking wait for the child would leave its request unanswered. The result is
        // visit()'s exit code, or -1 when the child is still running after 60 seconds.
        const auto visitInAnotherRun = [&](const QString &path) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {u"--visit"_s, folder.path(), m_pages.url(path)});
            return QTest::qWaitFor([&child] { return child.state() == QProcess::NotRunning; }, 60000) ? child.exitCode() : -1;
        };
        QCOMPARE(visitInAnotherRun(u"/set"_s), 0);
        // First shows that the cookie survived the end of the run that set it; without this the
        // empty cookie at the end would prove nothing.
        QCOMPARE(visitInAnotherRun(u"/echo"_s), 0);
        QCOMPARE(m_pages.hitsTo(u"/echo"_s).last().cookie, QByteArray("carrier_session=abc"));

        {
            // No page is made here, so the clearing must work on the stored profile alone. The
            // block ends the browser before the next child opens the same folder.
            WebViewPlugin browser(folder.path());
            QVERIFY(QCoro::waitFor(browser.clearCookies()));
        }

        QCOMPARE(visitInAnotherRun(u"/echo"_s), 0);
        QCOMPARE(m_pages.hitsTo(u"/echo"_s).last().cookie, QByteArray());
    }
};

int main(int argc, char *argv[])
{
    // The browser engine draws with a context shared with the window's, chosen before the
    // application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Four arguments: the program, --visit, the folder and the address. The check comes before the
    // application below because visit() makes its own, and a process can have just one at a time.
    if (argc == 4 && qstrcmp(argv[1], "--visit") == 0)
        return visit(argc, argv);
    QGuiApplication application(argc, argv);
    // Declared after the application, so the test object, with its browser and server, is
    // destroyed while the application still exists.
    TestWebView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_web_view.moc"
