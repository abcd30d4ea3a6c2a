// Pictures of the upgrade offered by the server: the upgrade dialog, the download's progress
// dialog at 0 % and 42 %, and the message bar when neither the installer nor the browser opens.
#include "quick_helpers.h"
#include "render_shots.h"
#include "test_app.h"

#include "home/app_update.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString kInstaller = QStringLiteral("https://dl.brisko.la/windows/brisko-setup-1.7.7.exe");

// The home screen of a signed-in shop whose server offers version 1.7.7.
void homeWithOffer(TestApp &t)
{
    t.signIn();
    t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("status"), true}});
    t.server.onJson("GET", QStringLiteral("/user/check-version"), 200,
                    QJsonObject{{QStringLiteral("latest_version"), QStringLiteral("1.7.7")}, {QStringLiteral("download_url"), kInstaller}});
    t.server.onJson("GET", QStringLiteral("/user/update-version-curent"), 200, QJsonObject{{QStringLiteral("result"), true}});
    t.server.onJson("POST", QStringLiteral("/user/save-firebase-token"), 200, QJsonObject{{QStringLiteral("status"), true}});
    t.server.onJson("GET", QStringLiteral("/logistics/list-notification-tracking"), 200, QJsonArray());
    t.server.onJson("GET", QStringLiteral("/tracking/list-notification-tracking-long"), 200, QJsonArray());
    t.nav().replaceAllWith(QStringLiteral("Home"));
}

// The progress dialog over the home screen, at `progress`.
void progressAt(TestApp &t, double progress)
{
    homeWithOffer(t);
    settle(300);
    t.nav().closeTopDialog(); // the offer, declined
    auto *state = new DownloadProgress;
    state->setProgress(progress);
    t.nav().push(AppUpdate::makeProgressDialog(state));
}

QList<Shot> updateShots()
{
    using RenderShots::narrow;
    using RenderShots::wide;
    return {
        {QStringLiteral("update-offer"), wide, [](TestApp &t, QQuickWindow &) { homeWithOffer(t); }},
        {QStringLiteral("update-offer-narrow"), narrow, [](TestApp &t, QQuickWindow &) { homeWithOffer(t); }},
        {QStringLiteral("update-progress-0"), wide, [](TestApp &t, QQuickWindow &) { progressAt(t, 0.0); }},
        {QStringLiteral("update-progress-42"), narrow, [](TestApp &t, QQuickWindow &) { progressAt(t, 0.42); }},
        {QStringLiteral("update-failure-bar"), wide,
         [](TestApp &t, QQuickWindow &) {
             homeWithOffer(t);
             settle(300);
             t.nav().closeTopDialog();
             AppUpdate::showLaunchFailure(t.app->context(), kInstaller);
         }},
    };
}

const RenderShots::Register reg(updateShots);

} // namespace
