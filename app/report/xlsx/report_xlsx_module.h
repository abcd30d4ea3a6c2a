#pragma once

#include "report/report_table.h"

#include <QString>

// The XLSX writer (libxlsxwriter) as a module of its own, report_xlsx, which the export loads the
// first time a report goes to XLSX: libxlsxwriter, and the minizip and OpenSSL crypto libraries
// it links, are then loaded only by a run that exports one, never at start-up.
#define BRISKO_REPORT_XLSX_ENTRY "brisko_report_xlsx"

namespace ReportXlsx {

// Writes `table` to the XLSX file `path`: empty when written, otherwise what went wrong (and no
// file is left).
using Write = QString (*)(const ReportTable &table, const QString &path);

} // namespace ReportXlsx
