/*
 * Builds the day's closing slip in two steps: lines() turns the server's figures into label and
 * value texts, and picture() paints them onto an image as wide as the paper. The two share nothing
 * but the list of lines, so picture() can draw a list of another length.
 */
#include "report/day_close.h"

#include "records/record_field.h"
#include "report/report_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

QList<DayClose::Line> DayClose::lines(const QDate &day, const QJsonObject &sales, const QJsonObject &income, const QJsonObject &expenses)
{
    const QJsonObject received = RecordField::object(income.value(QStringLiteral("totals")));
    // The explicit QString makes the sum a finished text: where + yields a QStringBuilder,
    // returning that would keep references to temporaries.
    auto kip = [](const QJsonValue &value) { return QString(ReportText::count(value) + QStringLiteral(" ກີບ")); };
    // Figures are printed as received, not worked out here: the last line is the summary's own
    // "profit_after_expense", not the profit less the expenses above it.
    return {
        {QStringLiteral("ປິດຍອດປະຈຳວັນ"), day.toString(QStringLiteral("dd/MM/yyyy")), true},
        {QStringLiteral("ລາຍການຂາຍ:"), QString(ReportText::count(sales.value(QStringLiteral("count_item"))) + QStringLiteral(" ຄັ້ງ"))},
        {QStringLiteral("ລວມເງີນທັງໝົດ:"), kip(sales.value(QStringLiteral("total_all"))), true},
        {QStringLiteral("ລວມເງີນຕົ້ນທືນ:"), kip(sales.value(QStringLiteral("total_capital")))},
        {QStringLiteral("ລວມເງີນກໍາໄລ:"), kip(sales.value(QStringLiteral("total_profit")))},
        {QStringLiteral("ເງິນສົດໜ້າຮ້ານ:"), kip(received.value(QStringLiteral("cash")))},
        {QStringLiteral("ເງິນໂອນ:"), kip(received.value(QStringLiteral("transfer")))},
        {QStringLiteral("ເກັບເງິນປາຍທາງ (COD):"), kip(received.value(QStringLiteral("cod")))},
        {QStringLiteral("ຍົກເລີກການຂາຍ:"), QString(ReportText::count(received.value(QStringLiteral("cancelled"))) + QStringLiteral(" ຄັ້ງ"))},
        {QStringLiteral("ລາຍຈ່າຍມື້ນີ້:"), kip(expenses.value(QStringLiteral("total")))},
        {QStringLiteral("ກຳໄລຫຼັງຫັກລາຍຈ່າຍ:"), kip(sales.value(QStringLiteral("profit_after_expense"))), true},
    };
}

QImage DayClose::picture(const QString &shopName, const QList<Line> &lines, int paperDots)
{
    // Sizes follow the paper, as the receipt's do: 58 mm paper gets smaller type than 80 mm.
    const int size = std::max(16, paperDots / 18);
    QFont font(QStringLiteral("Noto Sans Lao"));
    font.setPixelSize(size);
    QFont bold = font;
    bold.setBold(true);
    QFont title = bold;
    // With paper 384 dots wide the text is 384 / 18 = 21 pixels and the title 21 * 5 / 4 = 26; the
    // floor of 16 takes over below 288 dots.
    title.setPixelSize(size * 5 / 4);
    const int lineHeight = QFontMetrics(font).height() * 3 / 2;
    const int margin = paperDots / 24;
    // Three spare lines cover the header (1.5), the gap under its rule (0.25) and the foot (1).
    // For 11 lines of 40 pixels the canvas is 560 high, the rows end at 510 and the picture is cut
    // at 550.
    const int height = lineHeight * int(lines.size() + 3);
    QImage image(paperDots, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(title);
    const int width = paperDots - 2 * margin;
    painter.drawText(QRect(margin, 0, width, lineHeight * 3 / 2), Qt::AlignCenter, shopName);
    int y = lineHeight * 3 / 2;
    painter.drawLine(margin, y, paperDots - margin, y);
    y += lineHeight / 4;
    for (const Line &line : lines) {
        painter.setFont(line.bold ? bold : font);
        // Label and value share one rectangle, aligned to its opposite edges, so no column width
        // has to be chosen.
        painter.drawText(QRect(margin, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line.label);
        painter.drawText(QRect(margin, y, width, lineHeight), Qt::AlignRight | Qt::AlignVCenter, line.value);
        y += lineHeight;
    }
    painter.drawLine(margin, y + lineHeight / 4, paperDots - margin, y + lineHeight / 4);
    painter.end();
    // The unused strip at the bottom is cut off, so the paper does not feed for it; min() keeps
    // the cut inside the canvas.
    return image.copy(0, 0, paperDots, std::min(height, y + lineHeight));
}
