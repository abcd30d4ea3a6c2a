#pragma once

#include "kit/screen.h"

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
    Q_PROPERTY(QVariantList statusBars READ statusBars NOTIFY cardsChanged)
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
    // The chart of the shipments per status, one bar per status in order: {"status", "count"
    // (text, empty while unknown), "fraction" (of the largest count, 0 to 1), "done" (the
    // delivered status, drawn in the colour the lists give it)}.
    QVariantList statusBars() const;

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
    QList<double> m_counts; // per status; below 0 while not known
    int m_round = 0;
};
