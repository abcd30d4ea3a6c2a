#pragma once

#include "kit/export_progress.h"
#include "kit/report_export.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QPointer>

#include <functional>
#include <optional>

class AppContext;

// Exporting a report as the user sees it: the file chooser with a suggested name
// ("<name>.<extension>"), the file written, then a notice that offers to open its folder, or
// the reason it could not be written.
namespace ExportFlow {

// A table already on the screen.
QCoro::Task<bool> run(AppContext &context, ReportTable table, ReportExport::Format format, QString suggestedName);

// A table read from the server once the file is chosen, under a progress dialog that can cancel
// (then no file is written). The collector tells `progress` how far it got, stops when
// `progress` is gone or cancelled, and answers nothing when it could not read everything.
using Collect = std::function<QCoro::Task<std::optional<ReportTable>>(QPointer<ExportProgress> progress)>;
QCoro::Task<bool> run(AppContext &context, Collect collect, ReportExport::Format format, QString suggestedName);

// One page of a list from the server: nothing when the request failed.
using PageFetch = std::function<QCoro::Task<std::optional<QJsonArray>>(int offset, int limit)>;
// Every page of a list, `pageSize` entries a request until a shorter page, each handed to
// `add` (which answers how many rows it made of it); false when a request failed or the export
// was cancelled.
QCoro::Task<bool> readPages(PageFetch fetch, int pageSize, QPointer<ExportProgress> progress, std::function<int(const QJsonArray &page)> add);

} // namespace ExportFlow
