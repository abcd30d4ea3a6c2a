/*
 * Serves shipment entries to a QML list view as a flat list model. The raw JSON values are kept as
 * they came, and each read wraps one in a ShipmentRecord, so text, status position and age are
 * worked out on demand. Entries arrive either as a full replacement or as a page added at the end,
 * and both announce the change to views and signal the new count. The rows marked as notified are
 * held apart from the entries, as row numbers.
 */
#include "tracking/tracking_model.h"

#include "config/config.h"
#include "core/clock.h"


TrackingModel::TrackingModel(QStringList statuses, QString transferPayment, QObject *parent)
    : QAbstractListModel(parent)
    , m_statuses(std::move(statuses))
    , m_transferPayment(std::move(transferPayment))
{
}

int TrackingModel::rowCount(const QModelIndex &parent) const
{
    // The list has no tree below it, so a valid parent, meaning one of the rows, reports no
    // children.
    return parent.isValid() ? 0 : count();
}

QVariant TrackingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const ShipmentRecord shipment = ShipmentRecord::fromEntry(m_entries.at(index.row()));
    switch (role) {
    case PaymentCodeRole:
        return shipment.paymentCode();
    case DateOrderRole:
        return shipment.dateOrder();
    case ProductRole:
        return shipment.productDetail();
    case ClientRole:
        return QString(shipment.clientName() + QStringLiteral(", ") + shipment.clientPhone());
    case ClientNameRole:
        return shipment.clientName();
    case ClientPhoneRole:
        return shipment.clientPhone();
    case PlatformRole:
        return shipment.platform();
    case TrackingNumberRole:
        return shipment.trackingNumber();
    case CompanyRole:
        return shipment.company();
    case AddressRole:
        return shipment.clientAddress();
    case AmountRole:
        return shipment.amount();
    case PayOptionRole:
        return shipment.payOption();
    case PaidByTransferRole:
        return shipment.payOption() == m_transferPayment;
    case StatusRole:
        return shipment.status();
    case StatusIndexRole:
        // A status missing from the list gives -1.
        return int(m_statuses.indexOf(shipment.status()));
    case NotifyButtonsRole: {
        const qsizetype status = m_statuses.indexOf(shipment.status());
        // The position in the status list is compared with Config's constants, so the list passed
        // to the constructor must keep the order those constants number.
        return status == Config::WaitingPack || status == Config::Packed;
    }
    case AgeRole: {
        const std::optional<qint64> days = shipment.ageDays(Clock::now());
        // An unreadable date yields an invalid QVariant, which QML sees as undefined rather than
        // as an age of 0.
        return days ? QVariant(*days) : QVariant();
    }
    case AgeTitleRole: {
        // A date that cannot be read gives no number.
        const std::optional<qint64> days = shipment.ageDays(Clock::now());
        return QString(QStringLiteral("ລາຍການນີ້ໃຊ້ເວລາຈັດສົ່ງ ") + (days ? QString::number(*days) : QStringLiteral("?")) + QStringLiteral(" ມຶ້ແລ້ວ.!"));
    }
    case NotifiedRole:
        return m_notified.contains(index.row());
    }
    return {};
}

QHash<int, QByteArray> TrackingModel::roleNames() const
{
    return {
        {PaymentCodeRole, "paymentCode"},
        {DateOrderRole, "dateOrder"},
        {ProductRole, "product"},
        {ClientRole, "client"},
        {PlatformRole, "platform"},
        {TrackingNumberRole, "trackingNumber"},
        {CompanyRole, "company"},
        {AddressRole, "address"},
        {AmountRole, "amount"},
        {PayOptionRole, "payOption"},
        {PaidByTransferRole, "paidByTransfer"},
        {StatusRole, "status"},
        {StatusIndexRole, "statusIndex"},
        {NotifyButtonsRole, "notifyButtons"},
        {AgeRole, "age"},
        {AgeTitleRole, "ageTitle"},
        {NotifiedRole, "notified"},
        {ClientNameRole, "clientName"},
        {ClientPhoneRole, "clientPhone"},
    };
}

void TrackingModel::setEntries(const QJsonArray &entries)
{
    beginResetModel();
    m_entries = QList<QJsonValue>(entries.begin(), entries.end());
    // The marks are row numbers and would otherwise land on whatever new entries take those rows.
    m_notified.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void TrackingModel::appendEntries(const QJsonArray &entries)
{
    // An empty page would announce a last row before the first, a range beginInsertRows does not
    // accept.
    if (entries.isEmpty())
        return;
    // The last row is inclusive: with 10 rows held and 10 arriving, the new ones are 10 to 19.
    beginInsertRows({}, count(), count() + int(entries.size()) - 1);
    for (const QJsonValue &entry : entries)
        m_entries.append(entry);
    endInsertRows();
    Q_EMIT countChanged();
}

void TrackingModel::setNotified(int row)
{
    if (row < 0 || row >= count() || m_notified.contains(row))
        return;
    m_notified.insert(row);
    const QModelIndex changed = index(row);
    // Naming the one role lets the view refresh that value alone.
    Q_EMIT dataChanged(changed, changed, {NotifiedRole});
}

bool TrackingModel::removePaymentCode(const QString &paymentCode)
{
    bool removed = false;
    // Going from the end keeps the rows still to be checked at their numbers after a removal.
    // Every entry with the code goes, each in its own begin/end pair since matches need not be
    // adjacent.
    for (int row = count() - 1; row >= 0; --row) {
        if (ShipmentRecord::fromEntry(m_entries.at(row)).paymentCode() != paymentCode)
            continue;
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
        removed = true;
    }
    if (removed)
        Q_EMIT countChanged();
    return removed;
}

ShipmentRecord TrackingModel::record(int row) const
{
    // A row out of range gives a default-constructed record instead of reading past the list.
    return row >= 0 && row < count() ? ShipmentRecord::fromEntry(m_entries.at(row)) : ShipmentRecord();
}
