#pragma once

#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Exported files read back as an accountant's programs would: the CSV's lines after its byte-
// order mark, the XLSX through openpyxl, the PDF's text through poppler's pdftotext.
namespace ExportReaders {

// Empty when the file is missing or does not start with the UTF-8 mark.
QStringList csvLines(const QString &path);
// {"rows": the first sheet's cells (dates as "date:yyyy-MM-dd"), "width": column B's width,
//  "bold": whether A1 is bold, "format": C2's number format}; empty when it cannot be read.
QJsonObject readXlsx(const QString &path);
QString pdfText(const QString &path);
// The first page's width and height in points, as poppler's pdfinfo reads them.
QSizeF pdfPageSize(const QString &path);

} // namespace ExportReaders
