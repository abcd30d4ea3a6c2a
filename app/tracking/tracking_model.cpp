#include "tracking/tracking_model.h"

#include "config/config.h"
#include "core/clock.h"
#include "kit/amount_format.h"

#include <QDateTime>
#include <QLocale>

TrackingModel::TrackingModel(QStringList statuses, QString transferPayment, QObject *parent)
    : QAbstractListModel(parent)
    , m_statuses(std::move(statuses))
    , m_transferPayment(std::move(transferPayment))
{
}

int TrackingModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TrackingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const QJsonValue &entry = m_entries.at(index.row());
    const QJsonObject tracking = record(entry);
    switch (role) {
    case PaymentCodeRole:
        return text(tracking, QStringLiteral("payment_code"));
    case DateOrderRole:
        return dateOrder(tracking);
    case ProductRole:
        return text(tracking, QStringLiteral("product_detail"));
    case ClientRole:
        return QString(text(tracking, QStringLiteral("client_name")) + QStringLiteral(", ") + text(tracking, QStringLiteral("client_phone")));
    case PlatformRole:
        return platform(entry);
    case TrackingNumberRole:
        return text(tracking, QStringLiteral("tracking_number"));
    case CompanyRole:
        return text(tracking, QStringLiteral("company_logistic"));
    case AddressRole:
        return text(tracking, QStringLiteral("client_address"));
    case AmountRole:
        return amount(tracking);
    case PayOptionRole:
        return text(tracking, QStringLiteral("pay_option"));
    case PaidByTransferRole:
        return text(tracking, QStringLiteral("pay_option")) == m_transferPayment;
    case StatusRole:
        return text(tracking, QStringLiteral("tracking_status"));
    case StatusIndexRole:
        return int(m_statuses.indexOf(text(tracking, QStringLiteral("tracking_status"))));
    case NotifyButtonsRole: {
        const qsizetype status = m_statuses.indexOf(text(tracking, QStringLiteral("tracking_status")));
        return status == Config::WaitingPack || status == Config::Packed;
    }
    case AgeRole: {
        const std::optional<qint64> days = ageDays(tracking, Clock::now());
        return days ? QVariant(*days) : QVariant();
    }
    case AgeTitleRole: {
        // A date that cannot be read gives no number.
        const std::optional<qint64> days = ageDays(tracking, Clock::now());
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
    };
}

void TrackingModel::setEntries(const QJsonArray &entries)
{
    beginResetModel();
    m_entries = QList<QJsonValue>(entries.begin(), entries.end());
    m_notified.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void TrackingModel::appendEntries(const QJsonArray &entries)
{
    if (entries.isEmpty())
        return;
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
    Q_EMIT dataChanged(changed, changed, {NotifiedRole});
}

bool TrackingModel::removePaymentCode(const QString &paymentCode)
{
    bool removed = false;
    for (int row = count() - 1; row >= 0; --row) {
        if (text(record(m_entries.at(row)), QStringLiteral("payment_code")) != paymentCode)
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

QJsonObject TrackingModel::record(int row) const
{
    return row >= 0 && row < count() ? record(m_entries.at(row)) : QJsonObject();
}

QJsonObject TrackingModel::record(const QJsonValue &entry)
{
    return entry.toObject().value(QStringLiteral("Tracking")).toObject();
}

QString TrackingModel::text(const QJsonObject &record, const QString &key)
{
    const QJsonValue value = record.value(key);
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    return {};
}

int TrackingModel::id(const QJsonObject &record)
{
    const QJsonValue value = record.value(QStringLiteral("id"));
    if (value.isDouble())
        return value.toInt();
    return value.isString() ? value.toString().toInt() : 0;
}

bool TrackingModel::hasTrackingNumber(const QJsonObject &record)
{
    return !text(record, QStringLiteral("tracking_number")).isEmpty();
}

QDateTime TrackingModel::orderDate(const QJsonObject &record)
{
    QString iso = text(record, QStringLiteral("date_order"));
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime date = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!date.isValid() || date.timeSpec() == Qt::LocalTime)
        return date;
    return date.toLocalTime();
}

QString TrackingModel::dateOrder(const QJsonObject &record)
{
    const QDateTime date = orderDate(record);
    if (!date.isValid())
        return text(record, QStringLiteral("date_order"));
    return QLocale::c().toString(date, QStringLiteral("dd/MM/yyyy hh:mm:ss AP"));
}

std::optional<qint64> TrackingModel::ageDays(const QJsonObject &record, const QDateTime &now)
{
    const QDateTime date = orderDate(record);
    if (!date.isValid() || !now.isValid())
        return std::nullopt;
    // Whole days of 86,400,000,000 microseconds (dates carry milliseconds, so the same as days of
    // 86,400,000 ms); integer division truncates toward zero.
    return date.msecsTo(now) / 86'400'000LL;
}

QString TrackingModel::amount(const QJsonObject &record)
{
    return AmountFormat::money(record.value(QStringLiteral("sale_price"))) + QStringLiteral(" ກີບ");
}

QString TrackingModel::platform(const QJsonValue &entry)
{
    const QJsonValue order = entry.toObject().value(QStringLiteral("Order"));
    return text(order.toObject(), QStringLiteral("platform_order"));
}
