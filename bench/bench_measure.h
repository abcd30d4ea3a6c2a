#pragma once

// What the benchmarks measure alike: the resident memory, and the frame times of a scroll.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
#include <algorithm>
#include <cstdio>

namespace BenchMeasure {

// A memory figure of this process's status ("VmRSS:", "VmHWM:") in MiB (0 where /proc is not there).
inline double statusMiB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The machine's load average (/proc/loadavg), printed beside figures taken on a shared machine.
inline QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().trimmed();
}

// The process's resident memory in MiB, now and at its peak.
inline double residentMiB()
{
    return statusMiB("VmRSS:");
}
inline double peakResidentMiB()
{
    return statusMiB("VmHWM:");
}

// The frame times of one scroll pass, and its frames over 16 ms.
struct Pass
{
    QList<double> frames;
    QList<QPair<int, double>> slow;
    void add(double ms)
    {
        frames.append(ms);
        if (ms > 16.0)
            slow.append(qMakePair(int(frames.size()) - 1, ms));
    }
    void report(const char *name, bool listSlow = true) const
    {
        QList<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&sorted](double q) { return sorted.isEmpty() ? 0.0 : sorted.at(std::min<qsizetype>(sorted.size() - 1, qsizetype(q * sorted.size()))); };
        std::printf("%-6s frames %5lld  median %6.2f ms  p99 %6.2f ms  max %6.2f ms  over 16 ms: %lld\n", name, (long long)sorted.size(), at(0.5), at(0.99),
                    sorted.isEmpty() ? 0.0 : sorted.last(), (long long)slow.size());
        if (listSlow)
            for (const auto &frame : slow)
                std::printf("       slow frame %d: %.2f ms\n", frame.first, frame.second);
    }
};

} // namespace BenchMeasure
