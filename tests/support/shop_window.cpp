/*
 * Drives the program's window with the input a user would give and waits for the results. Most
 * actions end by waiting for requests in flight, so a test can check the outcome straight away;
 * type() leaves that wait to the next step. Key events carry times from the test's manual clock,
 * which must therefore be present.
 */
#include "shop_window.h"

#include "config/http_client.h"

#include <QQuickItem>
#include <QTest>

using namespace std::chrono_literals;

bool ShopWindow::show(const QSize &size)
{
    t.signIn();
    window = t.app->createWindow(engine);
    if (!window)
        return false;
    window->resize(size);
    window->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

QObject *ShopWindow::open(const QString &name, const QVariantMap &args)
{
    // nullptr means that the navigator refused the route or that it was not settled on top within
    // five seconds.
    if (!t.nav().replaceAllWith(name, args))
        return nullptr;
    if (!waitForTop(name))
        return nullptr;
    return t.nav().top()->screen();
}

bool ShopWindow::waitForTop(const QString &name)
{
    // On top with nothing in flight, then a moment for its layout to settle.
    return QTest::qWaitFor([&] { return topName() == name && HttpClient::inFlight() == 0; }, 5000)
        && (QTest::qWait(30), true);
}

bool ShopWindow::press(const QString &key)
{
    if (!QTest::qWaitFor([&] { return shownItem(window, key) != nullptr; }, 5000))
        return clickShown(window, key); // says what was missing
    QTest::qWait(30); // the layout settles where it is drawn
    const bool pressed = clickShown(window, key);
    TestApp::waitForServer();
    return pressed;
}

void ShopWindow::tapOutside()
{
    // Away from the left edge, where a side menu takes presses.
    clickAt(window, QPointF(window->width() / 2.0, 8));
    TestApp::waitForServer();
}

void ShopWindow::escape()
{
    keyAt(window, t.clock->now().count(), Qt::Key_Escape);
    TestApp::waitForServer();
}

void ShopWindow::key(int code)
{
    // Time advances before and after the key, setting it 150 ms or more apart from its neighbours
    // on the test's clock.
    t.clock->advance(150ms);
    const QString text = code == Qt::Key_Return ? QStringLiteral("\r") : QString();
    keyAt(window, t.clock->now().count(), code, text);
    t.clock->advance(150ms);
    TestApp::waitForServer();
}

void ShopWindow::type(const QString &text)
{
    for (const QChar key : text) {
        t.clock->advance(150ms);
        // Qt's codes for ASCII letters are the capitals' values, so "a" (0x61) is sent as 0x41,
        // Qt::Key_A. Other characters, such as Lao letters, have no such code here and are carried
        // by the event's text alone.
        const int code = key.unicode() < 0x80 ? int(key.toUpper().unicode()) : int(Qt::Key_unknown);
        keyAt(window, t.clock->now().count(), code, QString(key));
    }
    t.clock->advance(150ms);
}
