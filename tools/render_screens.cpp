// Draws screens of the program with fixture data into PNG files, without a display:
//   render_screens OUTPUT_DIR [NAME...]
// Each screen runs against an in-process fake shop server, as in the tests.
#include "test_app.h"

#include "config/config.h"
#include "kit/delays.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

struct Shot
{
    QString name;
    QSize size;
    std::function<void(TestApp &, QQuickWindow &)> show;
};

QString fixtureLogo()
{
    QImage logo(200, 200, QImage::Format_RGB32);
    logo.fill(QColor(0xFFFFF3E0));
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xFF2E7D32));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(30, 30, 140, 140));
    painter.setBrush(QColor(0xFFFFFFFF));
    painter.drawRect(QRect(70, 80, 60, 50));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "JPEG", 80);
    return QString::fromLatin1(bytes.toBase64());
}

QJsonArray shipments(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), i + 1}}}, {QStringLiteral("Order"), QJsonValue::Null}});
    return list;
}

void signedInShop(TestApp &t)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("name"), QStringLiteral("ຮ້ານ ສົມໃຈ ມິນິມາດ ສາຂາ ດົງໂດກ"));
    user.insert(QStringLiteral("logo"), fixtureLogo());
    t.signIn(user);
    t.server.handle("GET", QStringLiteral("/logistics/list-notification-tracking"), [](const RecordedRequest &request) {
        const bool arrival = request.queryValues(QStringLiteral("notify_arrived")) == QStringList{QStringLiteral("1")};
        return ScriptedAnswer::json(200, shipments(arrival ? 3 : 12));
    });
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, shipments(2));
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{});
}

QObject *findNamed(QObject *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children())
        if (QObject *found = findNamed(child, name))
            return found;
    if (auto *item = qobject_cast<QQuickItem *>(root))
        for (QQuickItem *child : item->childItems())
            if (QObject *found = findNamed(child, name))
                return found;
    return nullptr;
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QList<Shot> shots()
{
    const QSize wide(1280, 720);
    const QSize narrow(480, 800);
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
             HttpResponse failure;
             failure.failure = HttpResponse::Failure::ConnectionError;
             t.app->config().showDialogError(failure, {});
         }},
        {QStringLiteral("success-dialog"), narrow,
         [](TestApp &t, QQuickWindow &) {
             t.nav().replaceAllWith(QStringLiteral("Login"));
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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: render_screens OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const QDir out(args.takeFirst());
    QDir().mkpath(out.path());
    int written = 0;
    for (const Shot &shot : shots()) {
        if (!args.isEmpty() && !args.contains(shot.name))
            continue;
        QQmlEngine engine;
        // Real delays, so a success dialog is still up when the picture is taken.
        TestApp t(false, 1.0);
        QQuickWindow *window = t.app->createWindow(engine);
        if (!window)
            return 1;
        window->resize(shot.size);
        shot.show(t, *window);
        settle(400);
        const QImage frame = window->grabWindow();
        const QString path = out.filePath(shot.name + QStringLiteral(".png"));
        if (!frame.save(path))
            return 1;
        std::printf("%s\n", qPrintable(path));
        ++written;
    }
    return written > 0 ? 0 : 1;
}
