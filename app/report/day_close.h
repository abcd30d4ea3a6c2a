#pragma once

#include <QDate>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QString>

// The day's close as the receipt printer prints it: the day's sales (count, totals, cost,
// profit), the money by how it came, the cancelled sales and the expenses of the day, drawn as
// a black-on-white picture as wide as the paper.
namespace DayClose {

struct Line
{
    QString label;
    QString value;
    bool bold = false;
};

// The lines, from the server's figures: the day's sales summary ("count_item", "total_all",
// "total_capital", "total_profit"), the day's income ("totals" of the income report) and the
// day's expenses ("total" of the expense summary). What cannot be read shows as "-".
QList<Line> lines(const QDate &day, const QJsonObject &sales, const QJsonObject &income, const QJsonObject &expenses);
// The lines drawn `paperDots` wide, the shop's name at the top.
QImage picture(const QString &shopName, const QList<Line> &lines, int paperDots);

} // namespace DayClose
