// Start-up benchmark: time from starting the process to its first drawn frame, and resident
// memory at that moment, for the program (showing the sign-in screen) and for the floor (a bare
// Qt Quick window with one Lao label), run alternately in one run.
//   startup_bench BIN_DIR [ROUNDS]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

struct Sample
{
    double ms = -1;
    long rssKb = -1;
};

Sample measure(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    Sample sample;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(100);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("first-frame")) {
                sample.ms = double(timer.nsecsElapsed()) / 1e6;
                sample.rssKb = line.mid(line.indexOf("rss-kb=") + 7).toLong();
            }
        }
        if (sample.ms >= 0 || timer.elapsed() > 60000)
            break;
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: startup_bench BIN_DIR [ROUNDS]\n");
        return 2;
    }
    const QDir bin(args.at(1));
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 7;
    QTemporaryDir home; // no stored user: the program opens on the sign-in screen
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

    std::vector<double> appMs, floorMs, appKb, floorKb;
    // One warm-up of each, so both start with the same files in the page cache.
    measure(bin.filePath(QStringLiteral("velmora")), {QStringLiteral("--report-first-frame")}, env);
    measure(bin.filePath(QStringLiteral("startup_floor")), {}, env);
    for (int i = 0; i < rounds; ++i) {
        const Sample app = measure(bin.filePath(QStringLiteral("velmora")), {QStringLiteral("--report-first-frame")}, env);
        const Sample floor = measure(bin.filePath(QStringLiteral("startup_floor")), {}, env);
        if (app.ms < 0 || floor.ms < 0) {
            std::fprintf(stderr, "a run did not report its first frame\n");
            return 1;
        }
        appMs.push_back(app.ms);
        floorMs.push_back(floor.ms);
        appKb.push_back(double(app.rssKb));
        floorKb.push_back(double(floor.rssKb));
    }
    const double am = median(appMs), fm = median(floorMs), ak = median(appKb), fk = median(floorKb);
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("first frame: program %.1f ms, floor %.1f ms, ratio %.2f\n", am, fm, am / fm);
    std::printf("resident memory: program %.0f KiB, floor %.0f KiB, ratio %.2f\n", ak, fk, ak / fk);
    return 0;
}
