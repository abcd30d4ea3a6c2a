// Start-up of the whole program, and every screen of the core loaded and drawn headlessly.
#include "qml_warning_net.h"
#include "quick_helpers.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "core/console.h"
#include "kit/dialogs.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Kept at file level because a Qt message handler is a plain function pointer and cannot capture a
// test's local list.
QStringList g_warnings;

// Installed by screensLoad() around the loading and drawing of a screen, so that a fault in a
// layout, which Qt only reports as a message, can fail the test.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug and info messages are ordinary output; warnings and anything more serious are kept.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

} // namespace

// Covers the start without a push service, the storing of the push token, the drawing of the main
// screens at set widths, and the change of the home grid's column count.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The program starts here without a test's whole program: the layouts' faults fail
        // these tests too.
        QmlWarningNet::install();
        // Test mode moves the standard paths away from the user's own. It must come before the
        // next line, which would otherwise delete the real configuration folder.
        QStandardPaths::setTestModeEnabled(true);
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    }

    // Starts the program through its real entry point with fake platform services. A missing push
    // service must leave a placeholder token and two console lines, and still lead to the sign-in
    // screen.
    void firebaseUnavailable()
    {
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        // The sink holds a reference to the local list. The guard is declared after the list, so
        // it removes the sink before the list is gone, also when a check fails and returns early.
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        FakePush push;
        FakeLinks links;
        FakePermissions permissions;
        PlatformServices platform;
        platform.push = &push;
        platform.links = &links;
        platform.permissions = &permissions;
        QQmlEngine engine;
        MyApp *app = QCoro::waitFor(Brisko::main(engine, platform, {}));
        QVERIFY(app);
        // value(0) gives an empty string if nothing was written, so the check fails instead of
        // reading past the end.
        QVERIFY(lines.value(0).startsWith(QStringLiteral("Firebase skipped due to error: ")));
        // The spelling is the value the program stores, so it has to be matched letter for letter.
        QTRY_COMPARE(app->preferences().string(QStringLiteral("firebase_token")), QStringLiteral("canot_get_firebase_token"));
        QTRY_VERIFY2(lines.contains(QStringLiteral("Token error: no push-messaging service")), qPrintable(lines.join(QLatin1Char('#'))));
        // No stored user: the sign-in screen.
        QCOMPARE(app->navigator().routeNames().value(0), QStringLiteral("Login"));
        // Deleted by hand while the engine and the fakes it was given still exist.
        delete app;
    }

    // The counterpart of the case above: with the fake's error cleared and a token set, getUser()
    // must store that token.
    void tokenStored()
    {
        TestApp t(true);
        t.push.error.clear();
        t.push.tokenValue = QStringLiteral("push-token-1");
        QCoro::waitFor(t.app->getUser());
        QCOMPARE(t.prefs().string(QStringLiteral("firebase_token")), QStringLiteral("push-token-1"));
    }

    // "over" names the screen underneath; when it is empty, the screen under test is the whole
    // stack. The narrow rows draw the same screens at a small width.
    void screensLoad_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("over");
        QTest::addColumn<int>("width");
        QTest::newRow("sign-in") << QStringLiteral("Login") << QString() << 1280;
        QTest::newRow("sign-in narrow") << QStringLiteral("Login") << QString() << 400;
        QTest::newRow("sign-up") << QStringLiteral("Signup") << QStringLiteral("Login") << 1280;
        QTest::newRow("home") << QStringLiteral("Home") << QString() << 1280;
        QTest::newRow("home narrow") << QStringLiteral("Home") << QString() << 480;
        QTest::newRow("terms") << QStringLiteral("Term") << QStringLiteral("Home") << 1280;
        QTest::newRow("error dialog") << QStringLiteral("ErrorDialog") << QStringLiteral("Home") << 1280;
    }

    // Brings each row's screen to the top, draws one frame and requires that no warning was
    // reported on the way.
    void screensLoad()
    {
        QFETCH(QString, screen);
        QFETCH(QString, over);
        QFETCH(int, width);
        QQmlEngine engine;
        TestApp t;
        // Screens that are, or lie over, the home screen need a stored user first.
        if (screen == QStringLiteral("Home") || over == QStringLiteral("Home"))
            t.signIn();
        g_warnings.clear();
        // Installed before the window is created, so warnings from loading count as well as those
        // from drawing.
        auto previous = qInstallMessageHandler(collectWarnings);
        QQuickWindow *window = t.app->createWindow(engine);
        QVERIFY(window);
        window->resize(width, 720);
        if (!over.isEmpty())
            t.nav().replaceAllWith(over);
        // The error dialog is raised through the notifier with a made-up connection failure, the
        // path a failed request takes, rather than pushed by name.
        if (screen == QStringLiteral("ErrorDialog")) {
            HttpResponse failure;
            failure.failure = HttpResponse::Failure::ConnectionError;
            t.app->notifier().showDialogError(failure);
        } else if (over.isEmpty()) {
            t.nav().replaceAllWith(screen);
        } else {
            t.nav().pushNamed(screen);
        }
        QCOMPARE(t.nav().top()->name(), screen);
        // Grabbing the window forces a frame to be rendered, so faults that appear only while
        // drawing are reported before the handler is put back.
        const QImage frame = window->grabWindow();
        qInstallMessageHandler(previous);
        QVERIFY(!frame.isNull());
        QCOMPARE(g_warnings, QStringList());
    }

    // The two rows sit on either side of the limit: 501 pixels give three columns, 500 give two.
    void tilesFollowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("501") << 501 << 3;
        QTest::newRow("500") << 500 << 2;
    }

    void tilesFollowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QQmlEngine engine;
        TestApp t;
        t.signIn();
        QQuickWindow *window = t.app->createWindow(engine);
        window->resize(width, 720);
        t.nav().replaceAllWith(QStringLiteral("Home"));
        // Drawing once makes the layout take up the new width before the grid is looked up.
        window->grabWindow();
        QQuickItem *grid = findItem(window->contentItem(), QStringLiteral("tiles"));
        QVERIFY(grid);
        // Makes sure the window really got the width asked for; otherwise the column count would
        // be judged for another size.
        QCOMPARE(window->width(), width);
        QTRY_COMPARE(grid->property("columns").toInt(), columns);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
