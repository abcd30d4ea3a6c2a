#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>
#include <optional>

#include "records/shipment_record.h"

// The shipment list's rows, one per list entry in server order. A row's texts are made when
// the row asks for them, so only the rows in view cost anything. Entries are read defensively:
// a missing or mistyped key shows as empty (or as it came), never as a fault.
class TrackingModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Roles {
        PaymentCodeRole = Qt::UserRole + 1,
        DateOrderRole,
        ProductRole,
        ClientRole,
        PlatformRole,
        TrackingNumberRole,
        CompanyRole,
        AddressRole,
        AmountRole,
        PayOptionRole,
        PaidByTransferRole,
        StatusRole,
        StatusIndexRole,
        NotifyButtonsRole,
        AgeRole,      // whole days since "date_order"; null when the date cannot be read
        AgeTitleRole, // the long-pending row's title, holding the age
        NotifiedRole, // the customer was told while the screen is open
        ClientNameRole,
        ClientPhoneRole,
    };

    explicit TrackingModel(QStringList statuses, QString transferPayment, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setEntries(const QJsonArray &entries);
    void appendEntries(const QJsonArray &entries);
    // Marks the row as one whose customer was told; new entries clear the marks.
    void setNotified(int row);
    // Drops the rows of the sale `paymentCode`; true when there were any.
    bool removePaymentCode(const QString &paymentCode);
    int count() const { return int(m_entries.size()); }
    // The row's shipment; an empty one out of range.
    ShipmentRecord record(int row) const;

Q_SIGNALS:
    void countChanged();

private:
    QStringList m_statuses;
    QString m_transferPayment;
    QList<QJsonValue> m_entries;
    QSet<int> m_notified;
};
