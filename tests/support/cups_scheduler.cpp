/*
 * Runs a private cupsd out of a temporary folder, so that printing can be tested through real CUPS
 * without a printer. Queues are named with addQueue() before start(), which writes the
 * configuration, launches the process and waits until it answers on a Unix socket in that folder.
 * Each queue prints into a file that output() reads back. The other queries and the queue commands
 * talk IPP to the running scheduler, over a new connection for each call.
 */
#include "cups_scheduler.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>
#include <grp.h>
#include <pwd.h>
#include <csignal>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace {

// A printer description whose only filter, gziptoany, copies the job as it is (it would
// only undo a gzip compression, which ESC/POS jobs never start with).
const char *const passThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "PASSTHRU.PPD"
*Manufacturer: "Test"
*Product: "(Pass-through)"
*ModelName: "Pass-through"
*ShortNickName: "Pass-through"
*NickName: "Pass-through"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter: "application/vnd.cups-raw 0 gziptoany"
*OpenUI *PageSize: PickOne
*DefaultPageSize: Roll
*PageSize Roll: ""
*CloseUI: *PageSize
*DefaultImageableArea: Roll
*ImageableArea Roll: "0 0 226 1000"
*DefaultPaperDimension: Roll
*PaperDimension Roll: "226 1000"
)ppd";

// A short write counts as a failure, because write() returns the number of bytes taken, or -1. An
// existing file is replaced whole.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Owns one connection for the length of a scope. The pointer is null when connecting fails or
// takes longer than 5000 ms, so users check it first. It must not be copied, as both copies would
// close the same connection.
struct Http
{
    http_t *http = nullptr;
    // CUPS takes a host name that starts with a slash as the path of a Unix socket, which is why
    // the port is 0.
    explicit Http(const QString &socket)
        : http(httpConnect2(socket.toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr))
    {
    }
    ~Http()
    {
        if (http)
            httpClose(http);
    }
};

QByteArray printerUri(const QString &name)
{
    return "ipp://localhost/printers/" + name.toUtf8();
}

} // namespace

// Temporary folders are normally open to their owner alone. Mode 0755 lets other users enter and
// read, but not write.
CupsScheduler::CupsScheduler()
{
    // The filters run as another user when the scheduler runs as root: they must reach the
    // spool inside this folder.
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
}

// Asks the scheduler to stop and gives it 10 s to shut down in order before killing it. The wait
// matters because the process works inside a folder that belongs to this object.
CupsScheduler::~CupsScheduler()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

// Only notes the name. start() turns the list into configuration, so a name added later does not
// reach a scheduler that is already running.
void CupsScheduler::addQueue(const QString &name)
{
    m_queues << name;
}

QString CupsScheduler::server() const
{
    return m_dir.filePath(QStringLiteral("cups.sock"));
}

QString CupsScheduler::outputPath(const QString &name) const
{
    return m_dir.filePath(QStringLiteral("out/") + name + QStringLiteral(".bin"));
}

