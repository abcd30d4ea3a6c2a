/*
 * Reads exported files back into plain Qt values so that tests can compare them. The CSV is parsed
 * here, while XLSX and PDF go to a child process whose standard output is parsed. The functions
 * share no state, and each blocks its caller until the result is in.
 */
#include "export_readers.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QtDebug>

QStringList ExportReaders::csvLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return {};
    // Drops the mark's three bytes. Skipping empty parts removes the piece after the final line
    // break, and blank lines too.
    return QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QJsonObject ExportReaders::readXlsx(const QString &path)
{
    // JSON has no date type, so a cell value with strftime becomes text such as "date:2024-05-01".
    const QString script = QStringLiteral(
        "import json, sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "sheet = book.worksheets[0]\n"
        "rows = [[c.value.strftime('date:%Y-%m-%d') if hasattr(c.value, 'strftime') else c.value for c in row] for row in sheet.iter_rows()]\n"
        "print(json.dumps({'rows': rows, 'width': sheet.column_dimensions['B'].width, 'bold': sheet['A1'].font.b,\n"
        "                  'format': sheet['C2'].number_format}))\n");
    QProcess python;
    // Debian's own Python, where the python3-openpyxl package installs.
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    // The wait is also false when Python could not start or ran past 60 seconds.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString ExportReaders::pdfText(const QString &path)
{
    QProcess poppler;
    // The final "-" sends the text to standard output instead of a file.
    poppler.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!poppler.waitForFinished(60000))
        return {};
    return QString::fromUtf8(poppler.readAllStandardOutput());
}

QSizeF ExportReaders::pdfPageSize(const QString &path)
{
    QProcess poppler;
    poppler.start(QStringLiteral("pdfinfo"), {path});
    if (!poppler.waitForFinished(60000))
        return {};
    // "Page size:       841.89 x 595.28 pts (A4)"
    for (const QString &line : QString::fromUtf8(poppler.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("Page size:")))
            continue;
        // The sample line gives "841.89", "x", "595.28", so the height is word 2.
        const QStringList words = line.mid(10).simplified().split(QLatin1Char(' '));
        if (words.size() >= 3)
            return QSizeF(words.at(0).toDouble(), words.at(2).toDouble());
    }
    // A default QSizeF is invalid, with both sides -1.
    return {};
}
