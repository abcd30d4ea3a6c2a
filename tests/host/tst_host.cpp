// The Linux program through the engine interface, run as a process: the program's folder holds a
// copy of velmora and a "data" folder whose application library is the real one or the tests'
// fake (fake_app.cpp).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode = -1;
    QList<QByteArray> lines;
};

Run run(const QString &program, const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data-home"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.lines = process.readAllStandardOutput().split('\n');
    return result;
}

// A program folder: velmora, and as much of "data" as the row asks for.
QString programFolder(const QTemporaryDir &dir, bool assets, const QString &library)
{
    const QDir folder(dir.path());
    QFile::copy(QStringLiteral(BRISKO_HOST_PROGRAM), folder.filePath(QStringLiteral("velmora")));
    if (assets)
        folder.mkpath(QStringLiteral("data/assets"));
    if (!library.isEmpty()) {
        folder.mkpath(QStringLiteral("data"));
        QFile::link(library, folder.filePath(QStringLiteral("data/app.so")));
    }
    return folder.filePath(QStringLiteral("velmora"));
}

QList<QByteArray> linesStartingWith(const QList<QByteArray> &lines, const QByteArray &prefix)
{
    QList<QByteArray> found;
    for (const QByteArray &line : lines)
        if (line.startsWith(prefix))
            found << line.mid(prefix.size());
    return found;
}

} // namespace

class TestHost : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void missingData_data()
    {
        QTest::addColumn<bool>("assets");
        QTest::addColumn<QString>("library");
        QTest::newRow("no data folder") << false << QString();
        QTest::newRow("no application library") << true << QString();
        QTest::newRow("no assets") << false << QStringLiteral(BRISKO_FAKE_APP);
        QTest::newRow("library without the entry") << true << QStringLiteral(BRISKO_LIBRARY_WITHOUT_ENTRY);
    }

    void missingData()
    {
        QFETCH(bool, assets);
        QFETCH(QString, library);
        QTemporaryDir dir;
        const Run result = run(programFolder(dir, assets, library), {}, dir.path());
        QCOMPARE(result.exitCode, 1);
        QVERIFY(linesStartingWith(result.lines, "app-argument").isEmpty());
    }

    // Qt's own options are Qt's; every other argument reaches the application's entry in order,
    // with the plug-ins registered, and closing the window ends the program with 0.
    void argumentsReachTheApplication()
    {
        QTemporaryDir dir;
        const QStringList forApplication{QStringLiteral("first"), QStringLiteral("ສະບາຍດີ"), QString(),
                                         QStringLiteral("two words"), QStringLiteral("--close-after-first-frame")};
        QStringList arguments{QStringLiteral("-platform"), QStringLiteral("offscreen")};
        arguments += forApplication;
        const Run result = run(programFolder(dir, true, QStringLiteral(BRISKO_FAKE_APP)), arguments, dir.path());
        QCOMPARE(result.exitCode, 0);
        QList<QByteArray> expected;
        for (const QString &argument : forApplication)
            expected << argument.toUtf8().toHex();
        QCOMPARE(linesStartingWith(result.lines, "app-argument "), expected);
        QCOMPARE(linesStartingWith(result.lines, "app-services "),
                 QList<QByteArray>{"links files camera permissions clipboard bluetoothPrinter"});
    }

    void failedStartEndsWithOne()
    {
        QTemporaryDir dir;
        const Run result = run(programFolder(dir, true, QStringLiteral(BRISKO_FAKE_APP)), {QStringLiteral("--fail-start")}, dir.path());
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(linesStartingWith(result.lines, "app-argument ").size(), 1);
    }

    // The program itself, from the build's own folder: its first frame, as the start-up
    // benchmark sees it.
    void programDrawsItsFirstFrame()
    {
        QTemporaryDir home;
        const Run result = run(QStringLiteral(BRISKO_HOST_PROGRAM), {QStringLiteral("--report-first-frame")}, home.path());
        QCOMPARE(result.exitCode, 0);
        const QList<QByteArray> reports = linesStartingWith(result.lines, "first-frame rss-kb=");
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().toLong() > 0);
    }
};

QTEST_GUILESS_MAIN(TestHost)
#include "tst_host.moc"
