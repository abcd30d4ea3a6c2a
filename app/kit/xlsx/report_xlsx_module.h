#pragma once

#include "kit/report_table.h"

#include <QString>

#include <atomic>

// The XLSX writer (libxlsxwriter) as a module of its own, report_xlsx, which the export loads the
// first time a report goes to XLSX: libxlsxwriter, and the minizip and OpenSSL crypto libraries
// it links, are then loaded only by a run that exports one, never at start-up.
#define BRISKO_REPORT_XLSX_ENTRY "brisko_report_xlsx"

namespace ReportXlsx {

// Writes `table` to the XLSX file `path`: empty when written, otherwise what went wrong. The
// workbook is written beside `path` and takes its place only when complete, so that neither a
// failure nor a cancel (`cancel` turned true, checked at every row) leaves half a file or spoils
// one that was there.
using Write = QString (*)(const ReportTable &table, const QString &path, const std::atomic_bool *cancel);

} // namespace ReportXlsx
