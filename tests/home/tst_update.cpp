// The version check and the verified update: the comparison, the upgrade dialog, the progress
// dialog, the saved file's name, and every way a download can fail.
#include "test_app.h"

#include "core/console.h"
#include "core/detached.h"
#include "kit/dialogs.h"
#include "services/api_user.h"
#include "home/app_update.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <utility>

using namespace std::chrono_literals;

namespace {

// An installer host on loopback that answers one file the way a test tells it: with or without
// its length, stopping half-way until released, cut off, or longer than it said. With
// `holdAnswer` it answers nothing until released, so a test sees the download under way however
// quickly the answer would end it.
class InstallerHost : public QObject
{
public:
    // What the host does with the file: sends it whole with or without a Content-Length, closes
    // after the first half, announces half of what it sends, or answers 404.
    enum class Mode { WithLength, WithoutLength, Cut, LongerThanSaid, NotFound };

    // Read when the answer starts, so a test sets it before the program's request can arrive.
    Mode mode = Mode::WithLength;
    // Can be combined with holdAnswer. Then the first release() lets the first half out and the
    // second one the rest, which is how progressWithLength() sees 0 %, 50 % and the end in turn.
    bool holdHalfway = false; // stop after the first half until release()
    bool holdAnswer = false;  // answer nothing until release()
    // An even size: the half that is sent first is 2000 of 4000 bytes, so the progress text is
    // exactly "50%".
    QByteArray file = QByteArray(4000, 'x');
    QHash<QByteArray, QByteArray> lastHeaders; // names in lower case

    InstallerHost()
    {
        // No port is given, so the system picks a free one and url() reads it back. Tests
        // therefore cannot clash over a fixed port.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
    }

    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path); }

    // Lets go of one hold per call, the unanswered request before the half-sent file. With nothing
    // held it does nothing.
    void release()
    {
        if (holdAnswer) {
            holdAnswer = false; // a request still on its way is answered as it arrives
            // The pointer is emptied before answer() runs, so the same socket cannot be answered a
            // second time by a later release().
            if (m_waiting)
                answer(std::exchange(m_waiting, nullptr));
        } else if (m_held) {
            finish(m_held);
        }
    }

private:
    // A request may come in pieces, so bytes are gathered until the blank line that ends the
    // headers. There is one buffer for the whole host, so it deals with one request at a time,
    // which is all a test sends.
    void read(QTcpSocket *socket)
    {
        m_buffer += socket->readAll();
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        lastHeaders.clear();
        // mid(1) skips the request line. Splitting at '\n' leaves a '\r' on each line, which
        // trimmed() removes: "Accept-Encoding: identity\r" is kept as "accept-encoding" with the
        // value "identity".
        for (const QByteArray &line : m_buffer.left(end).split('\n').mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                lastHeaders.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // Emptied once the headers are taken, so that the next request does not start with the
        // remains of this one.
        m_buffer.clear();
        if (holdAnswer)
            m_waiting = socket;
        else
            answer(socket);
    }

    // Sends the headers and the first half of the file in every mode but NotFound. What follows
    // depends on the mode: Cut closes here, holdHalfway keeps the socket for release(), otherwise
    // finish() sends the rest straight away.
    void answer(QTcpSocket *socket)
    {
        if (mode == Mode::NotFound) {
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found");
            socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
        // For LongerThanSaid the header announces 2000 bytes of a 4000 byte file, yet both halves
        // are sent.
        const qsizetype said = mode == Mode::LongerThanSaid ? file.size() / 2 : file.size();
        // Without a length the client can tell the end of the file only by the closing connection,
        // which "Connection: close" announces.
        if (mode != Mode::WithoutLength)
            head += "Content-Length: " + QByteArray::number(said) + "\r\n";
        socket->write(head + "\r\n" + file.left(file.size() / 2));
        // Pushes the first half out now, so the program can show progress while the rest is held
        // back.
        socket->flush();
        if (mode == Mode::Cut) {
            // disconnectFromHost() still sends what is waiting to be written, so the client gets
            // the full first half and then finds the connection closed short of the announced
            // length.
            socket->disconnectFromHost();
            return;
        }
        if (holdHalfway)
            m_held = socket;
        else
            finish(socket);
    }

    // Sends the second half and closes. Forgetting the held socket makes a further release()
    // harmless.
    void finish(QTcpSocket *socket)
    {
        socket->write(file.mid(file.size() / 2));
        socket->disconnectFromHost();
        m_held = nullptr;
    }

    QTcpServer m_server;
    QByteArray m_buffer;
    // Guarded pointers: if a socket is deleted while it is held, they turn null and release()
    // finds nothing to do.
    QPointer<QTcpSocket> m_held;
    QPointer<QTcpSocket> m_waiting;
};

// What the program writes to the console during a test.
class ConsoleLines
{
public:
    QStringList lines;
    ConsoleLines()
    {
        // The sink captures `this`, so the object must outlive it; the destructor puts an empty
        // sink in its place for that reason.
        setConsoleSink([this](const QString &line) { lines << line; });
    }
    ~ConsoleLines() { setConsoleSink({}); }
    bool has(const QString &start) const
    {
        // Compares the start of a line, so a test can look for "Error: " without knowing the rest
        // of the message.
        return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.startsWith(start); });
    }
};

