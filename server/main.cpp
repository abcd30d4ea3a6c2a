// brisko-server: the local shop server. One command starts it; SIGINT or SIGTERM stops it after
// the request in hand, and every answered write has been committed to the SQLite file by then.
#include "crypto.h"
#include "demo_shop.h"
#include "shop_database.h"
#include "shop_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace brisko::server;

namespace {

// Both ends stay -1 until main() makes the socket pair. The handler writes to end 1 and the
// notifier in main() reads from end 0. It is a global because a signal handler receives no
// argument through which the descriptors could reach it.
int signalPipe[2] = {-1, -1};

// Runs in signal context, where nearly all of Qt and the C library is off limits; write() is one
// of the few calls allowed there. The result is kept only to be ignored, since a handler has no
// way to report a failure.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// The stream is built on the first call and then shared. QTextStream buffers, so each message ends
// with Qt::endl, which also flushes it before main() returns.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The key comes from --carrier-key, else BRISKO_CARRIER_KEY, else a key file beside the database
// (created on first start, readable by the owner only). Given as 64 hex digits or Base64.
QByteArray loadCarrierKey(const QString &given, const QString &databasePath, QString *error)
{
    // fromHex() skips characters that are not hex digits, so the right length alone does not prove
    // the text was hex. Turning the key back into hex and comparing it with the input does;
    // anything that fails is read as Base64. The trimming also drops the newline that ends a key
    // file written below.
    auto decode = [](const QString &text) {
        const QByteArray raw = text.trimmed().toLatin1();
        QByteArray key = QByteArray::fromHex(raw);
        if (key.size() != crypto::keyBytes || key.toHex() != raw.toLower())
            key = QByteArray::fromBase64(raw);
        return key;
    };
    QString text = given;
    if (text.isEmpty())
        text = qEnvironmentVariable("BRISKO_CARRIER_KEY");
    // A key given by option or environment settles the matter: if it is malformed the start fails,
    // and the key file is not tried instead. The wrong-sized key is still returned, so a caller
    // must look at *error and not at the result.
    if (!text.isEmpty()) {
        const QByteArray key = decode(text);
        if (key.size() != crypto::keyBytes)
            *error = u"The carrier key must be 32 bytes written as 64 hex digits or Base64"_s;
        return key;
    }
    if (databasePath.isEmpty()) {
        // Processes sharing a PostgreSQL database must share the key too: it is given, never made.
        *error = u"With a PostgreSQL database the carrier key comes from --carrier-key or BRISKO_CARRIER_KEY"_s;
        return {};
    }
    // The suffix is added to the whole file name, so /data/shop.sqlite gets
    // /data/shop.sqlite.carrier-key. Moving or renaming the database means moving this file with
    // it, or the next start makes a fresh key.
    const QString keyPath = databasePath + u".carrier-key"_s;
    QFile file(keyPath);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"Cannot read the carrier key file "_s + keyPath;
            return {};
        }
        const QByteArray key = decode(QString::fromLatin1(file.readAll()));
        if (key.size() != crypto::keyBytes)
            *error = u"The carrier key file "_s + keyPath + u" does not hold a 32-byte key"_s;
        return key;
    }
    const QByteArray key = crypto::randomKey();
    // NewOnly makes the open fail if the file has appeared since the exists() check, so a key
    // already there is not overwritten; what it sealed could not be opened with another one.
    // Permissions are narrowed before the key is written, and flush() brings out a write error
    // while it can still stop the start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(key.toHex() + '\n') < 0 || !file.flush()) {
        *error = u"Cannot create the carrier key file "_s + keyPath;
        return {};
    }
    err() << "Created the carrier key file " << keyPath << Qt::endl;
    return key;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The organization and application names become part of AppDataLocation, so they must be set
    // before the default database folder is looked up below. Changing either one moves that
    // default to another folder.
    QCoreApplication::setApplicationName(u"brisko-server"_s);
    QCoreApplication::setOrganizationName(u"Brisko"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(BRISKO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Brisko local shop server"_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption addressOption(u"address"_s, u"Address to listen on (default 127.0.0.1)."_s, u"address"_s, u"127.0.0.1"_s);
    const QCommandLineOption portOption(u"port"_s, u"Port to listen on (default 8750; 0 picks a free one)."_s, u"port"_s, u"8750"_s);
    const QCommandLineOption databaseOption(u"database"_s, u"SQLite database file (default: in the user's data folder), or postgresql://user@host:port/database."_s, u"file-or-url"_s);
    const QCommandLineOption demoOption(u"demo"_s, u"Fill a database without accounts with the demo shop."_s);
    const QCommandLineOption tokenOption(u"token-minutes"_s, u"Lifetime of a bearer token in minutes (default 720)."_s, u"minutes"_s, u"720"_s);
    const QCommandLineOption tokenSecondsOption(u"token-seconds"_s, u"Lifetime of a bearer token in seconds (tests; overrides --token-minutes)."_s, u"seconds"_s);
    const QCommandLineOption refreshOption(u"refresh-days"_s, u"Lifetime of a refresh key in days (default 30)."_s, u"days"_s, u"30"_s);
    const QCommandLineOption pendingOption(u"long-pending-days"_s, u"Age in days from which an open shipment is long-pending (default 7)."_s, u"days"_s, u"7"_s);
    const QCommandLineOption versionOption(u"latest-version"_s, u"Version offered by /user/check-version (default: this build's)."_s, u"version"_s, QStringLiteral(BRISKO_VERSION));
    const QCommandLineOption installerOption(u"installer-url"_s, u"Installer address offered by /user/check-version."_s, u"url"_s);
    const QCommandLineOption shipmentsOption(u"demo-shipments"_s, u"With --demo: add generated shipments until the demo shop holds N (measuring long lists)."_s, u"N"_s);
    const QCommandLineOption keyOption(u"carrier-key"_s, u"Key sealing carrier passwords (64 hex digits); default BRISKO_CARRIER_KEY or a key file beside the database."_s, u"key"_s);
    const QCommandLineOption reportOption(u"daily-report-time"_s,
                                          u"Time of day (HH:mm or HH:mm:ss) the day's sales report is sent to each connected shop (default 20:00; \"off\": never)."_s,
                                          u"time"_s, u"20:00"_s);
    parser.addOptions({addressOption, portOption, databaseOption, demoOption, tokenOption, tokenSecondsOption, refreshOption, pendingOption,
                       versionOption, installerOption, keyOption, shipmentsOption, reportOption});
    // process() ends the program itself for --help, --version and unknown options, so nothing
    // below runs in those cases. Values are still plain text here and are checked one by one
    // further down.
    parser.process(app);

    // Comes before any use of a key, because libsodium must be initialised before its other
    // functions are called. From here on, exit code 1 means the start failed and 2 means an option
    // value was refused.
    if (!crypto::initialise()) {
        err() << "libsodium could not start" << Qt::endl;
        return 1;
    }
    const QHostAddress address(parser.value(addressOption));
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    bool tokenOk = false, refreshOk = false, pendingOk = false;
    ServerSettings settings;
    // With --token-seconds set, --token-minutes is not even parsed, so a bad value there goes
    // unnoticed. The default of 720 minutes becomes 43200 seconds. Text that is not a number
    // leaves tokenOk false, which the check below catches.
    settings.tokenLifetimeSeconds = parser.isSet(tokenSecondsOption) ? parser.value(tokenSecondsOption).toInt(&tokenOk)
                                                                     : parser.value(tokenOption).toInt(&tokenOk) * 60;
    settings.refreshLifetimeDays = parser.value(refreshOption).toInt(&refreshOk);
    settings.longPendingDays = parser.value(pendingOption).toInt(&pendingOk);
    // Port 0 passes because it asks for a free port, and 0 long-pending days is allowed, while
    // both lifetimes must be positive. The upper bound on the port matters because it is later
    // cast to quint16, where 65536 would turn into 0.
    if (address.isNull() || !portOk || port > 65535 || !tokenOk || settings.tokenLifetimeSeconds <= 0 || !refreshOk
        || settings.refreshLifetimeDays <= 0 || !pendingOk || settings.longPendingDays < 0) {
        err() << "Invalid option value; see --help" << Qt::endl;
        return 2;
    }
    settings.latestVersion = parser.value(versionOption);
    const QString reportTime = parser.value(reportOption).trimmed();
    // The length picks the format: "20:00" has 5 characters and is read as HH:mm, "20:00:30" has 8
    // and is read as HH:mm:ss. "off" gives a null time, which is invalid just like a misspelt one,
    // so the next check has to compare the text again to tell them apart.
    settings.dailyReportTime = reportTime == u"off"_s ? QTime()
                             : QTime::fromString(reportTime, reportTime.size() > 5 ? u"HH:mm:ss"_s : u"HH:mm"_s);
    if (reportTime != u"off"_s && !settings.dailyReportTime.isValid()) {
        err() << "Invalid --daily-report-time; use HH:mm, HH:mm:ss or off" << Qt::endl;
        return 2;
    }

    QString databasePath = parser.value(databaseOption);
    if (databasePath.isEmpty()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir().mkpath(folder);
        databasePath = folder + u"/brisko-server.sqlite"_s;
    }
    // Decides three things below: whether the location is treated as a path, how it is shown, and
    // whether a key file may be used. A URL must not go through QFileInfo, which would turn it
    // into a path under the working directory.
    const bool postgres = isPostgresLocation(databasePath);
    if (!postgres)
        databasePath = QFileInfo(databasePath).absoluteFilePath();
    // The address as shown: a password in it stays out of the console.
    QUrl shownUrl(databasePath);
    shownUrl.setPassword({});
    const QString shownDatabase = postgres ? shownUrl.toString() : databasePath;
    QString error;
    // An empty path tells loadCarrierKey() that no key file may be read or made. This runs before
    // the database is opened, so a missing or malformed key stops the start without touching the
    // shop's data.
    settings.carrierKey = loadCarrierKey(parser.value(keyOption), postgres ? QString() : databasePath, &error);
    if (!error.isEmpty()) {
        err() << error << Qt::endl;
        return 1;
    }

    const QString connection = u"shop"_s;
    if (!openShopDatabase(databasePath, connection, &error)) {
        err() << "Cannot open the database " << shownDatabase << ": " << error << Qt::endl;
        return 1;
    }
    if (parser.isSet(demoOption)) {
        if (!fillDemoShop(connection, settings.carrierKey, QDateTime::currentDateTime(), &error)) {
            err() << "Cannot fill the demo shop: " << error << Qt::endl;
            return 1;
        }
        bool countOk = true;
        // Read only together with --demo; without --demo-shipments the count is 0 and no shipments
        // are generated.
        const int shipments = parser.isSet(shipmentsOption) ? parser.value(shipmentsOption).toInt(&countOk) : 0;
        if (!countOk || shipments < 0) {
            err() << "Invalid option value; see --help" << Qt::endl;
            return 2;
        }
        if (shipments > 0 && !fillDemoShipments(connection, shipments, QDateTime::currentDateTime(), &error)) {
            err() << "Cannot add the demo shipments: " << error << Qt::endl;
            return 1;
        }
    }

    // Signals only write a byte; the event loop then quits between two requests.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        err() << "Cannot set up signal handling" << Qt::endl;
        return 1;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets most system calls that a signal interrupts carry on instead of failing with
    // EINTR. The socket pair must exist before the handlers are installed, as they write to it at
    // once.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A signal that arrives before app.exec() is not lost: its byte waits in the socket, and the
    // notifier fires once the event loop runs.
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });

    int status = 0;
    {
        // Lives in its own block so that it is destroyed before the database connection is closed
        // and removed below.
        ShopServer server(settings, connection);
        // Returns the port really bound, or 0 on failure. With --port 0 it differs from the
        // requested one, so the addresses built below use it.
        const quint16 bound = server.listen(address, quint16(port));
        if (bound == 0) {
            err() << "Cannot listen on " << address.toString() << ':' << port << Qt::endl;
            return 1;
        }
        // An IPv6 address needs brackets before a port can follow it: ::1 on 8750 becomes
        // [::1]:8750.
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol ? u'[' + address.toString() + u']'
                                                                                  : address.toString();
        if (parser.isSet(installerOption))
            server.setDownloadUrl(parser.value(installerOption));
        else
            server.setDownloadUrl(u"http://"_s + host + u':' + QString::number(bound) + u"/download/brisko-setup.exe"_s);
        // Printed only once the port is bound, so whoever started the server with --port 0 can
        // read the chosen port here.
        QTextStream(stdout) << "Brisko shop server listening on http://" << host << ':' << bound << "/ with database "
                            << shownDatabase << Qt::endl;
        status = app.exec();
    }
    // The QSqlDatabase handle is a temporary that is gone by the end of this statement. Keeping it
    // in a variable would make removeDatabase() warn that the connection is still in use.
    QSqlDatabase::database(connection).close();
    QSqlDatabase::removeDatabase(connection);
    QTextStream(stdout) << "Brisko shop server stopped" << Qt::endl;
    return status;
}
