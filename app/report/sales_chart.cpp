/*
 * Keeps a daily and a monthly sales series and works out the chart's geometry from the one shown.
 * setSeries(), showPeriod() and setPlotSize() change the state and emit changed(); bars(),
 * profitPoints() and ticks() then recompute from points() and the plot's size, with nothing
 * cached. All three place values through the same axis() and yOf(), which keeps bars, line and
 * axis texts aligned. The selection is an index into the shown series and has its own signal, so a
 * tap does not rebuild the bars.
 */
#include "report/sales_chart.h"

#include "kit/amount_format.h"
#include "records/record_field.h"
#include "report/report_text.h"

#include <QDate>
#include <QPointF>
#include <cmath>

namespace {

// The narrowest room an axis text needs under its bar.
constexpr double dayLabelWidth = 36;
constexpr double monthLabelWidth = 60;

// January first: the label methods index this by QDate's month (1 to 12) less one.
const QString monthNames[12] = {
    QStringLiteral("ມັງກອນ"), QStringLiteral("ກຸມພາ"), QStringLiteral("ມີນາ"), QStringLiteral("ເມສາ"),
    QStringLiteral("ພຶດສະພາ"), QStringLiteral("ມິຖຸນາ"), QStringLiteral("ກໍລະກົດ"), QStringLiteral("ສິງຫາ"),
    QStringLiteral("ກັນຍາ"), QStringLiteral("ຕຸລາ"), QStringLiteral("ພະຈິກ"), QStringLiteral("ທັນວາ"),
};

// An amount that cannot be read counts as 0, so its entry still takes a place in the series.
double amount(const QJsonObject &entry, const QString &key)
{
    return AmountFormat::fromJson(entry.value(key)).value_or(0);
}

} // namespace

SalesChart::SalesChart(QObject *parent) : QObject(parent) { }

void SalesChart::setPlotSize(const QSizeF &size)
{
    // A layout pass that hands in the size already held must not make the bars, line and ticks be
    // built again.
    if (size == m_plot)
        return;
    m_plot = size;
    Q_EMIT changed();
}

void SalesChart::setSeries(Period period, const QJsonArray &series)
{
    QList<Point> points;
    // Each entry gives one point, even a malformed one, so a bar's index is its place in the
    // series as sent.
    for (const QJsonValue &value : series) {
        const QJsonObject entry = RecordField::object(value);
        points.append(Point{RecordField::text(entry.value(QStringLiteral("date"))), amount(entry, QStringLiteral("count_item")),
                            amount(entry, QStringLiteral("total_all")), amount(entry, QStringLiteral("total_profit"))});
    }
    (period == Period::Days ? m_days : m_months) = points;
    // An index into the replaced series may now mean another day. New data for the hidden series
    // leaves the selection alone.
    if (period == m_period)
        m_selected = -1;
    Q_EMIT changed();
    // The detail text reads the shown point but is notified by this signal alone, so changed()
    // would not refresh it.
    Q_EMIT selectionChanged();
}

void SalesChart::showPeriod(int period)
{
    // 1 means months; any other number falls back to days.
    const Period chosen = period == 1 ? Period::Months : Period::Days;
    if (chosen == m_period)
        return;
    m_period = chosen;
    // The same index means a different span in the other series, so it cannot be carried over.
    m_selected = -1;
    Q_EMIT changed();
    Q_EMIT selectionChanged();
}

void SalesChart::tapBar(int index)
{
    if (index < 0 || index >= points().size())
        return;
    // Tapping the selected bar again clears the selection: two taps on bar 3 give 3, then -1.
    m_selected = index == m_selected ? -1 : index;
    Q_EMIT selectionChanged();
}

