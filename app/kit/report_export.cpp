/*
 * Turns a report table into a CSV, XLSX or PDF file, picked by the format, and answers an empty
 * text on success or the reason for failure. CSV and PDF are built here on a QSaveFile, so the
 * target path changes only when commit succeeds; XLSX goes through a function resolved from a
 * separate module. The CSV and PDF paths share one conversion of cells to text, which differs only
 * in how numbers are grouped. The writers look at the cancel flag as they work and give the common
 * cancelled answer when it stops them.
 */
#include "kit/report_export.h"

#include "core/module_loader.h"
#include "kit/amount_format.h"
#include "report_xlsx_module.h"

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QJsonValue>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringConverter>

#include <cmath>

namespace {

using Kind = ReportTable::Kind;

// A cell as the CSV and the PDF show it: days as yyyy-MM-dd, amounts as whole kip.
QString cellText(const ReportTable::Column &column, const QVariant &value, bool grouped)
{
    switch (column.kind) {
    case Kind::Day:
        return value.toDate().isValid() ? value.toDate().toString(QStringLiteral("yyyy-MM-dd")) : value.toString();
    case Kind::Money:
    case Kind::Count: {
        // The PDF asks for grouped digits. The CSV takes plain ones, so that 12500.5 becomes
        // 12501: llround rounds halves away from zero.
        if (grouped)
            return AmountFormat::grouped(QJsonValue(value.toDouble())); // the reports' "#,##0"
        return QString::number(qint64(std::llround(value.toDouble())));
    }
    case Kind::Text:
        break;
    }
    return value.toString();
}

// Characters of column width above which a PDF page is turned to landscape.
constexpr double wideTable = 120;

// Quotes a field only when it holds a comma, a quote or a line break, which would otherwise split
// it or end the row. Inner quotes are doubled: a"b becomes "a""b".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString writeCsv(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QString text = QString(QChar(0xFEFF));
    QStringList header;
    for (const ReportTable::Column &column : table.columns)
        header << csvField(column.name);
    text += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const QVariantList &row : table.rows) {
        if (ReportExport::stopRequested(cancel)) {
            file.cancelWriting();
            return ReportExport::cancelledAnswer();
        }
        QStringList cells;
        // Cells are taken by column, so every row has as many fields as the header. In a row that
        // is too short, value(c) gives an empty variant instead of reading past the end.
        for (int c = 0; c < table.columns.size(); ++c)
            cells << csvField(cellText(table.columns.at(c), row.value(c), false));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // The result of write needs no check here: QSaveFile remembers a write error and commit then
    // fails.
    file.write(text.toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

// The XLSX writer is a module of its own (report_xlsx), loaded with the first export to XLSX:
// libxlsxwriter, and the zip and crypto libraries it links, stay off the program's start.
QString writeXlsx(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    // Resolved once per run, on the first call. A failed load is kept too, so later exports get
    // the same message without another try.
    static const auto s_write = reinterpret_cast<ReportXlsx::Write>(
        ModuleLoader::resolve(QStringLiteral("report_xlsx"), BRISKO_REPORT_XLSX_ENTRY, QStringLiteral("The XLSX writer")));
    if (!s_write)
        return QStringLiteral("the XLSX writer cannot be loaded");
    const QString why = s_write(table, path, cancel);
    // The cancelled answer replaces an error only when the flag is set. An empty answer stays a
    // success even if the flag turned true after the module finished.
    return why.isEmpty() || !ReportExport::stopRequested(cancel) ? why : ReportExport::cancelledAnswer();
}

QString writePdf(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        // The writer and painter live in this inner block because their destructors finish the PDF
        // into the file. That must happen before commit below puts the file in place.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        double totalWidth = 0;
        for (const ReportTable::Column &column : table.columns)
            totalWidth += column.width;
        // A wide table (the shipment list's eleven columns) is laid across the page, so that its
        // days and figures keep their room.
        if (totalWidth > wideTable)
            pdf.setPageOrientation(QPageLayout::Landscape);
        // Set before the page is measured, since width and height are counted in dots of this
        // resolution. At 144 dots per inch, the 16 pixel font comes to 8 points.
        pdf.setResolution(144);
        pdf.setTitle(table.title);
        pdf.setCreator(QStringLiteral("Brisko"));
        QPainter painter(&pdf);
        QFont font(QStringLiteral("Noto Sans Lao"));
        font.setPixelSize(16);
        QFont boldFont = font;
        boldFont.setBold(true);
        QFont titleFont = boldFont;
        titleFont.setPixelSize(22);
        const QRectF page(0, 0, pdf.width(), pdf.height());
        const double margin = 40;
        const double rowHeight = QFontMetricsF(font).height() * 1.5;
        // One row's height is kept free below the body for the page number.
        const QRectF body = page.adjusted(margin, margin, -margin, -margin - rowHeight);
        // How many rows a page holds under its title and header.
        const int perPage = std::max(1, int((body.height() - rowHeight * 3) / rowHeight));
        // Rounds up, and an empty table still gets one page with its title and header. With 40
        // rows to a page, 81 rows give (81 + 39) / 40 = 3 pages.
        const int pages = std::max(1, int((table.rows.size() + perPage - 1) / perPage));
        for (int p = 0; p < pages; ++p) {
            // The flag is looked at once per page. Leaving the loop only ends the drawing; the
            // check after the block discards the file.
            if (ReportExport::stopRequested(cancel))
                break;
            if (p > 0)
                pdf.newPage();
            double y = body.top();
            painter.setFont(titleFont);
            painter.drawText(QRectF(body.left(), y, body.width(), rowHeight * 1.5), Qt::AlignLeft | Qt::AlignVCenter, table.title);
            y += rowHeight * 2;
            // Draws at the current y and moves it down one row, so the calls must come in the
            // order of the page: header first, then the rows.
            auto drawRow = [&](const QStringList &cells, const QFont &rowFont) {
                painter.setFont(rowFont);
                double x = body.left();
                for (int c = 0; c < table.columns.size(); ++c) {
                    // Each column gets its share of the body: widths 14 and 26 make 35% and 65% of
                    // it.
                    const double width = body.width() * table.columns.at(c).width / totalWidth;
                    const Qt::Alignment align = table.columns.at(c).kind == Kind::Money || table.columns.at(c).kind == Kind::Count ? Qt::AlignRight : Qt::AlignLeft;
                    // What does not fit its column ends in "…" rather than running into the next.
                    const QString text = painter.fontMetrics().elidedText(cells.value(c), Qt::ElideRight, int(width - 8));
                    painter.drawText(QRectF(x + 4, y, width - 8, rowHeight), align | Qt::AlignVCenter, text);
                    x += width;
                }
                y += rowHeight;
                painter.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            };
            QStringList header;
            for (const ReportTable::Column &column : table.columns)
                header << column.name;
            drawRow(header, boldFont);
            // With 40 rows to a page, the second page (p = 1) draws rows 40 to 79, or fewer when
            // the table ends sooner.
            for (int r = p * perPage; r < std::min(int(table.rows.size()), (p + 1) * perPage); ++r) {
                QStringList cells;
                for (int c = 0; c < table.columns.size(); ++c)
                    cells << cellText(table.columns.at(c), table.rows.at(r).value(c), true);
                drawRow(cells, font);
            }
            painter.setFont(font);
            painter.drawText(QRectF(body.left(), body.bottom(), body.width(), rowHeight), Qt::AlignCenter,
                             QStringLiteral("ໜ້າ %1 / %2").arg(p + 1).arg(pages));
        }
    }
    // Also catches a cancel that came after the last page was drawn. An earlier file at the path
    // stays untouched.
    if (ReportExport::stopRequested(cancel)) {
        file.cancelWriting();
        return ReportExport::cancelledAnswer();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace

QString ReportExport::extension(Format format)
{
    switch (format) {
    case Format::Csv:
        return QStringLiteral("csv");
    case Format::Xlsx:
        return QStringLiteral("xlsx");
    case Format::Pdf:
        return QStringLiteral("pdf");
    }
    return {};
}

QString ReportExport::write(const ReportTable &table, Format format, const QString &path, const std::atomic_bool *cancel)
{
    switch (format) {
    case Format::Csv:
        return writeCsv(table, path, cancel);
    case Format::Xlsx:
        return writeXlsx(table, path, cancel);
    case Format::Pdf:
        return writePdf(table, path, cancel);
    }
    // Reached only by a value outside the enum; no file is touched then.
    return QStringLiteral("unknown format");
}
