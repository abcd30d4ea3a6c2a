// The server client: prepared requests, the error hook (refresh, sign-in, error dialog),
// time-outs, the server choice, and answers of every bad shape.
#include "test_app.h"

#include "config/config.h"
#include "core/console.h"
#include "core/detached.h"
#include "core/endable_wait.h"
#include "kit/dialogs.h"
#include "services/api_tracking.h"
#include "services/api_user.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString kLong = QStringLiteral("/tracking/list-notification-tracking-long");
const QString kRefresh = QStringLiteral("/user/refresh-token");

// Collects the text of every open error dialog in route order, so one comparison checks both how
// many dialogs there are and what they say. The cast is unchecked: a route named "ErrorDialog"
// must have a DialogContent as its screen.
QStringList dialogTexts(Navigator &nav)
{
    QStringList texts;
    for (Route *route : nav.routes())
        if (route->name() == QStringLiteral("ErrorDialog"))
            texts << qobject_cast<DialogContent *>(route->screen())->text;
    return texts;
}

// Sends the request with two statuses and runs the event loop until the coroutine has its list.
// The tests expect an empty list after a failure as well, so a size of 0 alone does not tell which
// failure it was; they check dialogs, routes or requests besides.
QJsonArray listLong(TestApp &t)
{
    return QCoro::waitFor(t.services().tracking.listNotificationTrackingLong({QStringLiteral("a"), QStringLiteral("b")}));
}

// Moves the clock on to the time limit `limit` of the request that `task` waits for: nothing
// ends one millisecond before it, the limit ends the request when reached. Only a limit is
// pending on the clock meanwhile; a GET sends no body, so once its request has gone out the
// receive limit takes over from the connect limit.
template<typename Task>
bool endsAtLimit(TestApp &t, const Task &task, std::chrono::milliseconds limit)
{
    // The polling here and at the end uses real time, at most 5 s each, because the socket work
    // goes on outside the program's clock. Comparing for equality also catches a request that is
    // running under a different limit.
    if (!QTest::qWaitFor([&] { return t.clock->untilNext() == limit; }, 5000)) {
        qWarning() << "no time limit of" << limit.count() << "ms is running";
        return false;
    }
    t.clock->advance(limit - 1ms);
    if (task.isReady()) {
        qWarning() << "the request ended before its time limit";
        return false;
    }
    t.clock->advance(1ms);
    return QTest::qWaitFor([&] { return task.isReady(); }, 5000);
}

// The connection error as the dialog shows it. `tail` is the HTTP status, or "null" when no answer
// came: connectionText("500") ends in "500! ".
QString connectionText(const QString &tail)
{
    return QStringLiteral("ເກີດຜິດພາດໃນການເຊື່ອມຕໍ່ກັບເຊີບເວີ, ຫຼື ກວດສອບອິນເຕີເນັດຂອງທ່ານ ") + tail + QStringLiteral("! ");
}

// A successful refresh brings two things: the new access token, and a user record whose
// "key_active" is the key for the next refresh. Using "refresh-2" here lets a test tell the stored
// record from the one of the sign-in, whose key is "refresh-1".
QJsonObject refreshAnswer(const QString &token)
{
    QJsonObject user = TestApp::defaultUser();
    user.insert(QStringLiteral("key_active"), QStringLiteral("refresh-2"));
    return QJsonObject{{QStringLiteral("access_token"), token}, {QStringLiteral("user"), user}};
}

} // namespace

