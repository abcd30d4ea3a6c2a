#include "report/chart_axis.h"

#include "report/report_text.h"

#include <QMetaObject>
#include <QStringList>
#include <QVariant>
#include <cmath>

ChartAxis::Range ChartAxis::roundRange(double low, double high)
{
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    if (!(high > low)) // nothing at all: an axis of one step
        return {};
    const double rough = (high - low) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    // Kip and counts are whole: a step of less than one would label two steps alike.
    step = std::max(step, 1.0);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

QList<ChartAxis::Tick> ChartAxis::ticks(const Range &range)
{
    QList<Tick> ticks;
    const int steps = int(std::llround((range.top - range.bottom) / range.step));
    for (int i = 0; i <= steps; ++i) {
        const double value = range.bottom + i * range.step;
        ticks.append({ReportText::count(value), value});
    }
    return ticks;
}

void ChartAxis::attach(QObject *axis)
{
    m_axis = axis;
    fill();
}

void ChartAxis::show(double min, double max, const QList<Tick> &ticks)
{
    if (min == m_min && max == m_max && ticks == m_ticks)
        return;
    m_min = min;
    m_max = max;
    m_ticks = ticks;
    fill();
}

void ChartAxis::fill()
{
    if (!m_axis)
        return;
    // A category's label names its end value: the labels sit on their values, the first one
    // maybe on the start of the axis.
    const QStringList shown = m_axis->property("categoriesLabels").toStringList();
    for (const QString &label : shown)
        QMetaObject::invokeMethod(m_axis, "remove", Q_ARG(QString, label));
    m_axis->setProperty("min", m_min);
    m_axis->setProperty("max", m_max);
    m_axis->setProperty("startValue", m_min);
    for (const Tick &tick : m_ticks)
        QMetaObject::invokeMethod(m_axis, "append", Q_ARG(QString, tick.text), Q_ARG(qreal, tick.value));
}
