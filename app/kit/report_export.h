#pragma once

#include "kit/report_table.h"

#include <QString>

#include <atomic>

// A report table written to a file for the accountant: CSV (UTF-8 with a byte-order mark, so
// that spreadsheet programs show Lao), XLSX (numbers as number cells, days as date cells, a
// bold header row, column widths) or PDF (Lao shaped with the program's font, page numbers).
// Each answers an empty text, or why the file could not be written (nothing is left behind).
// A writer may run on a thread of its own; once `cancel` turns true it stops at the next row,
// answers why, and leaves no file (a file that was already there stays as it was).
namespace ReportExport {

enum class Format { Csv, Xlsx, Pdf };

QString write(const ReportTable &table, Format format, const QString &path, const std::atomic_bool *cancel = nullptr);
// What a writer answers when it was cancelled.
inline QString cancelledAnswer() { return QStringLiteral("cancelled"); }
// Whether the owner asked the writer to stop (a writer without a flag never stops).
inline bool stopRequested(const std::atomic_bool *cancel) { return cancel && cancel->load(std::memory_order_relaxed); }
// The file's extension, without the dot.
QString extension(Format format);

} // namespace ReportExport
