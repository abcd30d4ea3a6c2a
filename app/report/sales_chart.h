#pragma once

#include "services/api_report.h"

#include <QJsonArray>
#include <QObject>
#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The sales summary's chart: sales per day (last 30 days) or per month (last 12) as bars, the
// profit as a line over them, the amounts' axis in "#,##0" figures. Every position is worked
// out here from the plot's size, which the layout hands in; the layout only draws.
//
// Drawn with Qt Quick Shapes and items rather than Qt Charts: a ChartView of the same figures
// made the summary's first opening 1.06-1.27x as long, every later opening 1.6-1.8x (some 15 ms
// more) and the memory 1.08x (bench/summary_chart_bench, where the figures are kept).
class SalesChart : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SalesChartState)
    QML_UNCREATABLE("made by the sales summary")
    Q_PROPERTY(int period READ period NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QSizeF plotSize READ plotSize WRITE setPlotSize NOTIFY changed)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY changed)
    Q_PROPERTY(QVariantList profitPoints READ profitPoints NOTIFY changed)
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY changed)
    Q_PROPERTY(int selectedBar READ selectedBar NOTIFY selectionChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY selectionChanged)
public:
    using Period = ApiReport::SeriesPeriod;
    explicit SalesChart(QObject *parent = nullptr);

    // 0: the days, 1: the months.
    int period() const { return m_period == Period::Days ? 0 : 1; }
    bool loaded() const { return !points().isEmpty(); }
    QSizeF plotSize() const { return m_plot; }
    void setPlotSize(const QSizeF &size);

    // One per day or month, oldest first: {"x", "y", "width", "height" of the sales bar,
    // "label" (the axis's text, empty where there is no room for it), "negative"}. A tap changes
    // only the selection, so the bar pressed stays the item it is.
    QVariantList bars() const;
    // The profit line through the middle of each bar, as points of the plot.
    QVariantList profitPoints() const;
    // The amounts' axis: {"text", "y"} from the bottom up.
    QVariantList ticks() const;
    // The tapped bar (-1: none) and its figures, or how to see them.
    int selectedBar() const { return m_selected; }
    QString detail() const;

    // A series as the server sent it; entries that are not maps count as empty ones.
    void setSeries(Period period, const QJsonArray &series);
    Q_INVOKABLE void showPeriod(int period);
    Q_INVOKABLE void tapBar(int index);

    // An axis from `low` to `high` (0 always on it) in a few round steps.
    struct Axis
    {
        double bottom = 0;
        double top = 1;
        double step = 1;
    };
    static Axis axisFor(double low, double high);

Q_SIGNALS:
    void changed();
    void selectionChanged();

private:
    struct Point
    {
        QString date;
        double count = 0;
        double sales = 0;
        double profit = 0;
    };
    const QList<Point> &points() const { return m_period == Period::Days ? m_days : m_months; }
    Axis axis() const;
    double yOf(double value, const Axis &axis) const;
    double slot() const;
    QString axisLabel(const Point &point) const;
    QString longLabel(const Point &point) const;

    Period m_period = Period::Days;
    QList<Point> m_days;
    QList<Point> m_months;
    QSizeF m_plot;
    int m_selected = -1;
};
