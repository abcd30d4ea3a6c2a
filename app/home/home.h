#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonArray>
#include <QVariantList>

// The hub: six tiles to the program's areas, the shipment counters, the long-pending bell and
// the help button. It also runs the signed-in start-up tasks each time it is built.
class Home : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles CONSTANT)
    Q_PROPERTY(int arrivedCount READ arrivedCount NOTIFY changed)
    Q_PROPERTY(int collectedCount READ collectedCount NOTIFY changed)
    Q_PROPERTY(int longPendingCount READ longPendingCount NOTIFY changed)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingChanged)
public:
    explicit Home(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    bool loading() const { return m_loading; }
    QVariantList tiles() const;
    int arrivedCount() const { return int(m_arrived.size()); }
    int collectedCount() const { return int(m_collected.size()); }
    int longPendingCount() const { return int(m_longPending.size()); }
    // Sales made offline that wait to be sent; the badge opens their list.
    int waitingCount() const;
    Q_INVOKABLE void openWaitingSales();

    QCoro::Task<> getUser();
    // Chooses the server among the configured addresses; an address that cannot be reached
    // is shown as any failed request is. At start-up and at each visit to Home.
    static QCoro::Task<> chooseServer(AppContext &context);
    QCoro::Task<> loadListTrackingArrivedOrReceived();
    QCoro::Task<> getListNotificationTracking();

    Q_INVOKABLE void openTile(int index);
    Q_INVOKABLE void openArrived();
    Q_INVOKABLE void openCollected();
    Q_INVOKABLE void openByStatus();
    Q_INVOKABLE void openLongPending();
    Q_INVOKABLE void help();

Q_SIGNALS:
    void changed();
    void waitingChanged();

private:
    bool m_loading = true;
    QJsonArray m_arrived;
    QJsonArray m_collected;
    QJsonArray m_longPending;
};
