#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// An axis of a chart with labels of the program's own at chosen values: the amounts' (or
// counts') axis in a few round steps from the lowest figure to the highest, 0 always on it,
// each labelled "#,##0", or the days' names under some of the bars. The layout draws it as a
// Qt Charts CategoryAxis (labels on their values), which this fills through its meta-object:
// the report area does not link the charts library, which the program loads only with the
// screens that chart.
class ChartAxis
{
public:
    struct Range
    {
        double bottom = 0;
        double top = 1;
        double step = 1;
        bool operator==(const Range &) const = default;
    };
    struct Tick
    {
        QString text;
        double value = 0;
        bool operator==(const Tick &) const = default;
    };

    // About four steps of 1, 2 or 5 times a power of ten, from `low` to `high`.
    static Range roundRange(double low, double high);
    // The labelled values of a range, from the bottom up.
    static QList<Tick> ticks(const Range &range);

    // The layout's CategoryAxis; it is filled at once and again at every show().
    void attach(QObject *axis);
    // From `min` to `max`, labelled at `ticks` (increasing values, each text once).
    void show(double min, double max, const QList<Tick> &ticks);
    // A range's steps.
    void show(const Range &range) { show(range.bottom, range.top, ticks(range)); }

private:
    void fill();

    QPointer<QObject> m_axis;
    double m_min = 0;
    double m_max = 1;
    QList<Tick> m_ticks;
};
