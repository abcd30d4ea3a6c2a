// Start-up benchmark: time from starting the process to its first drawn frame, and resident
// memory at that moment, for the program (showing the sign-in screen) and for the floor (a bare
// Qt Quick window with one Lao label), run alternately in one run. Both print their stages on the
// way (core/startup_stages.h): the benchmark shows each stage's median time from the start of the
// process, the time it took since the stage before, and the resident memory then, so that where
// the program's start-up goes stays visible. A third process, the same bare window under the
// engine's kind of application (startup_floor_engine: a QApplication with shared drawing
// contexts, which Qt Charts and Qt WebEngine need), shows what that choice costs by itself. The
// machine's load average is printed before and after: the ratios hold under load, the absolute
// times do not.
//
// Given the bin folder of another build (say, the main branch's), its program runs in every round
// too, between this one's and the floor, and the two programs are compared. Last, one more run of
// each program with the dynamic loader's log (LD_DEBUG=files) names the libraries of the charts
// (Qt Charts, Qt Quick Shapes) loaded on the way to the first frame: those belong to the report
// screens that chart, and the sign-in screen needs none of them.
//   startup_bench BIN_DIR [ROUNDS] [OTHER_BIN_DIR]
#include "bench_measure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

struct Stage
{
    QByteArray name;
    double ms = 0;  // from the start of the process
    long rssKb = -1;
};

struct Sample
{
    double ms = -1;
    long rssKb = -1;
    std::vector<Stage> stages;
};

long long monotonicNs()
{
    // The clock the stages are marked on (std::chrono::steady_clock is the system's monotonic
    // clock, the same in every process).
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Sample measure(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const long long start = monotonicNs();
    process.start(program, args);
    Sample sample;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(100);
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("stage ")) {
                // "stage <name words> <ns> <rss-kb>"
                const QList<QByteArray> words = line.split(' ');
                if (words.size() >= 4) {
                    Stage stage;
                    stage.name = words.mid(1, words.size() - 3).join(' ');
                    stage.ms = double(words.at(words.size() - 2).toLongLong() - start) / 1e6;
                    stage.rssKb = words.last().toLong();
                    sample.stages.push_back(stage);
                }
            } else if (line.startsWith("first-frame")) {
                sample.ms = double(monotonicNs() - start) / 1e6;
                sample.rssKb = line.mid(line.indexOf("rss-kb=") + 7).toLong();
            }
        }
        if (sample.ms >= 0 || double(monotonicNs() - start) > 60e9)
            break;
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return sample;
}

// The chart libraries the dynamic loader loads before the program reports its first frame.
QStringList chartLibraries(const QString &program, QProcessEnvironment env)
{
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("--report-first-frame")});
    QStringList found;
    QByteArray log;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(100);
        log += process.readAll();
        if (log.contains("first-frame"))
            break;
    }
    log.truncate(log.indexOf("first-frame") < 0 ? log.size() : log.indexOf("first-frame"));
    // "file=<name> [0];  needed by ..." or "... dynamically loaded by ...": one line a library loaded.
    for (const QByteArray &line : log.split('\n')) {
        const qsizetype at = line.indexOf("file=");
        if (at < 0)
            continue;
        const QString name = QString::fromUtf8(line.mid(at + 5).split(' ').value(0));
        for (const char *library : {"libQt6Charts", "libQt6QuickShapes"})
            if (name.contains(QLatin1String(library)) && !found.contains(name))
                found << name;
    }
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
    }
    return found;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each stage's medians over the rounds, in the order the stages came.
