#pragma once

#include "kit/screen.h"
#include "report/chart_axis.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonObject>
#include <QVariantList>

// Shipment totals: the whole shop's in a box at the top, and one card per shipment status
// below it; a card leads to the shipment list of its status.
//
// The status cards ask for their figures each time the grid is drawn: when the screen opens
// and again once the shop's totals have arrived. Each round puts every card back to waiting;
// an answer of an earlier round is dropped.
class ReportTracking : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ReportTrackingState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList accountRows READ accountRows NOTIFY accountChanged)
    Q_PROPERTY(QVariantList cards READ cards NOTIFY cardsChanged)
    Q_PROPERTY(QVariantList deliveredCounts READ deliveredCounts NOTIFY cardsChanged)
    Q_PROPERTY(QVariantList otherCounts READ otherCounts NOTIFY cardsChanged)
public:
    // What a status card shows.
    enum CardState { Waiting = 0, Failed = 1, NoData = 2, Figures = 3 };
    Q_ENUM(CardState)

    explicit ReportTracking(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    // {"label", "value", "color"} of the four account rows; empty while the totals are.
    QVariantList accountRows() const;
    // One entry per status in order: {"status", "state", "total", "buy", "profit", "sale"}.
    QVariantList cards() const { return m_cards; }
    // The chart of the shipments per status, one bar a status, from the bottom of the chart up
    // (the last status first, so that the first is drawn at the top): each status's name with
    // its count ("#,##0", none while unknown) at its bar's position, and its count as a bar of
    // the delivered status (in the colour the lists give it) or of the others; 0 while unknown.
    QList<ChartAxis::Tick> chartLabels() const;
    QVariantList deliveredCounts() const;
    QVariantList otherCounts() const;
    // The layout's CategoryAxes of the statuses and of the counts, filled now and whenever the
    // counts change.
    Q_INVOKABLE void attachChartAxes(QObject *statuses, QObject *counts);

    QCoro::Task<> _summaryReport();
    Q_INVOKABLE void openStatus(int index);

    // The texts of a status card from the server's totals.
    static QVariantMap statusCard(const QString &status, CardState state, const QJsonObject &totals = {});

Q_SIGNALS:
    void accountChanged();
    void cardsChanged();

private:
    void drawStatusCards();
    QCoro::Task<> loadStatus(int index, int round);

    QJsonObject m_account;
    QStringList m_statuses;
    QVariantList m_cards;
    // The cards and the chart changed: the count axis follows.
    void showCards();
    QVariantList chartCounts(bool delivered) const;

    QList<double> m_counts; // per status; below 0 while not known
    ChartAxis m_statusAxis;
    ChartAxis m_countAxis;
    int m_round = 0;
};
