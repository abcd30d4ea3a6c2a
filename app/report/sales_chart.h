#pragma once

#include "report/chart_axis.h"
#include "services/api_report.h"

#include <QJsonArray>
#include <QObject>
#include <QStandardItemModel>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The sales summary's chart: sales per day (last 30 days) or per month (last 12) as bars, the
// profit as a line over them, the amounts' axis in "#,##0" figures. The layout draws it with
// Qt Charts from what this works out: the bars' values, the profit line's points (a model for
// the line's mapper) and the two axes, which it fills itself: the amounts' steps, and under the
// bars the days' or months' names, as many as the chart's width (handed in by the layout) has
// room for.
class SalesChart : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SalesChartState)
    QML_UNCREATABLE("made by the sales summary")
    Q_PROPERTY(int period READ period NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(double plotWidth READ plotWidth WRITE setPlotWidth NOTIFY changed)
    Q_PROPERTY(QVariantList salesValues READ salesValues NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList selectedValues READ selectedValues NOTIFY selectionChanged)
    Q_PROPERTY(QAbstractItemModel *profitLine READ profitLine CONSTANT)
    Q_PROPERTY(int selectedBar READ selectedBar NOTIFY selectionChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY selectionChanged)
public:
    using Period = ApiReport::SeriesPeriod;
    explicit SalesChart(QObject *parent = nullptr);

    // 0: the days, 1: the months.
    int period() const { return m_period == Period::Days ? 0 : 1; }
    bool loaded() const { return !points().isEmpty(); }

    double plotWidth() const { return m_plotWidth; }
    void setPlotWidth(double width);
    // The names under the bars ("d/M", or the month's Lao name) at the bars' positions (0 for
    // the oldest): every n-th bar's, counted back from the newest so that today (this month)
    // always is named, n as small as the width allows.
    QList<ChartAxis::Tick> names() const;
    // Each bar's sales; the tapped bar's is 0 here and in `selectedValues` instead (the other
    // colour), so that a tap changes only the values, never the bars.
    QVariantList salesValues() const;
    QVariantList selectedValues() const;
    // The profit line: one row a bar, its position (column 0) and its profit (column 1).
    QAbstractItemModel *profitLine() const { return m_line; }
    // The amounts' axis: the range its steps cover.
    ChartAxis::Range amountRange() const { return m_amountRange; }
    // The tapped bar (-1: none) and its figures, or how to see them.
    int selectedBar() const { return m_selected; }
    QString detail() const;

    // A series as the server sent it; entries that are not maps count as empty ones.
    void setSeries(Period period, const QJsonArray &series);
    Q_INVOKABLE void showPeriod(int period);
    Q_INVOKABLE void tapBar(int index);
    // The layout's CategoryAxes of the bars' names and of the amounts, filled now and whenever
    // the figures or the width change.
    Q_INVOKABLE void attachAxes(QObject *names, QObject *amounts);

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
    // After the shown series changed: the line and the amounts.
    void redraw();
    // The names' axis, after the series or the width changed.
    void showNames();
    QString axisLabel(const Point &point) const;
    QString longLabel(const Point &point) const;

    Period m_period = Period::Days;
    QList<Point> m_days;
    QList<Point> m_months;
    QStandardItemModel *m_line;
    double m_plotWidth = 0;
    ChartAxis m_nameAxis;
    ChartAxis m_amountAxis;
    ChartAxis::Range m_amountRange;
    int m_selected = -1;
};
