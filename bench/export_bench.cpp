// Exporting 700 days of sales (one row a sale, 15 sales a day): the time and memory of each
// format beside writing the same cells as plain text, in one run.
//
//   QT_QPA_PLATFORM=offscreen build/bin/export_bench [folder]
#include "bench_measure.h"

#include "kit/fonts.h"
#include "kit/report_export.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Fills the table by formula, with nothing random or read from the clock, so two runs with the
// same arguments export identical cells and their figures can be compared.
ReportTable sales(int days, int perDay)
{
    using Kind = ReportTable::Kind;
    ReportTable table;
    table.title = QStringLiteral("ການຂາຍ 700 ມື້");
    // The order here is a contract with the row built below: each row's six values must follow
    // these columns one for one.
    table.columns = {{QStringLiteral("ວັນທີ"), Kind::Day, 12},    {QStringLiteral("ເລກທີຂາຍ"), Kind::Text, 18},
                     {QStringLiteral("ສິນຄ້າ"), Kind::Text, 40},   {QStringLiteral("ລວມທັງໝົດ"), Kind::Money, 14},
                     {QStringLiteral("ສ່ວນຫຼຸດ"), Kind::Money, 12}, {QStringLiteral("ເງີນຕ້ອງຈ່າຍ"), Kind::Money, 14}};
    const QDate first(2025, 1, 1);
    for (int d = 0; d < days; ++d) {
        for (int s = 0; s < perDay; ++s) {
            // The factor runs from 1 to 40, so totals lie between 15,000 and 600,000. Day 1, sale
            // 2 gives (31 + 14) % 40 = 5, hence 90,000, with 9,000 as the fifth cell and 81,000 as
            // the last; its number is PM0001002.
            const double total = 15000.0 * (1 + (d * 31 + s * 7) % 40);
            table.rows.append(QVariantList{first.addDays(d), QStringLiteral("PM%1%2").arg(d, 4, 10, QLatin1Char('0')).arg(s, 3, 10, QLatin1Char('0')),
                                           QStringLiteral("ເສື້ອຢືດ ຂະໜາດ XL, ກາເຟ ດາວເຮືອງ"), total, total / 10, total - total / 10});
        }
    }
    return table;
}

// The same cells written out as text, without any format's work: what a format costs beyond it.
QString plain(const ReportTable &table, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The whole text is gathered in memory and written in one call, so the baseline is mostly the
    // cost of turning cells into strings.
    QByteArray out;
    for (const QVariantList &row : table.rows) {
        for (const QVariant &cell : row)
            out += cell.toString().toUtf8() + '\t';
        out += '\n';
    }
    file.write(out);
    // An empty string means the file was opened; the file is closed on return, so its size can be
    // read afterwards.
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    Fonts::load();
    // Removed with its contents when main returns; files in a folder named on the command line
    // stay.
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    // 700 days of 15 sales make 10,500 rows, built before the timer starts.
    const ReportTable table = sales(700, 15);
    std::printf("%lld rows, %.1f MiB resident before\n", qlonglong(table.rows.size()), BenchMeasure::residentMiB());

    QElapsedTimer timer;
    timer.start();
    plain(table, folder + QStringLiteral("/plain.txt"));
    const double base = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-6s %8.1f ms  %7.1f KiB\n", "text", base, QFileInfo(folder + QStringLiteral("/plain.txt")).size() / 1024.0);
    for (const auto format : {ReportExport::Format::Csv, ReportExport::Format::Xlsx, ReportExport::Format::Pdf}) {
        const QString path = folder + QStringLiteral("/sales.") + ReportExport::extension(format);
        // Restarted for each format, so the time covers only its own write.
        timer.restart();
        const QString error = ReportExport::write(table, format, path);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The floor of 0.001 ms keeps the ratio from dividing by zero. A failed format prints its
        // error at the end of its line and the loop goes on.
        std::printf("%-6s %8.1f ms  %7.1f KiB  %5.1fx text  peak %.1f MiB%s\n", qPrintable(ReportExport::extension(format)), ms, QFileInfo(path).size() / 1024.0,
                    ms / std::max(base, 0.001), BenchMeasure::peakResidentMiB(), error.isEmpty() ? "" : qPrintable(QStringLiteral("  ") + error));
    }
    return 0;
}