// Null when another route is on top, so the tests use it both to wait for the dialog and to reach
// its progress.
DownloadProgress *progressDialog(TestApp &t)
{
    Route *top = t.nav().top();
    return top && top->name() == QLatin1String("DownloadProgressDialog") ? qobject_cast<DownloadProgress *>(top->screen()) : nullptr;
}

QStringList documents(TestApp &t)
{
    // Hidden files are listed too, so that a partial download left behind under a hidden name
    // would also fail the checks for an empty folder.
    return QDir(t.documentsFolder()).entryList(QDir::Files | QDir::Hidden);
}

// A signed-in program on the sign-in screen (which starts no requests of its own), whose
// server offers `latest` for download from `url`.
void offer(TestApp &t, const QJsonValue &latest, const QString &url)
{
    t.signIn();
    t.nav().replaceAllWith(QStringLiteral("Login"));
    QJsonObject answer{{QStringLiteral("download_url"), url}};
    // An undefined value leaves the key out altogether, which is what the "missing" row of
    // comparison() needs.
    if (!latest.isUndefined())
        answer.insert(QStringLiteral("latest_version"), latest);
    t.server.onJson("GET", QStringLiteral("/user/check-version"), 200, answer);
}

// Runs the version check and presses "ອັບເກຣດ" in the dialog it shows.
void chooseUpgrade(TestApp &t)
{
    // The check is started and not waited for, because the dialog it shows has to be answered from
    // here.
    startDetached(AppUpdate::checkVersion(t.app->context()), "version check");
    QTRY_VERIFY(t.nav().top() && t.nav().top()->name() == QLatin1String("UpgradeDialog"));
    // Button 1 is the second of "ຍົກເລີກ" and "ອັບເກຣດ"; comparison() closes the same dialog with
    // 0 to cancel.
    t.nav().closeTop(1);
}