// Each test builds its own TestApp, with its own scripted server, clock, preferences and routes.
// The console sink and HttpClient::inFlight() do not belong to a TestApp, so a test that installs
// a sink must remove it again before it ends.
class TestClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void preparedRequest()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", kLong, 200, QJsonArray{QJsonObject{{QStringLiteral("Tracking"), QJsonObject{}}}});
        QCOMPARE(listLong(t).size(), 1);
        const RecordedRequest request = t.server.requestsTo(kLong).value(0);
        QCOMPARE(request.headers.value("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        // A list parameter is sent as one pair per value, in order, after the user's id:
        // user_id=7, tracking_status=a, tracking_status=b. The key therefore appears twice.
        QCOMPARE(request.queryKeys(), (QStringList{QStringLiteral("user_id"), QStringLiteral("tracking_status"), QStringLiteral("tracking_status")}));
        QCOMPARE(request.queryValues(QStringLiteral("tracking_status")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(request.queryValues(QStringLiteral("user_id")), QStringList{QStringLiteral("7")});
    }

    // The rows follow one rule. A 2xx answer that gives no usable list yields no items and stays
    // quiet; an error status opens a dialog, with the text of "detail" when some can be drawn from
    // it, otherwise with the connection text and the status.
    void badAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("dialog"); // empty: no dialog

        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>oops</html>") << 0 << QString();
        QTest::newRow("200 object for a list") << 200 << QByteArray(R"({"a":1})") << 0 << QString();
        QTest::newRow("200 empty body") << 200 << QByteArray() << 0 << QString();
        QTest::newRow("200 JSON scalar") << 200 << QByteArray("42") << 0 << QString();
        QTest::newRow("200 truncated JSON") << 200 << QByteArray(R"([{"Tracking":)") << 0 << QString();
        // The body is a well-formed list, yet no items are expected: with status 201 it is not
        // taken as the result.
        QTest::newRow("201 list") << 201 << QByteArray("[1]") << 0 << QString();
        QTest::newRow("500 HTML page") << 500 << QByteArray("<html><body>Bad gateway</body></html>") << 0 << connectionText(QStringLiteral("500"));
        QTest::newRow("400 detail text") << 400 << QByteArray(R"({"detail":"ບໍ່ພົບຜູ້ໃຊ້"})") << 0 << QStringLiteral("ບໍ່ພົບຜູ້ໃຊ້! ");
        // The "msg" texts of the entries are joined with ", " and closed with "! ", so "field
        // required" and "bad type" become "field required, bad type! ". The "loc" part is not
        // shown.
        QTest::newRow("422 detail list") << 422 << QByteArray(R"({"detail":[{"loc":["body"],"msg":"field required"},{"msg":"bad type"}]})") << 0
                                         << QStringLiteral("field required, bad type! ");
        QTest::newRow("400 detail object") << 400 << QByteArray(R"({"detail":{"msg":"no stock"}})") << 0 << QStringLiteral("no stock! ");
        QTest::newRow("400 detail number") << 400 << QByteArray(R"({"detail":12})") << 0 << QStringLiteral("12! ");
        QTest::newRow("400 detail null") << 400 << QByteArray(R"({"detail":null})") << 0 << connectionText(QStringLiteral("400"));
        // A detail of blanks only counts as none; otherwise the dialog would show little more than
        // "! ".
        QTest::newRow("400 detail empty text") << 400 << QByteArray(R"({"detail":" "})") << 0 << connectionText(QStringLiteral("400"));
        // Covers an entry with an empty "msg" and an entry that is itself an empty string. Neither
        // gives any text, so the connection text is used instead of a lone separator.
        QTest::newRow("422 detail list of empty messages") << 422 << QByteArray(R"({"detail":[{"msg":""},""]})") << 0 << connectionText(QStringLiteral("422"));
        QTest::newRow("404 list body") << 404 << QByteArray("[]") << 0 << connectionText(QStringLiteral("404"));
        QTest::newRow("502 empty body") << 502 << QByteArray() << 0 << connectionText(QStringLiteral("502"));
    }

    void badAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, items);
        QFETCH(QString, dialog);
        TestApp t;
        t.signIn();
        // The content type is JSON in every row, also for the HTML pages and empty bodies, so the
        // client has to find out from the body itself that it cannot be used.
        t.server.on("GET", kLong, ScriptedAnswer::raw(status, body, "application/json"));
        QCOMPARE(listLong(t).size(), items);
        if (dialog.isEmpty())
            QVERIFY(dialogTexts(t.nav()).isEmpty());
        else
            QCOMPARE(dialogTexts(t.nav()), QStringList{dialog});
    }

    // 20000 records with 200 filler characters each make a body of more than 4,000,000 bytes. It
    // has to be collected whole before it is parsed: a cut-off body would count as truncated JSON
    // and give 0 items.
    void largeAnswer()
    {
        TestApp t;
        t.signIn();
        QJsonArray many;
        const QString filler(200, QLatin1Char('x'));
        for (int i = 0; i < 20000; ++i)
            many.append(QJsonObject{{QStringLiteral("Tracking"), QJsonObject{{QStringLiteral("id"), i}, {QStringLiteral("product_detail"), filler}}}});
        t.server.onJson("GET", kLong, 200, many);
        QCOMPARE(listLong(t).size(), 20000);
    }

    void transportFailures_data()
    {
        QTest::addColumn<int>("kind"); // 0 dropped connection, 1 never answers, 2 answers too slowly
        QTest::newRow("dropped") << 0;
        QTest::newRow("silent") << 1;
        QTest::newRow("slow") << 2;
    }

    // All three kinds must look the same to the user: an empty list and one dialog with "null" in
    // the place of a status. Only the console lines tell a dropped connection from a time-out.
    void transportFailures()
    {
        QFETCH(int, kind);
        TestApp t;
        t.signIn();
        if (kind == 0)
            t.server.on("GET", kLong, ScriptedAnswer::drop());
        else if (kind == 1)
            t.server.on("GET", kLong, ScriptedAnswer::silent());
        else {
            // Real time on the server's side: it stays unanswered while the test moves the
            // program's clock past the limit.
            ScriptedAnswer late = ScriptedAnswer::json(200, QJsonArray{1});
            late.delay = 10min;
            t.server.on("GET", kLong, late);
        }
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        // Declared after `lines`, so it runs before `lines` is destroyed; without it the sink
        // would keep a reference to a string list that is gone.
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        auto task = t.services().tracking.listNotificationTrackingLong({QStringLiteral("a"), QStringLiteral("b")});
        // A dropped connection ends the request by itself, so only the other two kinds need the
        // clock moved.
        if (kind != 0)
            QVERIFY(endsAtLimit(t, task, 60s)); // the receive time limit
        // Moving the task comes last, because endsAtLimit() still has to ask it whether it is
        // ready.
        QCOMPARE(QCoro::waitFor(std::move(task)).size(), 0);
        // It gave up on the receive time-out (or the dropped connection), not on the late answer.
        const QString expected = kind == 0 ? QStringLiteral("closed") : QStringLiteral("No answer arrived within 60 s");
        QVERIFY2(lines.join(QLatin1Char('|')).contains(expected), qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(dialogTexts(t.nav()), QStringList{connectionText(QStringLiteral("null"))});
    }

    void neverAccepts()
    {
        // A server whose accept queue is full: the kernel drops further connection attempts,
        // so the connection itself never completes and the connect time-out has to end it.
        QTcpServer full;
        full.setListenBacklogSize(1);
        QVERIFY(full.listen(QHostAddress::LocalHost));
        // Without this Qt would take connections out of the kernel's queue as they come, and the
        // queue would not stay full.
        full.pauseAccepting();
        QList<QTcpSocket *> fillers;
        // Linux lets one connection more than the backlog complete, so a backlog of 1 takes 2 of
        // these and the other fillers stay waiting. That is why the check below asks for 2
        // connected sockets and not 4.
        for (int i = 0; i < 4; ++i) {
            auto *socket = new QTcpSocket(&full);
            socket->connectToHost(QHostAddress::LocalHost, full.serverPort());
            fillers << socket;
        }
        // The queue is full once the kernel has completed as many connections as it holds.
        QTRY_VERIFY(std::count_if(fillers.cbegin(), fillers.cend(), [](QTcpSocket *s) { return s->state() == QAbstractSocket::ConnectedState; }) >= 2);
        TestApp t;
        t.signIn();
        // Set after signIn(), so that requests go to the full server instead of the scripted one.
        t.prefs().setString(QStringLiteral("urlAPI"), QStringLiteral("http://127.0.0.1:%1/").arg(full.serverPort()));
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        auto task = t.services().tracking.listNotificationTrackingLong({QStringLiteral("a"), QStringLiteral("b")});
        // That 30 s are pending, and not 60 s, shows that the request is still connecting: the
        // receive limit starts only after it has gone out.
        QVERIFY(endsAtLimit(t, task, 30s)); // the connect time limit
        QCOMPARE(QCoro::waitFor(std::move(task)).size(), 0);
        QVERIFY2(lines.join(QLatin1Char('|')).contains(QStringLiteral("The connection took longer than 30 s")), qPrintable(lines.join(QLatin1Char('|'))));
        QCOMPARE(dialogTexts(t.nav()), QStringList{connectionText(QStringLiteral("null"))});
    }

    // The counterpart of the time-out tests: an answer that is late but within the limit must be
    // taken normally, without a dialog.
    void slowButInTime()
    {
        TestApp t;
        t.signIn();
        ScriptedAnswer late = ScriptedAnswer::json(200, QJsonArray{1, 2});
        late.delay = 300ms;
        t.server.on("GET", kLong, late);
        auto task = t.services().tracking.listNotificationTrackingLong({QStringLiteral("a"), QStringLiteral("b")});
        // The answer comes while the program's clock stands one millisecond short of the limit.
        QTRY_VERIFY(t.clock->untilNext() == 60s);
        // The wait above is needed first: while the request was still connecting, this jump of
        // 59.999 s would run past the 30 s connect limit and end it. Afterwards the clock stands
        // still, so the 300 ms of real delay cannot use up the last millisecond.
        t.clock->advance(60s - 1ms);
        QCOMPARE(QCoro::waitFor(std::move(task)).size(), 2);
        QVERIFY(dialogTexts(t.nav()).isEmpty());
    }

    // A 401 for a signed-in user makes the client send its refresh key, store the new token and
    // user, and repeat the request. The caller sees only the answer to the repeat, here 3 items,
    // and no dialog.
    void refreshRepeatsOnce()
    {
        TestApp t;
        t.signIn();
        // The two answers for this path are given in the order they are added: the 401 to the
        // first attempt, the list to the repeat.
        t.server.on("GET", kLong, ScriptedAnswer::json(401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("expired")}}));
        t.server.on("GET", kLong, ScriptedAnswer::json(200, QJsonArray{1, 2, 3}));
        t.server.onJson("POST", kRefresh, 200, refreshAnswer(QStringLiteral("token-2")));
        QCOMPARE(listLong(t).size(), 3);
        const auto attempts = t.server.requestsTo(kLong);
        QCOMPARE(attempts.size(), 2);
        QCOMPARE(attempts.at(0).headers.value("authorization"), QByteArray("Bearer token-1"));
        QCOMPARE(attempts.at(1).headers.value("authorization"), QByteArray("Bearer token-2"));
        const auto refreshes = t.server.requestsTo(kRefresh);
        QCOMPARE(refreshes.size(), 1);
        // The refresh sends the key stored at sign-in. The "refresh-2" in its answer replaces that
        // key only afterwards, as the stored "user" shows below.
        QCOMPARE(refreshes.at(0).json().toObject(), (QJsonObject{{QStringLiteral("key_active"), QStringLiteral("refresh-1")}}));
        QCOMPARE(t.prefs().string(QStringLiteral("apiKey")), QStringLiteral("token-2"));
        QVERIFY(t.prefs().string(QStringLiteral("user")).contains(QStringLiteral("refresh-2")));
        QVERIFY(dialogTexts(t.nav()).isEmpty());
    }

    // Ways in which a refresh can fail to give a token, two of them with status 200. They must all
    // end alike: signed out and back at the login page.
    void refreshRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("access_token 0") << 200 << QByteArray(R"({"access_token":0})");
        QTest::newRow("refresh answered 401") << 401 << QByteArray(R"({"detail":"unknown key"})");
        QTest::newRow("refresh answered 500") << 500 << QByteArray("boom");
        QTest::newRow("refresh answer not JSON") << 200 << QByteArray("ok");
    }

    void refreshRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestApp t;
        t.signIn();
        // Starts from another page, so that a "Login" route found later was put there by the
        // client.
        t.nav().replaceAllWith(QStringLiteral("Signup"));
        t.server.on("GET", kLong, ScriptedAnswer::json(401, QJsonObject{}));
        t.server.on("POST", kRefresh, ScriptedAnswer::raw(status, body, "application/json"));
        QCOMPARE(listLong(t).size(), 0);
        QCOMPARE(t.server.countTo(kRefresh), 1); // never a second refresh
        // Without a new token the request is not repeated, since it could only be answered 401
        // again.
        QCOMPARE(t.server.countTo(kLong), 1);
        // Polled, because the change of page need not be complete when the caller gets its empty
        // list.
        QTRY_VERIFY(t.routes().contains(QStringLiteral("Login")));
        QCOMPARE(t.routes().first(), QStringLiteral("Login"));
        QVERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
        QVERIFY(!t.prefs().contains(QStringLiteral("user")));
    }

    // With no signed-in user there is no key to refresh with, so a 401 is simply the answer to a
    // wrong login. The caller gets an empty object and tells the user itself; the client sends no
    // refresh and opens no dialog.
    void unauthorizedWithoutUser()
    {
        TestApp t;
        t.useServer();
        t.server.on("POST", QStringLiteral("/user/login"), ScriptedAnswer::json(401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("wrong")}}));
        QCOMPARE(QCoro::waitFor(t.services().user.login(QJsonObject{})), QJsonObject());
        QCOMPARE(t.server.countTo(kRefresh), 0);
        QVERIFY(dialogTexts(t.nav()).isEmpty());
    }

    void concurrentUnauthorized()
    {
        TestApp t;
        t.signIn();
        int served = 0;
        // The answer depends on the token sent and not on a fixed sequence, because the order in
        // which the two requests and their repeats arrive is not certain. `served` counts both
        // rounds: two refused with "token-1" and two answered with "token-2" make 4.
        t.server.handle("GET", kLong, [&served](const RecordedRequest &request) {
            ++served;
            return request.headers.value("authorization") == "Bearer token-1" ? ScriptedAnswer::json(401, QJsonObject{})
                                                                              : ScriptedAnswer::json(200, QJsonArray{1});
        });
        ScriptedAnswer refresh = ScriptedAnswer::json(200, refreshAnswer(QStringLiteral("token-2")));
        // Keeps the refresh open long enough for the second 401 to arrive while it is still
        // running, which is the case under test.
        refresh.delay = 50ms;
        t.server.on("POST", kRefresh, refresh);
        auto first = t.services().tracking.listNotificationTrackingLong({QStringLiteral("a")});
        auto second = t.services().tracking.listNotificationTrackingLong({QStringLiteral("a")});
        QCOMPARE(QCoro::waitFor(std::move(first)).size(), 1);
        QCOMPARE(QCoro::waitFor(std::move(second)).size(), 1);
        // One refresh in flight serves both; each request is repeated once with the new token.
        QCOMPARE(t.server.countTo(kRefresh), 1);
        QCOMPARE(served, 4);
    }

    // Unlike a 401, a 403 is not followed by a refresh: the token is removed and "Login" becomes
    // the only route. The server's "blocked" text is not shown.
    void forbiddenGoesToLogin()
    {
        TestApp t;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Signup"));
        t.server.onJson("GET", kLong, 403, QJsonObject{{QStringLiteral("detail"), QStringLiteral("blocked")}});
        QCOMPARE(listLong(t).size(), 0);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        QVERIFY(!t.prefs().contains(QStringLiteral("apiKey")));
        // The routes are compared again after this, so a dialog that opens late is noticed too.
        t.runAll();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")}); // and no dialog
    }

    // Both requests fail with the same text, but the second failure must not put another dialog on
    // top of the first. The list therefore holds one entry, not two.
    void oneDialogAtATime()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", kLong, 500, QJsonObject{{QStringLiteral("detail"), QStringLiteral("down")}});
        auto first = t.services().tracking.listNotificationTrackingLong({});
        auto second = t.services().tracking.listNotificationTrackingLong({});
        QCoro::waitFor(std::move(first));
        QCoro::waitFor(std::move(second));
        QCOMPARE(dialogTexts(t.nav()), QStringList{QStringLiteral("down! ")});
        // It closes by itself two seconds later.
        t.clock->advance(2s - 1ms);
        QCOMPARE(dialogTexts(t.nav()), QStringList{QStringLiteral("down! ")});
        t.clock->advance(1ms);
        QVERIFY(dialogTexts(t.nav()).isEmpty());
    }

    void serverChoice()
    {
        // Two addresses where nothing listens: "urlAPI" keeps the address in use.
        QTcpServer a, b;
        // Listening for a moment makes the system pick two free ports; after close() connections
        // to them are refused.
        QVERIFY(a.listen(QHostAddress::LocalHost));
        QVERIFY(b.listen(QHostAddress::LocalHost));
        // The port has to be read before close(), after which serverPort() returns 0.
        const QString deadA = QStringLiteral("http://127.0.0.1:%1/").arg(a.serverPort());
        const QString deadB = QStringLiteral("http://127.0.0.1:%1/").arg(b.serverPort());
        a.close();
        b.close();
        TestApp t;
        t.signIn();
        t.app->clientEnvironment().apiServers = {deadA, deadB};
        QCOMPARE(QCoro::waitFor(t.services().user.protectedRoute()).answer, QJsonObject());
        QCOMPARE(t.prefs().string(QStringLiteral("urlAPI")), t.server.baseUrl());

        // With a working second address, it is chosen and kept.
        t.app->clientEnvironment().apiServers = {deadA, t.server.baseUrl()};
        t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
        QCOMPARE(QCoro::waitFor(t.services().user.protectedRoute()).answer, (QJsonObject{{QStringLiteral("ok"), true}}));
        QCOMPARE(t.prefs().string(QStringLiteral("urlAPI")), t.server.baseUrl());
    }

    // While an address is asked, requests keep the one in use: the candidate is stored only
    // once it answered. A 401 is an answer (the token is refreshed), no "cannot connect".
    void serverChoiceKeepsTheAddressInUse()
    {
        QTcpServer quiet; // takes the connection, never answers
        QVERIFY(quiet.listen(QHostAddress::LocalHost));
        const QString silent = QStringLiteral("http://127.0.0.1:%1/").arg(quiet.serverPort());
        TestApp t;
        t.signIn();
        // Differs from both candidates, so the check made during the choice can tell that neither
        // has been stored too early.
        const QString inUse = QStringLiteral("http://127.0.0.1:1/");
        t.prefs().setString(QStringLiteral("urlAPI"), inUse);
        t.app->clientEnvironment().apiServers = {silent, t.server.baseUrl()};
        // Refused to the probe and to the request that follows it, which refreshes the token.
        for (int refusal = 0; refusal < 2; ++refusal)
            t.server.onJson("GET", QStringLiteral("/user/protected"), 401, QJsonObject{{QStringLiteral("detail"), QStringLiteral("expired")}});
        t.server.onJson("POST", QStringLiteral("/user/refresh-token"), 200,
                        QJsonObject{{QStringLiteral("access_token"), QStringLiteral("token-2")}, {QStringLiteral("user"), TestApp::defaultUser()}});
        // The third answer for this path. The probe takes the first 401, the request that follows
        // takes the second, and its repeat with "token-2" gets this one.
        t.server.onJson("GET", QStringLiteral("/user/protected"), 200, QJsonObject{{QStringLiteral("ok"), true}});
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        auto task = t.services().user.protectedRoute();
        // A connection at the quiet server means that the first candidate is being asked right
        // now, so the stored address read next is the one seen in the middle of the choice.
        QTRY_VERIFY(quiet.hasPendingConnections());
        QCOMPARE(t.prefs().string(QStringLiteral("urlAPI")), inUse);
        // Ends the wait for the first candidate without five real seconds passing; the choice then
        // goes on to the scripted server.
        t.clock->advance(5s); // the quiet address's limit
        QCOMPARE(QCoro::waitFor(std::move(task)).answer, (QJsonObject{{QStringLiteral("ok"), true}}));
        QCOMPARE(t.prefs().string(QStringLiteral("urlAPI")), t.server.baseUrl());
        QCOMPARE(t.prefs().string(QStringLiteral("apiKey")), QStringLiteral("token-2"));
        // Exactly one address may be reported. The scripted server answered with a 401 and so
        // counts as reached.
        QCOMPARE(lines.filter(QStringLiteral("Cannot connect")), QStringList{QStringLiteral("❌ Cannot connect to ") + silent});
    }

    // Requests still out when the program ends are aborted: the coroutine waiting for each
    // finishes at once with its empty result, nothing is shown or logged as a failure, and the
    // server choice tries no other address.
    void requestsEndWithTheProgram_data()
    {
        QTest::addColumn<bool>("serverChoice"); // the server choice, or a service's request
        QTest::addColumn<bool>("quit");         // the program goes, or only its waits end
        QTest::newRow("a service's request") << false << false;
        QTest::newRow("the server choice") << true << false;
        QTest::newRow("a service's request, the program quits") << false << true;
        QTest::newRow("the server choice, the program quits") << true << true;
    }

    void requestsEndWithTheProgram()
    {
        QFETCH(bool, serverChoice);
        QFETCH(bool, quit);
        TestApp t;
        t.signIn();
        QTcpServer other; // a second address the server choice would try next
        QVERIFY(other.listen(QHostAddress::LocalHost));
        // The scripted server comes first and stays silent, so the choice is still waiting for it
        // when the end comes.
        t.app->clientEnvironment().apiServers = {t.server.baseUrl(), QStringLiteral("http://127.0.0.1:%1/").arg(other.serverPort())};
        const QString path = serverChoice ? QStringLiteral("/user/protected") : kLong;
        t.server.on("GET", path, ScriptedAnswer::silent());
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        bool finished = false;
        bool empty = false;
        if (serverChoice) {
            // The service and the flags are passed as parameters, not captured. The lambda is a
            // temporary that is gone after this statement, and its captures with it, while a
            // coroutine keeps its parameters in its own frame. The flags they refer to are locals
            // that outlive the coroutine's last write.
            startDetached([](ApiUser &user, bool &done, bool &nothing) -> QCoro::Task<> {
                const ApiUser::ServerChoice choice = co_await user.protectedRoute();
                // `unreachable` has to be empty as well: an address whose probe was aborted must
                // not be reported as one that could not be reached.
                nothing = choice.answer.isEmpty() && choice.unreachable.isEmpty();
                done = true;
            }(t.services().user, finished, empty), "server choice");
        } else {
            startDetached([](ApiTracking &tracking, bool &done, bool &nothing) -> QCoro::Task<> {
                const QStringList statuses{QStringLiteral("a")};
                const QJsonArray list = co_await tracking.listNotificationTrackingLong(statuses);
                nothing = list.isEmpty();
                done = true;
            }(t.services().tracking, finished, empty), "list");
        }
        // The request must have reached the server before the end is triggered; otherwise there
        // might be nothing in flight to abort, and the test would prove nothing.
        QVERIFY(QTest::qWaitFor([&] { return t.server.countTo(path) == 1; }, 5000));
        QCOMPARE(HttpClient::inFlight(), 1);
        QVERIFY(!finished);
        if (quit) {
            // Destroys the program while the request is out. The dialog check is made only in the
            // other branch, where the navigator is still there to be asked.
            t.app.reset();
        } else {
            EndableWait::endAll();
            QCOMPARE(dialogTexts(t.nav()), QStringList());
        }
        // The test runs no event loop between the end and this check, so the coroutine must have
        // been resumed as part of the ending, not by some later event.
        QVERIFY(finished);
        QVERIFY(empty);
        QCOMPARE(HttpClient::inFlight(), 0);
        QCOMPARE(other.hasPendingConnections(), false);
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('|'))));
    }

    // A probe of the server choice runs under a shorter limit than a service's request: silence
    // ends it after 5 s, with an empty answer and the reason on the console.
    void serverChoiceTimesOut()
    {
        TestApp t;
        t.signIn();
        t.server.on("GET", QStringLiteral("/user/protected"), ScriptedAnswer::silent());
        QStringList lines;
        setConsoleSink([&lines](const QString &line) { lines << line; });
        auto restore = qScopeGuard([] { setConsoleSink({}); });
        auto task = t.services().user.protectedRoute();
        QVERIFY(endsAtLimit(t, task, 5s));
        QCOMPARE(QCoro::waitFor(std::move(task)).answer, QJsonObject());
        // The 5 s limit of the server choice, not the usual 60 s one.
        QVERIFY2(lines.contains(QStringLiteral("Reason: receive timeout")), qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(lines.join(QLatin1Char('|')).contains(QStringLiteral("No answer arrived within 5 s")));
    }

    void noAddressStored()
    {
        TestApp t;
        // Only the user is stored here, without signIn() or useServer(), so there is no server
        // address. The request must then end with an empty list and send nothing.
        t.prefs().setString(QStringLiteral("user"), QStringLiteral(R"({"id":1})"));
        QCOMPARE(listLong(t).size(), 0);
        QCOMPARE(t.server.requests().size(), 0);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included after the class, as done below.
QTEST_MAIN(TestClient)
#include "tst_client.moc"
