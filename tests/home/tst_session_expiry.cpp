// The first screen of the day: the token expired overnight and the home screen's start-up
// requests all meet a 401 at once. Run against the real local shop server process.
#include "shop_server_process.h"
#include "test_app.h"

#include "config/config.h"
#include "kit/nav_table.h"
#include "services/api_user.h"
#include "session_guard.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Whether the server refuses `token` now: asked directly, outside the program.
bool refused(const QString &baseUrl, const QString &token)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + u"user/protected"_s));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    QNetworkReply *reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status == 401;
}

} // namespace

using namespace std::chrono_literals;

namespace {

// Signs in to the local shop server as its demo shop; home follows the notice a second later.

} // namespace

class TestSessionExpiry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expiredTokenIsRefreshedOnceForAllStartupRequests()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--token-seconds"_s, u"2"_s}), server.output().constData());
        TestApp t;
        QVERIFY(t.signInToDemoShop(server.baseUrl()));

        // The server's clock, not ours: the token must really have expired.
        QTRY_VERIFY_WITH_TIMEOUT(refused(server.baseUrl(), t.prefs().string(u"apiKey"_s)), 20000);
        // The probe's own refusal is logged last: every earlier line has been read by then.
        QTRY_VERIFY(server.count(u"/user/protected 401"_s) >= 1);
        const int answeredBefore = server.count(u"/user/protected 200"_s);
        t.nav().replaceAllWith(u"Home"_s);
        auto *home = t.nav().top()->screen();
        // Each of the start-up requests got its 401, shared one refresh and was repeated.
        QTRY_VERIFY(home->property("arrivedCount").toInt() > 0 || home->property("longPendingCount").toInt() > 0);
        QTRY_COMPARE(HttpClient::inFlight(), 0);
        QTRY_COMPARE(server.count(u"/user/protected 200"_s), answeredBefore + 1);

        QCOMPARE(t.app->sessionGuard().refreshCount(), 1);
        QTRY_COMPARE(server.count(u"/user/refresh-token"_s), 1); // one refresh on the wire
        QCOMPARE(t.routes(), QStringList{u"Home"_s});
        QVERIFY(!t.nav().isDialogOpen());
        QVERIFY(t.prefs().getString(u"user"_s).has_value());
    }

    void refusedRefreshSignsOutOnceWithoutErrorDialogs()
    {
        ShopServerProcess server;
        QVERIFY2(server.start(QStringLiteral(BRISKO_SERVER_BINARY), {u"--token-seconds"_s, u"2"_s}), server.output().constData());
        TestApp t;
        QVERIFY(t.signInToDemoShop(server.baseUrl()));
        // A refresh key that the server no longer knows.
        QJsonObject user = QJsonDocument::fromJson(t.prefs().getString(u"user"_s)->toUtf8()).object();
        user.insert(u"key_active"_s, u"no-longer-valid"_s);
        t.prefs().setString(u"user"_s, QString::fromUtf8(QJsonDocument(user).toJson(QJsonDocument::Compact)));

        QTRY_VERIFY_WITH_TIMEOUT(refused(server.baseUrl(), t.prefs().string(u"apiKey"_s)), 20000);
        int replacements = 0;
        QObject::connect(&t.nav(), &Navigator::routePushed, &t.nav(), [&](Route *route) {
            if (route->name() == u"Login"_s)
                ++replacements;
        });
        int errorDialogs = 0;
        QObject::connect(&t.nav(), &Navigator::routePushed, &t.nav(), [&](Route *route) {
            if (route->name() == u"ErrorDialog"_s)
                ++errorDialogs;
        });
        t.nav().replaceAllWith(u"Home"_s);
        QTRY_COMPARE(t.routes(), QStringList{u"Login"_s});
        // Every start-up request has come back.
        QTRY_COMPARE(HttpClient::inFlight(), 0);
        QCOMPARE(t.app->sessionGuard().refreshCount(), 1);
        QCOMPARE(replacements, 1);
        QCOMPARE(errorDialogs, 0);
        QCOMPARE(t.routes(), QStringList{u"Login"_s});
    }

    void everyMenuEntryLeadsToAKnownRoute()
    {
        TestApp t;
        QCOMPARE(t.nav().unknownRoutes(NavTable::routes()), QStringList());
    }
};

QTEST_MAIN(TestSessionExpiry)
#include "tst_session_expiry.moc"