// Gives an empty array both when nothing was printed and when the file cannot be opened. Wait for
// idle() before reading, or a job may still be on its way.
QByteArray CupsScheduler::output(const QString &name) const
{
    QFile file(outputPath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns true only once the scheduler has answered a request. Each way of failing sets m_error
// before returning false.
bool CupsScheduler::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder for the scheduler");
        return false;
    }
    // With folders given, findExecutable() looks only in them and not in PATH, which often lacks
    // the sbin folders for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/local/sbin")});
    if (cupsd.isEmpty()) {
        m_error = QStringLiteral("cupsd is not installed (Debian package cups-daemon; run scripts/install-deps.sh)");
        return false;
    }
    // The queue description names this filter. Without the check the scheduler could start and the
    // jobs would fail later, with a less clear reason.
    if (!QFile::exists(QStringLiteral("/usr/lib/cups/filter/gziptoany"))) {
        m_error = QStringLiteral("the CUPS filter gziptoany is missing (Debian package cups; run scripts/install-deps.sh)");
        return false;
    }
    const QDir dir(m_dir.path());
    for (const char *sub : {"spool", "cache", "state", "log", "tmp", "ppd", "ssl", "out"})
        dir.mkpath(QString::fromLatin1(sub));

    const bool root = ::geteuid() == 0;
    // Each working folder is moved into the temporary one, which keeps this scheduler apart from
    // the system's and lets it run without root. FileDevice has to be on, because CUPS otherwise
    // refuses queues that print to a file.
    QByteArray files = "ServerRoot " + QFile::encodeName(dir.path()) + "\n"
        + "RequestRoot " + QFile::encodeName(dir.filePath(QStringLiteral("spool"))) + "\n"
        + "CacheDir " + QFile::encodeName(dir.filePath(QStringLiteral("cache"))) + "\n"
        + "StateDir " + QFile::encodeName(dir.filePath(QStringLiteral("state"))) + "\n"
        + "TempDir " + QFile::encodeName(dir.filePath(QStringLiteral("tmp"))) + "\n"
        + "ServerKeychain " + QFile::encodeName(dir.filePath(QStringLiteral("ssl"))) + "\n"
        + "ErrorLog " + QFile::encodeName(dir.filePath(QStringLiteral("log/error_log"))) + "\n"
        + "AccessLog " + QFile::encodeName(dir.filePath(QStringLiteral("log/access_log"))) + "\n"
        + "PageLog " + QFile::encodeName(dir.filePath(QStringLiteral("log/page_log"))) + "\n"
        + "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nFileDevice Yes\n";
    // As root the scheduler hands its filters to the user lp. Otherwise the test's own primary
    // group becomes the system group; if it has no entry, the line is left out.
    if (root) {
        files += "User lp\nGroup lp\nSystemGroup root\n";
    } else if (const group *primary = ::getgrgid(::getgid())) {
        files += QByteArray("SystemGroup ") + primary->gr_name + "\n";
    }
    // The socket is the only place listened on. No authentication is asked for, also under /admin,
    // since adminRequest() has no password to give.
    const QByteArray config = "Listen " + QFile::encodeName(server()) + "\n"
        + "LogLevel debug\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
          "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
          "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
          "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n";
    QByteArray printers;
    for (const QString &name : std::as_const(m_queues)) {
        // A queue named "bill" prints to out/bill.bin, the path output() reads. It starts idle and
        // accepting, so no further command is needed before the first job. The description must
        // carry the queue's name, as CUPS finds it that way.
        printers += "<Printer " + name.toUtf8() + ">\nInfo " + name.toUtf8() + "\nDeviceURI file://" + QFile::encodeName(outputPath(name))
            + "\nState Idle\nAccepting Yes\nShared No\n</Printer>\n";
        if (!writeFile(dir.filePath(QStringLiteral("ppd/") + name + QStringLiteral(".ppd")), passThroughPpd)) {
            m_error = QStringLiteral("could not write the queue's description");
            return false;
        }
    }
    if (!writeFile(dir.filePath(QStringLiteral("cups-files.conf")), files) || !writeFile(dir.filePath(QStringLiteral("cupsd.conf")), config)
        || !writeFile(dir.filePath(QStringLiteral("printers.conf")), printers)) {
        m_error = QStringLiteral("could not write the scheduler's configuration");
        return false;
    }

    // Joins the error stream to the output, so that one readAll() gets both for the failure
    // message.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
    // The scheduler goes with the test, also when the test crashes.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    // With -f the scheduler stays in the foreground. Otherwise it would detach, and state() and
    // terminate() would act on a process that had already ended.
    m_process.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")), QStringLiteral("-s"),
                            dir.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd could not be started: ") + m_process.errorString();
        return false;
    }
    // Ready once it answers on its socket.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (m_process.state() == QProcess::NotRunning)
            break;
        // Checking for the socket file first avoids connection attempts that cannot succeed yet.
        // The file alone is not enough, so a real request follows.
        if (QFile::exists(server())) {
            Http http(server());
            if (http.http) {
                // Any response counts, even one with an error status: it shows that requests are
                // being handled.
                ipp_t *response = cupsDoRequest(http.http, ippNewRequest(IPP_OP_CUPS_GET_PRINTERS), "/");
                const bool answered = response != nullptr;
                ippDelete(response);
                if (answered)
                    return true;
            }
        }
        // Serves as the pause between attempts, and ends early if the process exits.
        m_process.waitForFinished(100);
    }
    QFile log(dir.filePath(QStringLiteral("log/error_log")));
    // Keeps the last 2000 bytes, where the reason for a failed start is most likely to be.
    const QByteArray logText = log.open(QIODevice::ReadOnly) ? log.readAll().right(2000) : QByteArray();
    m_error = QStringLiteral("cupsd did not start answering on its socket (%1): %2 %3")
                  .arg(m_process.state() == QProcess::NotRunning ? QStringLiteral("it exited with %1").arg(m_process.exitCode()) : QStringLiteral("no answer in 20 s"),
                       QString::fromLocal8Bit(m_process.readAll()), QString::fromLocal8Bit(logText));
    return false;
}

// Counts waiting and finished jobs together: three printed and one waiting give 4. Returns -1 when
// the connection fails, but 0 when the request itself gets no response.
int CupsScheduler::jobCount(const QString &name) const
{
    Http http(server());
    if (!http.http)
        return -1;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    // cupsDoRequest() frees the request, so only the response is deleted here. Asking for job-id
    // alone gives one attribute to count per job.
    ipp_t *response = cupsDoRequest(http.http, request, "/");
    int count = 0;
    for (ipp_attribute_t *a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER); a; a = ippFindNextAttribute(response, "job-id", IPP_TAG_INTEGER))
        ++count;
    ippDelete(response);
    return count;
}

// True only if the scheduler answered with success and listed no unfinished job. A lost connection
// or an unknown queue therefore gives false, and a caller polling this needs a time limit.
bool CupsScheduler::idle(const QString &name) const
{
    Http http(server());
    if (!http.http)
        return false;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-id");
    ipp_t *response = cupsDoRequest(http.http, request, "/");
    // IPP_STATUS_OK_CONFLICTING is the highest of the success codes, so anything above it is an
    // error.
    const bool answered = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    const bool none = !ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    ippDelete(response);
    return answered && none;
}

// Sends one queue command and reports whether it was accepted. The operation must be one that
// needs nothing more than the queue and the user's name.
bool CupsScheduler::adminRequest(int operation, const QString &name)
{
    Http http(server());
    if (!http.http)
        return false;
    ipp_t *request = ippNewRequest(ipp_op_t(operation));
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(http.http, request, "/admin/");
    const bool ok = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
    ippDelete(response);
    return ok;
}

// Acts on the running scheduler only; the name stays in m_queues.
bool CupsScheduler::removeQueue(const QString &name)
{
    return adminRequest(IPP_OP_CUPS_DELETE_PRINTER, name);
}

// New jobs are turned away from now on, while the queue itself stays in place.
bool CupsScheduler::rejectJobs(const QString &name)
{
    return adminRequest(IPP_OP_CUPS_REJECT_JOBS, name);
}

// A paused queue still accepts jobs but does not print them, so jobCount() goes up while idle()
// stays false.
bool CupsScheduler::pause(const QString &name)
{
    return adminRequest(IPP_OP_PAUSE_PRINTER, name);
}
