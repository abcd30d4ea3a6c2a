/*
 * Turns a report table into an XLSX workbook through libxlsxwriter and hands back an error text,
 * empty on success. The exported C function only forwards to the writer, which sets up the
 * formats, writes the headings, then the rows by column kind, and closes the workbook. Only after
 * the close does the partial file take the final name. Cancelling ends the row loop early but
 * still passes through the close.
 */
#include "report_xlsx_module.h"

#include "kit/report_export.h"

#include <QDate>
#include <QFile>

#include <xlsxwriter.h>

namespace {

using Kind = ReportTable::Kind;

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
    // Row 0 holds the headings, so the first data row is 1.
    lxw_row_t r = 1;
    bool cancelled = false;
    for (const QVariantList &row : table.rows) {
        if (ReportExport::stopRequested(cancel)) {
            cancelled = true;
            break;
        }
        for (int c = 0; c < table.columns.size(); ++c) {
            // A row shorter than the columns yields an invalid value here, written as 0 in a
            // number column and as empty text elsewhere.
            const QVariant value = row.value(c);
            const lxw_col_t col = lxw_col_t(c);
            switch (table.columns.at(c).kind) {
            case Kind::Day: {
                const QDate date = value.toDate();
                if (date.isValid()) {
                    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0};
                    worksheet_write_datetime(sheet, r, col, &when, day);
                } else {
                    // A value that is no date keeps its own text.
                    worksheet_write_string(sheet, r, col, value.toString().toUtf8().constData(), nullptr);
                }
                break;
            }
            case Kind::Money:
            case Kind::Count:
                // The format changes only the display: 1234.5 shows as 1,235 while the cell keeps
                // 1234.5.
                worksheet_write_number(sheet, r, col, value.toDouble(), money);
                break;
            case Kind::Text:
                worksheet_write_string(sheet, r, col, value.toString().toUtf8().constData(), nullptr);
                break;
            }
        }
        ++r;
    }
    // Closing writes the file and frees the workbook with its sheet and formats, so a cancelled
    // run needs it too.
    const lxw_error result = workbook_close(book);
    // Asked again because a cancel may come after the last row or during the close; it takes
    // precedence over a write error.
    if (cancelled || ReportExport::stopRequested(cancel)) {
        QFile::remove(partial);
        return ReportExport::cancelledAnswer();
    }
    if (result != LXW_NO_ERROR) {
        QFile::remove(partial);
        return QString::fromUtf8(lxw_strerror(result));
    }
    // QFile::rename does not overwrite, so an existing file has to go first.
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

} // namespace

// C linkage keeps the name unmangled, so it can be looked up as BRISKO_REPORT_XLSX_ENTRY; the
// signature must stay equal to ReportXlsx::Write.
extern "C" Q_DECL_EXPORT QString brisko_report_xlsx(const ReportTable &table, const QString &path, const std::atomic_bool *cancel)
{
    return writeXlsx(table, path, cancel);
}