// Both ends are multiples of the step, with 0 between them or at one end. For 0 to 730 the rough
// step is 182.5, which becomes 200, and the axis runs 0 to 800. For -150 to 730 it is 220, which
// becomes 500, and the axis runs -500 to 1000.
SalesChart::Axis SalesChart::axisFor(double low, double high)
{
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // Returning here also keeps log10() from a zero and yOf() from dividing by an empty range.
    if (!(high > low)) // nothing sold: an axis of one step
        return {};
    // About four steps of 1, 2 or 5 times a power of ten.
    const double rough = (high - low) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Stands when the rough step is over 5 times the power: 700 has the power 100, 500 is too
    // small, so the step is 1000.
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    // Kip are whole: a step under one would show two steps with the same figure.
    step = std::max(step, 1.0);
    // Rounded outwards, so the lowest and highest values stay inside the plot and 0 falls on a
    // tick.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

SalesChart::Axis SalesChart::axis() const
{
    // Sales and profit share one scale, so the range has to cover both; a loss can pull the bottom
    // below 0.
    double low = 0;
    double high = 0;
    for (const Point &point : points()) {
        low = std::min({low, point.sales, point.profit});
        high = std::max({high, point.sales, point.profit});
    }
    return axisFor(low, high);
}

double SalesChart::yOf(double value, const Axis &axis) const
{
    // Plot coordinates grow downwards, so the axis top is at y 0. On a plot 200 high with an axis
    // from 0 to 800, 730 lies at 17.5 and 0 at 200. axisFor() keeps top above bottom, so the
    // divisor is not 0.
    return m_plot.height() * (axis.top - value) / (axis.top - axis.bottom);
}

double SalesChart::slot() const
{
    return points().isEmpty() ? 0 : m_plot.width() / points().size();
}

QString SalesChart::axisLabel(const Point &point) const
{
    if (m_period == Period::Months) {
        // The monthly series is read as "yyyy-MM"; a day is added to make it a date. Text that
        // does not parse is shown as it came.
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

QVariantList SalesChart::bars() const
{
    QVariantList bars;
    const QList<Point> &all = points();
    // Past this check the slot width is above 0, which the label stride below divides by.
    if (all.isEmpty() || m_plot.isEmpty())
        return bars;
    const Axis scale = axis();
    const double room = slot();
    // With 30 days on a plot 300 wide, a slot is 10 and a label needs 36, so every 4th bar is
    // named: 29, 25, 21 and so on down to 1.
    const double labelWidth = m_period == Period::Days ? dayLabelWidth : monthLabelWidth;
    // Every n-th bar is named, counted back from the newest so that today (this month) always is.
    const int stride = std::max(1, int(std::ceil(labelWidth / room)));
    // Bars start from the zero line, not the plot's bottom: a positive one rises from it and a
    // negative one hangs below it, hence the min() and abs() on its two ends.
    const double zero = yOf(0, scale);
    for (int i = 0; i < all.size(); ++i) {
        const Point &point = all.at(i);
        const double end = yOf(point.sales, scale);
        // The bar fills the middle 70% of its slot, with 15% free on either side; "slotX" and
        // "slotWidth" give the whole slot.
        bars.append(QVariantMap{{QStringLiteral("x"), i * room + room * 0.15},
                                {QStringLiteral("y"), std::min(zero, end)},
                                {QStringLiteral("width"), room * 0.7},
                                {QStringLiteral("height"), std::abs(zero - end)},
                                {QStringLiteral("slotX"), i * room},
                                {QStringLiteral("slotWidth"), room},
                                {QStringLiteral("label"), (all.size() - 1 - i) % stride == 0 ? axisLabel(point) : QString()},
                                {QStringLiteral("negative"), point.sales < 0}});
    }
    return bars;
}

QVariantList SalesChart::profitPoints() const
{
    QVariantList line;
    if (m_plot.isEmpty())
        return line;
    const Axis scale = axis();
    // Half a slot in is also the bar's centre (0.15 + 0.70 / 2). An empty series gives a width of
    // 0 and the loop adds nothing.
    const double room = slot();
    int i = 0;
    for (const Point &point : points())
        line.append(QPointF(i++ * room + room / 2, yOf(point.profit, scale)));
    return line;
}

QVariantList SalesChart::ticks() const
{
    QVariantList ticks;
    if (points().isEmpty() || m_plot.isEmpty())
        return ticks;
    const Axis scale = axis();
    // Rounded, as a quotient such as 3.9999 would lose the top tick if cut off. Both ends get a
    // tick: 0 to 800 by 200 makes five.
    const int steps = int(std::llround((scale.top - scale.bottom) / scale.step));
    for (int i = 0; i <= steps; ++i) {
        const double value = scale.bottom + i * scale.step;
        ticks.append(QVariantMap{{QStringLiteral("text"), ReportText::count(value)}, {QStringLiteral("y"), yOf(value, scale)}});
    }
    return ticks;
}

QString SalesChart::detail() const
{
    // Without a valid selection the text is a hint to tap a bar.
    if (m_selected < 0 || m_selected >= points().size())
        return QStringLiteral("ແຕະແທ່ງເພື່ອເບິ່ງຕົວເລກ");
    const Point &point = points().at(m_selected);
    return longLabel(point) + QStringLiteral(": ຍອດຂາຍ ") + ReportText::count(point.sales) + QStringLiteral(" ກີບ, ກຳໄລ ")
        + ReportText::count(point.profit) + QStringLiteral(" ກີບ, ") + ReportText::count(point.count) + QStringLiteral(" ຄັ້ງ");
}