// chooseUpgrade, for a download that is still running: its progress dialog is on top.
void upgrade(TestApp &t)
{
    // The host must be holding its answer or the second half by now. A quick answer could
    // otherwise close the progress dialog before it is seen, and the wait below would fail.
    chooseUpgrade(t);
    QTRY_VERIFY(progressDialog(t));
}

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The installed version that every offered one is compared with. Changing it means changing
    // the rows of comparison_data(), where "1.0.5" stands for the same version.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.0.5")); }

    void comparison_data()
    {
        QTest::addColumn<QJsonValue>("latest");
        QTest::addColumn<bool>("offered");
        QTest::newRow("same") << QJsonValue(QStringLiteral("1.0.5")) << false;
        QTest::newRow("newer") << QJsonValue(QStringLiteral("1.0.6")) << true;
        // An older version is offered as well: the check asks whether the texts differ, not which
        // is greater. The next row shows the same with a mere trailing space.
        QTest::newRow("older") << QJsonValue(QStringLiteral("1.0.4")) << true;
        QTest::newRow("same digits, other text") << QJsonValue(QStringLiteral("1.0.5 ")) << true;
        // A version that is not a string, or is missing, offers nothing and leaves an error line
        // in the console.
        QTest::newRow("a number") << QJsonValue(106) << false;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
    }

    void comparison()
    {
        QFETCH(QJsonValue, latest);
        QFETCH(bool, offered);
        TestApp t;
        ConsoleLines console;
        // This address is not fetched in any row, since the upgrade dialog is cancelled wherever
        // it appears.
        offer(t, latest, QStringLiteral("https://example.la/setup.exe"));
        startDetached(AppUpdate::checkVersion(t.app->context()), "version check");
        QTRY_COMPARE(t.server.countTo(QStringLiteral("/user/check-version")), 1);
        const auto request = t.server.requestsTo(QStringLiteral("/user/check-version")).value(0);
        // The platform must be the one and only query parameter.
        QCOMPARE(request.query, (QList<std::pair<QString, QString>>{{QStringLiteral("platform"), QStringLiteral("windows")}}));
        if (!offered) {
            t.runAll();
            QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
            // Tells the two silent outcomes apart: an equal version logs no error, while a number
            // or a missing value does. All three look the same on screen.
            QCOMPARE(console.has(QStringLiteral("Error: ")), !latest.isString());
            return;
        }
        QTRY_COMPARE(t.routes(), (QStringList{QStringLiteral("Login"), QStringLiteral("UpgradeDialog")}));
        auto *content = qobject_cast<DialogContent *>(t.nav().top()->screen());
        QCOMPARE(content->title, QStringLiteral("ລະບົບມີການອັບເກຣດ"));
        // The version is shown exactly as the server sent it, trailing space included.
        QCOMPARE(content->text, QStringLiteral("ກະລຸນາອັບເກຣດລະບົບຂອງທ່ານເປັນເວີຊັນຫຼ້າສຸດ: ເວີຊັນ ") + latest.toString());
        QCOMPARE(content->buttons, (QStringList{QStringLiteral("ຍົກເລີກ"), QStringLiteral("ອັບເກຣດ")}));
        // A tap beside the dialog must not close it; the user has to choose a button.
        QVERIFY(!t.nav().top()->dismissible());
        // "ຍົກເລີກ" only closes it.
        t.nav().closeTop(0);
        t.runAll();
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        QVERIFY(t.links.opened.isEmpty());
    }

    void failedVersionRequest()
    {
        TestApp t;
        ConsoleLines console;
        t.signIn();
        t.nav().replaceAllWith(QStringLiteral("Login"));
        t.server.onJson("GET", QStringLiteral("/user/check-version"), 500, QJsonObject{});
        // No button has to be pressed for a failed check to end, so here it can be waited for,
        // unlike in chooseUpgrade().
        QCoro::waitFor(AppUpdate::checkVersion(t.app->context()));
        QVERIFY(console.has(QStringLiteral("Error: The server answered 500")));
        t.runAll(); // the error dialog closes
        QVERIFY(!t.nav().routeNames().contains(QStringLiteral("UpgradeDialog")));
    }

    void homeChecksVersion()
    {
        TestApp t;
        t.signIn();
        t.server.onJson("GET", QStringLiteral("/user/check-version"), 200,
                        QJsonObject{{QStringLiteral("latest_version"), QStringLiteral("1.0.6")}, {QStringLiteral("download_url"), QStringLiteral("https://example.la/s.exe")}});
        // Nothing here calls checkVersion(): opening Home must start it. That is also why offer(),
        // which goes to the sign-in screen, is not used.
        t.nav().replaceAllWith(QStringLiteral("Home"));
        QTRY_VERIFY(t.routes().contains(QStringLiteral("UpgradeDialog")));
    }

    void progressWithLength()
    {
        TestApp t;
        ConsoleLines console;
        InstallerHost host;
        // Both holds are set, so the download passes through two stops and each release() moves it
        // on by one.
        host.holdHalfway = true;
        // Nothing is answered until the dialog has been seen at 0 %, however slow the machine.
        host.holdAnswer = true;
        const QString url = host.url(QStringLiteral("/releases/brisko-setup-1.0.6.exe"));
        offer(t, QStringLiteral("1.0.6"), url);
        upgrade(t);
        DownloadProgress *progress = progressDialog(t);
        QCOMPARE(progress->percentText(), QStringLiteral("0%"));
        host.release(); // the first half
        QTRY_COMPARE(progress->percentText(), QStringLiteral("50%"));
        QCOMPARE(progress->progress(), 0.5);
        const QString path = QDir(t.documentsFolder()).filePath(QStringLiteral("brisko-setup-1.0.6.exe"));
        // At half-way the final name must not exist yet, so that nobody can start an installer
        // that is still incomplete.
        QVERIFY(!QFile::exists(path)); // nothing looks complete while it downloads
        host.release();
        QTRY_COMPARE(t.routes(), QStringList{QStringLiteral("Login")});

        // The separate client: identity encoding, no token.
        QCOMPARE(host.lastHeaders.value("accept-encoding"), QByteArray("identity"));
        QVERIFY(!host.lastHeaders.contains("authorization"));
        // One file and no other: whatever was used while downloading must be gone by the end.
        QCOMPARE(documents(t), QStringList{QStringLiteral("brisko-setup-1.0.6.exe")});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), host.file);
        QVERIFY(console.lines.contains(QStringLiteral("Download complete: ") + path));
        // The installer is checked once, under its final path, and that same path is then opened.
        QCOMPARE(t.installerCheck.checked, QStringList{path});
        QCOMPARE(t.links.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void progressWithoutLength()
    {
        TestApp t;
        InstallerHost host;
        host.mode = InstallerHost::Mode::WithoutLength;
        host.holdAnswer = true;
        offer(t, QStringLiteral("1.0.6"), host.url(QStringLiteral("/setup.exe")));
        upgrade(t);
        DownloadProgress *progress = progressDialog(t);
        // Attached before the answer is let go, so no change of the progress can slip past
        // uncounted.
        QSignalSpy moved(progress, &DownloadProgress::changed);
        host.release();
        // The whole file arrives without a size: the bar never moves from 0 on the way.
        QTRY_COMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        QCOMPARE(moved.count(), 0);
        QCOMPARE(t.links.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(t.documentsFolder()).filePath(QStringLiteral("setup.exe")))});
        // The checker saw the whole file: an unknown length changes the progress display, not the
        // download.
        QCOMPARE(t.installerCheck.contents, QList<QByteArray>{host.file});
    }

    void cancelOnlyHides()
    {
        TestApp t;
        InstallerHost host;
        host.holdHalfway = true;
        offer(t, QStringLiteral("1.0.6"), host.url(QStringLiteral("/setup.exe")));
        upgrade(t);
        QPointer<DownloadProgress> progress = progressDialog(t);
        // Waits until half the file has arrived, so the dialog is closed in the middle of a
        // running download.
        QTRY_COMPARE(progress->percentText(), QStringLiteral("50%"));
        t.nav().closeTop(); // "ຍົກເລີກ"
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        // Kept to compare the route itself: a new sign-in screen with the same name would pass the
        // comparison of names but not this one.
        Route *screen = t.nav().top();
        host.release();
        // The download still ends in its outcome, and the screen underneath stays as it was.
        QTRY_COMPARE(t.links.opened.size(), 1);
        QCOMPARE(t.nav().top(), screen);
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }

    void receiveLimit()
    {
        TestApp t;
        ConsoleLines console;
        InstallerHost host;
        host.holdHalfway = true;
        const QString url = host.url(QStringLiteral("/setup.exe"));
        offer(t, QStringLiteral("1.0.6"), url);
        upgrade(t);
        // Half of the file is in before the clock moves, so the limit is shown to apply to a
        // download that has already begun.
        QTRY_COMPARE(progressDialog(t)->percentText(), QStringLiteral("50%"));
        // The clock is moved by hand, so 300 s cost no real time. At 299.999 s the dialog must
        // still be there; the last millisecond ends the download.
        t.clock->advance(300s - 1ms);
        QVERIFY(progressDialog(t));
        t.clock->advance(1ms);
        // What opens is the web address, not a file: after a failure the browser is left to fetch
        // the installer.
        QTRY_COMPARE(t.links.opened, QList<QUrl>{QUrl(url)});
        QVERIFY(console.has(QStringLiteral("Download failed: No answer arrived within 300 s")));
        // The 2000 bytes that did arrive must not stay behind.
        QVERIFY(documents(t).isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<InstallerHost::Mode>("mode");
        // An empty refusal lets the installer check pass, so in the first two rows the download
        // itself is what fails.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("not found") << InstallerHost::Mode::NotFound << QString();
        QTest::newRow("cut half-way") << InstallerHost::Mode::Cut << QString();
        QTest::newRow("signature refused") << InstallerHost::Mode::WithLength << QStringLiteral("the installer is not signed");
    }

    void failures()
    {
        QFETCH(InstallerHost::Mode, mode);
        QFETCH(QString, refusal);
        TestApp t;
        InstallerHost host;
        host.mode = mode;
        // Needed for quick endings such as the 404, which could be over before upgrade() has seen
        // the progress dialog.
        host.holdAnswer = true;
        t.installerCheck.refusal = refusal;
        const QString url = host.url(QStringLiteral("/setup.exe"));
        offer(t, QStringLiteral("1.0.6"), url);
        upgrade(t);
        host.release();
        // The failure path: the dialog closes and the browser opens the download address.
        QTRY_COMPARE(t.links.opened, QList<QUrl>{QUrl(url)});
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
        QVERIFY(documents(t).isEmpty());
        // An incomplete or missing file must not reach the signature check; a complete one is
        // checked once and refused.
        QCOMPARE(t.installerCheck.checked.size(), refusal.isEmpty() ? 0 : 1);
    }

    void longerThanAnnounced()
    {
        // Bytes past the announced length never reach the file: what is checked is exactly the
        // announced part, and a file that is not the signed installer fails the check.
        TestApp t;
        InstallerHost host;
        host.mode = InstallerHost::Mode::LongerThanSaid;
        // The halves differ in content, so the test can tell which bytes were kept: with 2000
        // announced, the file must be the 'a' half and hold no 'b'.
        host.file = QByteArray(2000, 'a') + QByteArray(2000, 'b');
        host.holdAnswer = true;
        // The check is made to refuse, as a shortened installer would not carry a valid signature;
        // the download then takes the failure path.
        t.installerCheck.refusal = QStringLiteral("the installer's signature is not trusted");
        const QString url = host.url(QStringLiteral("/setup.exe"));
        offer(t, QStringLiteral("1.0.6"), url);
        upgrade(t);
        host.release();
        QTRY_COMPARE(t.links.opened, QList<QUrl>{QUrl(url)});
        QCOMPARE(t.installerCheck.contents, QList<QByteArray>{QByteArray(2000, 'a')});
        QVERIFY(documents(t).isEmpty());
    }

    void noBrowser()
    {
        TestApp t;
        InstallerHost host;
        host.mode = InstallerHost::Mode::NotFound;
        host.holdAnswer = true;
        // With no scheme left to open, even the browser fallback fails. The address must then
        // appear in a message bar.
        t.links.openableSchemes.clear();
        const QString url = host.url(QStringLiteral("/setup.exe"));
        offer(t, QStringLiteral("1.0.6"), url);
        upgrade(t);
        host.release();
        QTRY_COMPARE(t.barTexts(), QStringList{QStringLiteral("Could not launch: ") + url});
        QVERIFY(t.links.opened.isEmpty());
    }

    void notAWebAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("empty") << QString();
        QTest::newRow("local file") << QStringLiteral("file:///C:/Windows/System32/cmd.exe");
        QTest::newRow("other scheme") << QStringLiteral("ms-settings:windowsupdate");
    }

    void notAWebAddress()
    {
        QFETCH(QString, url);
        TestApp t;
        // The links are told to open these schemes, so if nothing opens, it is the update code
        // that refused the address and not the links.
        t.links.openableSchemes << QStringLiteral("file") << QStringLiteral("ms-settings");
        offer(t, QStringLiteral("1.0.6"), url);
        // The address is refused before anything is fetched: the progress dialog closes at once.
        chooseUpgrade(t);
        // Nothing is fetched or opened; the address is only shown.
        QTRY_COMPARE(t.barTexts(), QStringList{QStringLiteral("Could not launch: ") + url});
        QVERIFY(t.links.opened.isEmpty());
        QVERIFY(t.installerCheck.checked.isEmpty());
        QCOMPARE(t.routes(), QStringList{QStringLiteral("Login")});
    }

    void savedFileName_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        // Expected wherever the last part of the address cannot serve as a file name. The name is
        // then replaced as a whole, not repaired.
        const QString fallback = AppUpdate::kFallbackFileName;
        QTest::newRow("plain") << QStringLiteral("https://dl.brisko.la/win/brisko-setup-1.0.6.exe") << QStringLiteral("brisko-setup-1.0.6.exe");
        QTest::newRow("query and fragment ignored") << QStringLiteral("https://dl.brisko.la/setup.exe?token=1#x") << QStringLiteral("setup.exe");
        // Percent escapes are decoded first and the rules applied to the result, as the encoded
        // rows further down depend on.
        QTest::newRow("decoded") << QStringLiteral("https://dl.brisko.la/Brisko%20Setup%201.0.6.exe") << QStringLiteral("Brisko Setup 1.0.6.exe");
        QTest::newRow("Lao name") << QStringLiteral("https://dl.brisko.la/%E0%BA%95%E0%BA%B4%E0%BA%94%E0%BA%95%E0%BA%B1%E0%BB%89%E0%BA%87.exe")
                                  << QStringLiteral("ຕິດຕັ້ງ.exe");
        QTest::newRow("ends in slash") << QStringLiteral("https://dl.brisko.la/win/") << fallback;
        QTest::newRow("no path") << QStringLiteral("https://dl.brisko.la") << fallback;
        QTest::newRow("dot dot") << QStringLiteral("https://dl.brisko.la/win/..") << fallback;
        QTest::newRow("encoded dot dot") << QStringLiteral("https://dl.brisko.la/win/%2E%2E") << fallback;
        // "%2F" decodes to a slash inside the last part. The answer is the fallback and not
        // "evil.exe", so the name cannot lead out of the documents folder.
        QTest::newRow("encoded slash") << QStringLiteral("https://dl.brisko.la/x/..%2F..%2Fevil.exe") << fallback;
        QTest::newRow("encoded backslash") << QStringLiteral("https://dl.brisko.la/..%5C..%5Cevil.exe") << fallback;
        QTest::newRow("windows forbidden") << QStringLiteral("https://dl.brisko.la/set%3Aup.exe") << fallback;
        QTest::newRow("question mark") << QStringLiteral("https://dl.brisko.la/set%3Fup.exe") << fallback;
        QTest::newRow("control character") << QStringLiteral("https://dl.brisko.la/set%0Aup.exe") << fallback;
        // Windows reserves CON as a device name even when an extension follows.
        QTest::newRow("device name") << QStringLiteral("https://dl.brisko.la/CON.exe") << fallback;
        // Windows drops a trailing dot, so the file would end up under another name than the one
        // asked for.
        QTest::newRow("trailing dot") << QStringLiteral("https://dl.brisko.la/setup.exe.") << fallback;
        QTest::newRow("hidden") << QStringLiteral("https://dl.brisko.la/.setup.exe") << fallback;
    }

    void savedFileName()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        // The name depends on the address alone, so no program or server is started for these
        // rows.
        QCOMPARE(AppUpdate::savedFileName(QUrl(url)), name);
    }

    void percentage_data()
    {
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("start") << qint64(0) << qint64(1000) << QStringLiteral("0%");
        // 4204 of 10000 is 42.04 % and 4196 is 41.96 %. Both must show 42, so the value is rounded
        // to the nearest whole and not cut off.
        QTest::newRow("rounded down") << qint64(4204) << qint64(10000) << QStringLiteral("42%");
        QTest::newRow("rounded up") << qint64(4196) << qint64(10000) << QStringLiteral("42%");
        QTest::newRow("whole") << qint64(1000) << qint64(1000) << QStringLiteral("100%");
        // A total of -1 means that the size is unknown. It must give 0 %, not the result of
        // dividing by -1.
        QTest::newRow("no size") << qint64(500) << qint64(-1) << QStringLiteral("0%");
    }

    void percentage()
    {
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        // The progress object is used by itself here, fed with one pair of numbers as a download
        // would report them.
        DownloadProgress progress;
        progress.onReceived(received, total);
        QCOMPARE(progress.percentText(), text);
    }
};

QTEST_MAIN(TestUpdate)
#include "tst_update.moc"
