#include "test_app.h"

#include "config/registry.h"
#include "config/config.h"
#include "config/http_client.h"
#include "core/delays.h"
#include "services/api_user.h"

#include <QCoroTask>

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QFile>
#include <QJsonDocument>

TestApp::TestApp(bool startTasks, double delayScale)
{
    // Leading to a route that no module registered is a fault of the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Unknown route")));
    Delays::setScale(delayScale);
    server.listen();
    MyApp::Options options;
    options.platform.links = &links;
    options.platform.files = &files;
    options.platform.camera = &camera;
    options.platform.push = &push;
    options.platform.permissions = &permissions;
    options.platform.clipboard = &clipboard;
    options.platform.bluetoothPrinter = &bluetoothPrinter;
    options.preferencesPath = dir.filePath(QStringLiteral("preferences.ini"));
    options.apiServers = {server.baseUrl()};
    options.memorySecrets = true;
    options.startTasks = startTasks;
    app = std::make_unique<MyApp>(options);
}

TestApp::~TestApp()
{
    app.reset();
    Delays::setScale(1.0);
}

QJsonObject TestApp::defaultUser()
{
    return QJsonObject{
        {QStringLiteral("id"), 7},
        {QStringLiteral("name"), QStringLiteral("ຮ້ານທົດລອງ")},
        {QStringLiteral("phone"), QStringLiteral("02055551234")},
        {QStringLiteral("email"), QStringLiteral("shop@example.la")},
        {QStringLiteral("platform_order"), QStringLiteral("Facebook, WhatsApp")},
        {QStringLiteral("key_active"), QStringLiteral("refresh-1")},
    };
}

void TestApp::signIn(const QJsonObject &user, const QString &token)
{
    prefs().setString(QStringLiteral("apiKey"), token);
    prefs().setString(QStringLiteral("user"), QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));
    useServer();
}

QStringList TestApp::barTexts()
{
    QStringList texts;
    for (MessageBar *bar : nav().messageBars())
        texts << bar->text;
    return texts;
}

void TestApp::useServer()
{
    prefs().setString(QStringLiteral("urlAPI"), server.baseUrl());
}

QByteArray TestApp::writtenFiles() const
{
    QByteArray all;
    QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

bool TestApp::signInToDemoShop(const QString &baseUrl)
{
    app->clientEnvironment().apiServers = {baseUrl};
    prefs().setString(QStringLiteral("urlAPI"), baseUrl);
    const QJsonObject credentials{{QStringLiteral("email"), QStringLiteral("demo@brisko.la")}, {QStringLiteral("password"), QStringLiteral("demo1234")}};
    if (QCoro::waitFor(ApiUser::login(credentials)).isEmpty())
        return false;
    return QTest::qWaitFor([this] { return routes() == QStringList{QStringLiteral("Home")} && !nav().isDialogOpen() && HttpClient::inFlight() == 0; }, 10000);
}
