#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// A report as a table for export: a title, the columns, and the rows. A cell of a day column
// holds a QDate, of a money or count column a number, of a text column a text.
struct ReportTable
{
    enum class Kind { Text, Day, Money, Count };
    struct Column
    {
        QString name;
        Kind kind = Kind::Text;
        int width = 14; // in characters, as a spreadsheet counts them
    };

    QString title;
    QList<Column> columns;
    QList<QVariantList> rows;
};