class StageTable
{
public:
    void add(const std::vector<Stage> &stages)
    {
        for (const Stage &stage : stages) {
            if (!m_ms.contains(stage.name))
                m_order.push_back(stage.name);
            m_ms[stage.name].push_back(stage.ms);
            m_kb[stage.name].push_back(double(stage.rssKb));
        }
    }
    void print(const char *title) const
    {
        std::printf("%s stages (median ms from the start of the process, ms since the stage before, resident MiB):\n", title);
        double previous = 0;
        for (const QByteArray &name : m_order) {
            const double at = median(m_ms.value(name));
            std::printf("  %-28s %8.1f  %+8.1f  %6.1f\n", name.constData(), at, at - previous, median(m_kb.value(name)) / 1024.0);
            previous = at;
        }
    }

private:
    std::vector<QByteArray> m_order;
    QMap<QByteArray, std::vector<double>> m_ms;
    QMap<QByteArray, std::vector<double>> m_kb;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: startup_bench BIN_DIR [ROUNDS] [OTHER_BIN_DIR]\n");
        return 2;
    }
    const QDir bin(args.at(1));
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 7;
    const QString other = args.size() > 3 ? QDir(args.at(3)).filePath(QStringLiteral("velmora")) : QString();
    QTemporaryDir home; // no stored user: the program opens on the sign-in screen
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("BRISKO_STARTUP_STAGES"), QStringLiteral("1"));
    std::printf("load average before: %s\n", BenchMeasure::loadAverage().constData());

    const QString engineFloor = bin.filePath(QStringLiteral("startup_floor_engine"));
    const bool withEngineFloor = QFile::exists(engineFloor);
    std::vector<double> appMs, floorMs, appKb, floorKb, engineMs, engineKb, otherMs, otherKb;
    StageTable appStages, floorStages, engineStages, otherStages;
    // One warm-up of each, so all start with the same files in the page cache.
    measure(bin.filePath(QStringLiteral("velmora")), {QStringLiteral("--report-first-frame")}, env);
    measure(bin.filePath(QStringLiteral("startup_floor")), {}, env);
    if (withEngineFloor)
        measure(engineFloor, {}, env);
    if (!other.isEmpty())
        measure(other, {QStringLiteral("--report-first-frame")}, env);
    for (int i = 0; i < rounds; ++i) {
        const Sample app = measure(bin.filePath(QStringLiteral("velmora")), {QStringLiteral("--report-first-frame")}, env);
        if (!other.isEmpty()) {
            const Sample second = measure(other, {QStringLiteral("--report-first-frame")}, env);
            if (second.ms < 0) {
                std::fprintf(stderr, "the other program did not report its first frame\n");
                return 1;
            }
            otherMs.push_back(second.ms);
            otherKb.push_back(double(second.rssKb));
            otherStages.add(second.stages);
        }
        const Sample floor = measure(bin.filePath(QStringLiteral("startup_floor")), {}, env);
        const Sample engine = withEngineFloor ? measure(engineFloor, {}, env) : Sample{};
        if (app.ms < 0 || floor.ms < 0 || (withEngineFloor && engine.ms < 0)) {
            std::fprintf(stderr, "a run did not report its first frame\n");
            return 1;
        }
        appMs.push_back(app.ms);
        floorMs.push_back(floor.ms);
        appKb.push_back(double(app.rssKb));
        floorKb.push_back(double(floor.rssKb));
        appStages.add(app.stages);
        floorStages.add(floor.stages);
        if (withEngineFloor) {
            engineMs.push_back(engine.ms);
            engineKb.push_back(double(engine.rssKb));
            engineStages.add(engine.stages);
        }
    }
    const double am = median(appMs), fm = median(floorMs), ak = median(appKb), fk = median(floorKb);
    appStages.print("program");
    if (!other.isEmpty())
        otherStages.print("other program");
    floorStages.print("floor");
    if (withEngineFloor)
        engineStages.print("floor under the engine's application (QApplication, shared drawing contexts)");
    std::printf("load average after: %s\n", BenchMeasure::loadAverage().constData());
    std::printf("rounds: %d (medians)\n", rounds);
    std::printf("first frame: program %.1f ms, floor %.1f ms, ratio %.2f\n", am, fm, am / fm);
    std::printf("resident memory: program %.0f KiB, floor %.0f KiB, ratio %.2f\n", ak, fk, ak / fk);
    if (!other.isEmpty()) {
        const double om = median(otherMs), ok = median(otherKb);
        std::printf("against the other program (%s): first frame %.1f ms, ratio %.3f; resident %.0f KiB, ratio %.3f\n", qPrintable(other), om, am / om, ok,
                    ak / ok);
    }
    QStringList programs{bin.filePath(QStringLiteral("velmora"))};
    if (!other.isEmpty())
        programs << other;
    for (const QString &program : programs) {
        const QStringList charts = chartLibraries(program, env);
        std::printf("chart libraries loaded before the first frame of %s: %s\n", qPrintable(program),
                    charts.isEmpty() ? "none" : qPrintable(charts.join(QStringLiteral(", "))));
    }
    if (withEngineFloor) {
        const double em = median(engineMs), ek = median(engineKb);
        std::printf("floor under the engine's application: first frame %.1f ms (÷ floor %.2f), resident memory %.0f KiB (÷ floor %.2f)\n",
                    em, em / fm, ek, ek / fk);
    }
    return 0;
}
