#include "test_app.h"

#include "qml_warning_net.h"

#include "config/config.h"
#include "config/http_client.h"
#include "config/registry.h"
#include "profile/login.h"
#include "services/api_user.h"

#include <QCoroTask>

#include <QCoreApplication>

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QFile>
#include <QJsonDocument>

TestApp::TestApp(bool startTasks, Time time, PushService *pushService, const QString &localStorePath)
{
    // A layout's fault (a call into C++ that does not resolve, a TypeError, a binding loop)
    // fails the test that shows it.
    QmlWarningNet::install();
    if (time == Time::Manual)
        clock.emplace();
    // Leading to a route that no module registered is a fault of the program.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Unknown route")));
    server.listen();
    // Home asks for the latest version each time it opens: unless a test offers one, the
    // server's latest is the version running, so no upgrade is offered.
    server.fallback("GET", QStringLiteral("/user/check-version"), [](const RecordedRequest &) {
        return ScriptedAnswer::json(200, QJsonObject{{QStringLiteral("latest_version"), ApiUser::appVersion()},
                                                     {QStringLiteral("download_url"), QString()}});
    });
    MyApp::Options options;
    options.platform.links = &links;
    options.platform.files = &files;
    options.platform.camera = &camera;
    options.platform.push = pushService ? pushService : &push;
    options.platform.notifications = &notifications;
    options.platform.permissions = &permissions;
    options.platform.clipboard = &clipboard;
    options.platform.bluetoothPrinter = &bluetoothPrinter;
    options.platform.webBrowser = &webBrowser;
    options.platform.usbPrinter = &usbPrinter;
    options.platform.installerCheck = &installerCheck;
    options.platform.documentsFolder = documentsFolder();
    options.preferencesPath = dir.filePath(QStringLiteral("preferences.ini"));
    options.apiServers = {server.baseUrl()};
    options.memorySecrets = true;
    options.startTasks = startTasks;
    options.localStorePath = localStorePath.isEmpty() ? dir.filePath(QStringLiteral("local-store.sqlite")) : localStorePath;
    app = std::make_unique<MyApp>(options);
}

TestApp::~TestApp()
{
    // Requests still on their way are answered by this test's server before it goes, so that
    // none of them finishes during the next test.
    waitForServer(std::chrono::seconds(2));
    app.reset();
}

bool TestApp::waitForServer(std::chrono::milliseconds limit)
{
    return QTest::qWaitFor([] { return HttpClient::inFlight() == 0; }, int(limit.count()));
}

void TestApp::runAll()
{
    QVERIFY2(clock, "runAll needs the manual clock");
    // A request's time limit is a delay too: answers arrive before time moves on, so that no
    // request the server does answer runs out of time here.
    for (int round = 0; round < 10000; ++round) {
        QVERIFY2(waitForServer(), "a request is still unanswered");
        const std::optional<std::chrono::milliseconds> next = clock->untilNext();
        if (!next)
            return;
        clock->advance(*next);
    }
    QFAIL("a delay keeps starting itself");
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
    // As the owner does: the sign-in screen, the shop's e-mail and password, the button.
    nav().replaceAllWith(QStringLiteral("Login"));
    auto *login = qobject_cast<Login *>(nav().topScreen()->screen());
    if (!login)
        return false;
    login->setEmail(QStringLiteral("demo@brisko.la"));
    login->setPassword(QStringLiteral("demo1234"));
    if (!login->submit() || !QTest::qWaitFor([this] { return HttpClient::inFlight() == 0 && prefs().getString(QStringLiteral("user")).has_value(); }, 10000))
        return false;
    // The sign-in notice, then home after its second.
    if (clock)
        clock->advance(std::chrono::seconds(1));
    return QTest::qWaitFor([this] { return routes() == QStringList{QStringLiteral("Home")} && !nav().isDialogOpen() && HttpClient::inFlight() == 0; }, 10000);
}
