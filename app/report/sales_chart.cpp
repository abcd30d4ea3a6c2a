#include "report/sales_chart.h"

#include "kit/amount_format.h"
#include "records/record_field.h"
#include "report/report_text.h"

#include <QDate>
#include <QSet>
#include <cmath>

namespace {

// The room a name needs under its bar.
constexpr double dayNameWidth = 36;
constexpr double monthNameWidth = 60;

const QString monthNames[12] = {
    QStringLiteral("ມັງກອນ"), QStringLiteral("ກຸມພາ"), QStringLiteral("ມີນາ"), QStringLiteral("ເມສາ"),
    QStringLiteral("ພຶດສະພາ"), QStringLiteral("ມິຖຸນາ"), QStringLiteral("ກໍລະກົດ"), QStringLiteral("ສິງຫາ"),
    QStringLiteral("ກັນຍາ"), QStringLiteral("ຕຸລາ"), QStringLiteral("ພະຈິກ"), QStringLiteral("ທັນວາ"),
};

double amount(const QJsonObject &entry, const QString &key)
{
    return AmountFormat::fromJson(entry.value(key)).value_or(0);
}

} // namespace

SalesChart::SalesChart(QObject *parent) : QObject(parent), m_line(new QStandardItemModel(0, 2, this)) { }

void SalesChart::setSeries(Period period, const QJsonArray &series)
{
    QList<Point> points;
    for (const QJsonValue &value : series) {
        const QJsonObject entry = RecordField::object(value);
        points.append(Point{RecordField::text(entry.value(QStringLiteral("date"))), amount(entry, QStringLiteral("count_item")),
                            amount(entry, QStringLiteral("total_all")), amount(entry, QStringLiteral("total_profit"))});
    }
    (period == Period::Days ? m_days : m_months) = points;
    if (period == m_period) {
        m_selected = -1;
        redraw();
    }
}

void SalesChart::showPeriod(int period)
{
    const Period chosen = period == 1 ? Period::Months : Period::Days;
    if (chosen == m_period)
        return;
    m_period = chosen;
    m_selected = -1;
    redraw();
}

void SalesChart::tapBar(int index)
{
    if (index < 0 || index >= points().size())
        return;
    m_selected = index == m_selected ? -1 : index;
    Q_EMIT selectionChanged();
}

void SalesChart::attachAxes(QObject *names, QObject *amounts)
{
    m_nameAxis.attach(names);
    m_amountAxis.attach(amounts);
}

void SalesChart::setPlotWidth(double width)
{
    if (width == m_plotWidth)
        return;
    m_plotWidth = width;
    showNames();
    Q_EMIT changed();
}

void SalesChart::showNames()
{
    // The bars stand at 0, 1, ... with half a bar's room on either side.
    m_nameAxis.show(-0.5, std::max<qsizetype>(1, points().size()) - 0.5, names());
}

void SalesChart::redraw()
{
    const QList<Point> &all = points();
    double low = 0;
    double high = 0;
    m_line->setRowCount(int(all.size()));
    for (int i = 0; i < all.size(); ++i) {
        const Point &point = all.at(i);
        low = std::min({low, point.sales, point.profit});
        high = std::max({high, point.sales, point.profit});
        m_line->setData(m_line->index(i, 0), double(i));
        m_line->setData(m_line->index(i, 1), point.profit);
    }
    m_amountRange = ChartAxis::roundRange(low, high);
    m_amountAxis.show(m_amountRange);
    showNames();
    Q_EMIT changed();
    Q_EMIT selectionChanged();
}

QString SalesChart::axisLabel(const Point &point) const
{
    if (m_period == Period::Months) {
        const QDate month = QDate::fromString(point.date + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        return month.isValid() ? monthNames[month.month() - 1] : point.date;
    }
    const QDate day = QDate::fromString(point.date, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("d/M")) : point.date;
}

QString SalesChart::longLabel(const Point &point) const
{
    if (m_period == Period::Months) {
        const QDate month = QDate::fromString(point.date + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
        return month.isValid() ? monthNames[month.month() - 1] + QLatin1Char(' ') + QString::number(month.year()) : point.date;
    }
    const QDate day = QDate::fromString(point.date, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : point.date;
}

QList<ChartAxis::Tick> SalesChart::names() const
{
    const QList<Point> &all = points();
    QList<ChartAxis::Tick> names;
    if (all.isEmpty() || m_plotWidth <= 0)
        return names;
    const double room = m_plotWidth / all.size();
    const int stride = std::max(1, int(std::ceil((m_period == Period::Days ? dayNameWidth : monthNameWidth) / room)));
    // The axis takes each name once: a date the server repeats is named once, none unnamed.
    QSet<QString> used;
    for (int i = int((all.size() - 1) % stride); i < all.size(); i += stride) {
        const QString name = axisLabel(all.at(i));
        if (!name.isEmpty() && !used.contains(name)) {
            used.insert(name);
            names.append({name, double(i)});
        }
    }
    return names;
}

QVariantList SalesChart::salesValues() const
{
    QVariantList values;
    int i = 0;
    for (const Point &point : points())
        values << (i++ == m_selected ? 0.0 : point.sales);
    return values;
}

QVariantList SalesChart::selectedValues() const
{
    QVariantList values;
    int i = 0;
    for (const Point &point : points())
        values << (i++ == m_selected ? point.sales : 0.0);
    return values;
}

QString SalesChart::detail() const
{
    if (m_selected < 0 || m_selected >= points().size())
        return QStringLiteral("ແຕະແທ່ງເພື່ອເບິ່ງຕົວເລກ");
    const Point &point = points().at(m_selected);
    return longLabel(point) + QStringLiteral(": ຍອດຂາຍ ") + ReportText::count(point.sales) + QStringLiteral(" ກີບ, ກຳໄລ ")
        + ReportText::count(point.profit) + QStringLiteral(" ກີບ, ") + ReportText::count(point.count) + QStringLiteral(" ຄັ້ງ");
}
