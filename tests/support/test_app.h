#pragma once

#include "fake_platform.h"
#include "fake_server.h"

#include "config/preferences.h"
#include "kit/app_context.h"
#include "kit/navigator.h"
#include "main.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

// A whole program for one test: fresh preferences and secrets in a temporary folder, fake
// services, a fake shop server on loopback as the only server address, and fixed delays
// shrunk (their order stays the same).
class TestApp
{
public:
    explicit TestApp(bool startTasks = false, double delayScale = 0.05);
    ~TestApp();

    FakeServer server;
    FakeLinks links;
    FakeFiles files;
    FakeCamera camera;
    FakePush push;
    FakePermissions permissions;
    FakeClipboard clipboard;
    FakeBluetoothPrinter bluetoothPrinter;
    QTemporaryDir dir;
    std::unique_ptr<MyApp> app;

    Navigator &nav() { return app->navigator(); }
    Preferences &prefs() { return app->preferences(); }
    QStringList routes() { return nav().routeNames(); }
    // The texts of the message bars shown now.
    QStringList barTexts();

    // Stores a signed-in user and token, as a successful sign-in would.
    void signIn(const QJsonObject &user = defaultUser(), const QString &token = QStringLiteral("token-1"));
    static QJsonObject defaultUser();
    // Uses the server at `baseUrl` instead of the fake one and signs in to its demo shop, as the
    // sign-in screen would; true once the home screen shows with nothing left in flight.
    bool signInToDemoShop(const QString &baseUrl);
    // Points "urlAPI" at the fake server without going through the server choice.
    void useServer();
    // Every file under the temporary folder, concatenated: what the program wrote to disk.
    QByteArray writtenFiles() const;
};
