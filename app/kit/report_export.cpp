#include "kit/report_export.h"

#include "kit/amount_format.h"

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

#include <xlsxwriter.h>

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
        if (grouped)
            return AmountFormat::grouped(QJsonValue(value.toDouble())); // the reports' "#,##0"
        return QString::number(qint64(std::llround(value.toDouble())));
    }
    case Kind::Text:
        break;
    }
    return value.toString();
}

const QString cancelledText = QStringLiteral("cancelled");

// Characters of column width above which a PDF page is turned to landscape.
constexpr double wideTable = 120;

bool stopped(const std::atomic_bool *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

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
        if (stopped(cancel)) {
            file.cancelWriting();
            return cancelledText;
        }
        QStringList cells;
        for (int c = 0; c < table.columns.size(); ++c)
            cells << csvField(cellText(table.columns.at(c), row.value(c), false));
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    file.write(text.toUtf8());
    if (!file.commit())
        return file.errorString();
    return {};
}

QString writeXlsx(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    // The workbook is written beside the chosen file and takes its place only when complete, so
    // that neither a failure nor a cancel leaves half a file or spoils one that was there.
    const QString partial = path + QStringLiteral(".part");
    const QByteArray name = QFile::encodeName(partial);
    lxw_workbook *book = workbook_new(name.constData());
    if (!book)
        return QStringLiteral("cannot create %1").arg(path);
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0");
    lxw_format *day = workbook_add_format(book);
    format_set_num_format(day, "yyyy-mm-dd");
    for (int c = 0; c < table.columns.size(); ++c) {
        const ReportTable::Column &column = table.columns.at(c);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), column.width, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(c), column.name.toUtf8().constData(), bold);
    }
    lxw_row_t r = 1;
    bool cancelled = false;
    for (const QVariantList &row : table.rows) {
        if (stopped(cancel)) {
            cancelled = true;
            break;
        }
        for (int c = 0; c < table.columns.size(); ++c) {
            const QVariant value = row.value(c);
            const lxw_col_t col = lxw_col_t(c);
            switch (table.columns.at(c).kind) {
            case Kind::Day: {
                const QDate date = value.toDate();
                if (date.isValid()) {
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
                    worksheet_write_datetime(sheet, r, col, &when, day);
                } else {
                    worksheet_write_string(sheet, r, col, value.toString().toUtf8().constData(), nullptr);
                }
                break;
            }
            case Kind::Money:
            case Kind::Count:
                worksheet_write_number(sheet, r, col, value.toDouble(), money);
                break;
            case Kind::Text:
                worksheet_write_string(sheet, r, col, value.toString().toUtf8().constData(), nullptr);
                break;
            }
        }
        ++r;
    }
    const lxw_error result = workbook_close(book);
    if (cancelled || stopped(cancel)) {
        QFile::remove(partial);
        return cancelledText;
    }
    if (result != LXW_NO_ERROR) {
        QFile::remove(partial);
        return QString::fromUtf8(lxw_strerror(result));
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        return QStringLiteral("cannot replace %1").arg(path);
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        return QStringLiteral("cannot write %1").arg(path);
    }
    return {};
}

QString writePdf(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        double totalWidth = 0;
        for (const ReportTable::Column &column : table.columns)
            totalWidth += column.width;
        // A wide table (the shipment list's eleven columns) is laid across the page, so that its
        // days and figures keep their room.
        if (totalWidth > wideTable)
            pdf.setPageOrientation(QPageLayout::Landscape);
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
        const QRectF body = page.adjusted(margin, margin, -margin, -margin - rowHeight);
        // How many rows a page holds under its title and header.
        const int perPage = std::max(1, int((body.height() - rowHeight * 3) / rowHeight));
        const int pages = std::max(1, int((table.rows.size() + perPage - 1) / perPage));
        for (int p = 0; p < pages; ++p) {
            if (stopped(cancel))
                break;
            if (p > 0)
                pdf.newPage();
            double y = body.top();
            painter.setFont(titleFont);
            painter.drawText(QRectF(body.left(), y, body.width(), rowHeight * 1.5), Qt::AlignLeft | Qt::AlignVCenter, table.title);
            y += rowHeight * 2;
            auto drawRow = [&](const QStringList &cells, const QFont &rowFont) {
                painter.setFont(rowFont);
                double x = body.left();
                for (int c = 0; c < table.columns.size(); ++c) {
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
    if (stopped(cancel)) {
        file.cancelWriting();
        return cancelledText;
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
    return QStringLiteral("unknown format");
}
