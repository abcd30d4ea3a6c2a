#pragma once

#include "report/report_export.h"

#include <QCoroTask>

class AppContext;

// Exporting a report as the user sees it: the file chooser with a suggested name
// ("<name>.<extension>"), the file written, then a notice that offers to open its folder, or
// the reason it could not be written.
namespace ExportFlow {

QCoro::Task<bool> run(AppContext &context, ReportTable table, ReportExport::Format format, QString suggestedName);

} // namespace ExportFlow
