#pragma once

#include "report/report_table.h"

#include <QString>

// A report table written to a file for the accountant: CSV (UTF-8 with a byte-order mark, so
// that spreadsheet programs show Lao), XLSX (numbers as number cells, days as date cells, a
// bold header row, column widths) or PDF (Lao shaped with the program's font, page numbers).
// Each answers an empty text, or why the file could not be written (nothing is left behind).
namespace ReportExport {

enum class Format { Csv, Xlsx, Pdf };

QString write(const ReportTable &table, Format format, const QString &path);
// The file's extension, without the dot.
QString extension(Format format);

} // namespace ReportExport
