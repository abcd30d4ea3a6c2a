#pragma once

#include "fake_platform.h"
#include "fake_server.h"

#include "config/preferences.h"
#include "core/clock.h"
#include "kit/app_context.h"
#include "kit/navigator.h"
#include "main.h"
#include "services/services.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// A whole program for one test: fresh preferences and secrets in a temporary folder, fake
// services, a fake shop server on loopback as the only server address, and a manual clock:
// no delay or time limit of the program ends unless the test moves time on.
class TestApp
{
public:
    enum class Time {
        Manual,
        Real, // the real clock, for the benchmarks and the screen renderer, which show real time
    };
    // `pushService`: the push-messaging service the program gets instead of `push`; it must
    // outlive the TestApp.
    // `localStorePath`: the program's local store (kept catalogue, outbox); empty: a fresh one in
    // the temporary folder. A test that restarts the program hands the same path to the next.
    explicit TestApp(bool startTasks = false, Time time = Time::Manual, PushService *pushService = nullptr, const QString &localStorePath = {});
    ~TestApp();

    // The program's clock under Time::Manual. Declared first: it is there before the program
    // starts and until after it has gone.
    std::optional<ManualClock> clock;
    FakeServer server;
    FakeLinks links;
    FakeFiles files;
    FakeCamera camera;
    FakePush push;
    FakeNotifications notifications;
    FakePermissions permissions;
    FakeClipboard clipboard;
    FakeBluetoothPrinter bluetoothPrinter;
    FakeWebBrowser webBrowser;
    FakeUsbPrinter usbPrinter;
    FakeInstallerCheck installerCheck;
    QTemporaryDir dir;
    std::unique_ptr<MyApp> app;

    Navigator &nav() { return app->navigator(); }
    Preferences &prefs() { return app->preferences(); }
    Services &services() { return app->services(); }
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
    // Waits until every request in flight has been answered (time stands still meanwhile, so
    // no time limit ends one); false when one stays unanswered.
    static bool waitForServer(std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Runs every pending delay, waiting before each for every request in flight to be
    // answered, until neither is left. What the program does after this, it does without time
    // passing and without waiting for the server: the moment to check that nothing happened.
    // A request the fake server never answers fails the test here (move time on instead).
    void runAll();
    // The documents folder the program saves downloads to (inside the temporary folder).
    QString documentsFolder() const { return dir.filePath(QStringLiteral("Documents")); }
    // Every file under the temporary folder, concatenated: what the program wrote to disk.
    QByteArray writtenFiles() const;
};
