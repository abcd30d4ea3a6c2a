// Draws screens of the program with fixture data into PNG files, without a display:
//   render_screens [--size=WIDTHxHEIGHT] OUTPUT_DIR [NAME...]
// With --size every picture is drawn at that window size instead of its own, and its file is
// named NAME@WIDTHxHEIGHT.png.
// Each screen runs against an in-process fake shop server, as in the tests. Each area's
// pictures are in a render_<area>.cpp of their own; sign-in, home and the shared dialogs here.
#include "quick_helpers.h"
#include "render_shots.h"
#include "kit/notifier.h"
#include "test_app.h"

#include "config/config.h"
#include "product/calculator.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "watermark/watermark.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include "qml_warning_net.h"

#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdio>
#include <functional>

#include "render_fixtures.h"

namespace {

using namespace Fixtures;

// The login shots run without signedInShop() because they show the state before sign-in. The
// others start from the home lambda, except the success dialog, which goes through a real submit
// against the fake server.
QList<Shot> generalShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    // It takes the window it does not use so that it can serve both as a shot's function and as
    // the first step of other shots.
    auto home = [](TestApp &t, QQuickWindow &) {
        signedInShop(t);
        t.nav().replaceAllWith(QStringLiteral("Home"));
    };
    return {
        {QStringLiteral("login"), wide, [](TestApp &t, QQuickWindow &) { t.nav().replaceAllWith(QStringLiteral("Login")); }},
        {QStringLiteral("login-narrow"), narrow, [](TestApp &t, QQuickWindow &) { t.nav().replaceAllWith(QStringLiteral("Login")); }},
        {QStringLiteral("login-errors"), wide,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             // The form is submitted untouched to bring up its errors. The method is called by
             // name because the screen is only known as a QObject here.
             QMetaObject::invokeMethod(t.nav().top()->screen(), "submit");
         }},
        {QStringLiteral("signup"), wide,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             t.nav().pushNamed(QStringLiteral("Signup"));
             QObject *screen = t.nav().top()->screen();
             screen->setProperty("name", QStringLiteral("ຮ້ານ ສົມໃຈ"));
             screen->setProperty("password", QStringLiteral("12345"));
             QMetaObject::invokeMethod(screen, "submit");
         }},
        {QStringLiteral("home"), wide, home},
        {QStringLiteral("home-narrow"), narrow, home},
        {QStringLiteral("side-menu"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             // The page's items need time to be created before the drawer can be found by name;
             // without it the picture would show plain home.
             settle(200);
             if (QObject *drawer = findNamed(window.contentItem(), QStringLiteral("menuLeft")))
                 QMetaObject::invokeMethod(drawer, "open");
         }},
        {QStringLiteral("terms"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             t.nav().pushNamed(QStringLiteral("Term"));
         }},
        {QStringLiteral("error-dialog"), wide,
         [home](TestApp &t, QQuickWindow &window) {
             home(t, window);
             settle(100);
             // A failure made by hand brings up the dialog without any request having to fail.
             HttpResponse failure;
             failure.failure = HttpResponse::Failure::ConnectionError;
             t.app->notifier().showDialogError(failure);
         }},
        {QStringLiteral("success-dialog"), narrow,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
             // The answer and useServer() both come before submit, which sends the login request.
             t.server.onJson("POST", QStringLiteral("/user/login"), 200,
                             QJsonObject{{QStringLiteral("access_token"), QStringLiteral("t")}, {QStringLiteral("user"), TestApp::defaultUser()}});
             t.useServer();
             QObject *screen = t.nav().top()->screen();
             screen->setProperty("email", QStringLiteral("shop@example.la"));
             screen->setProperty("password", QStringLiteral("secret"));
             QMetaObject::invokeMethod(screen, "submit");
         }},
    };
}

const RenderShots::Register registerGeneralShots(generalShots);

} // namespace

// The list is a local static so that it exists on first use. The Register objects sit in several
// source files, whose order of initialization C++ does not fix.
QList<Shot> &RenderShots::all()
{
    static QList<Shot> shots;
    return shots;
}

// Empty until main() sets it, which happens before the first shot runs.
QString &RenderShots::outDir()
{
    static QString dir;
    return dir;
}

// Returns 2 for wrong arguments, 1 when a window, a file or the QML fails or no name matched, and
// 0 otherwise.
int main(int argc, char *argv[])
{
    // These are read while the application and its controls start, so they must be set before
    // QGuiApplication is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    // The web view's pages draw with a context shared with the window's.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    QSize size;
    // Recognized only as the first argument; anywhere else it would be taken for the directory or
    // a name.
    if (!args.isEmpty() && args.first().startsWith(QLatin1String("--size="))) {
        const QStringList parts = args.takeFirst().mid(7).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts.at(0).toInt(), parts.at(1).toInt());
        // One check covers all bad input: toInt() gives 0 for text that is no number, and a QSize
        // left unset is -1 by -1.
        if (size.width() < 1 || size.height() < 1) {
            std::fprintf(stderr, "--size takes WIDTHxHEIGHT, such as --size=1920x1080\n");
            return 2;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: render_screens [--size=WIDTHxHEIGHT] OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    RenderShots::outDir() = out.path();
    QDir().mkpath(out.path());
    int written = 0;
    for (const Shot &shot : RenderShots::all()) {
        // Unknown names are passed over silently and matter only if nothing at all gets drawn.
        if (!args.isEmpty() && !args.contains(shot.name))
            continue;
        // Each shot gets a fresh engine and program, so no state carries over. The engine is
        // declared first and therefore outlives the program that made its window from it.
        QQmlEngine engine;
        // Real delays, so a success dialog is still up when the picture is taken.
        TestApp t(false, TestApp::Time::Real);
        QQuickWindow *window = t.app->createWindow(engine);
        if (!window)
            return 1;
        window->resize(size.isValid() ? size : shot.size);
        shot.show(t, *window);
        // Lets animations and pending answers finish before the window is grabbed.
        settle(400);
        const QImage frame = window->grabWindow();
        const QString suffix = size.isValid() ? QStringLiteral("@%1x%2").arg(size.width()).arg(size.height()) : QString();
        const QString path = out.filePath(shot.name + suffix + QStringLiteral(".png"));
        if (!frame.save(path))
            return 1;
        std::printf("%s\n", qPrintable(path));
        ++written;
    }
    // Checked after the loop, so the pictures are already written when a QML fault makes the run
    // fail.
    if (const int faults = QmlWarningNet::faultsOutsideTests()) {
        std::fprintf(stderr, "%d QML fault(s) while drawing: see the warnings above\n", faults);
        return 1;
    }
    return written > 0 ? 0 : 1;
}
