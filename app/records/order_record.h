#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One online order (a sale taken on a social platform, not yet sold at the counter), read by
// RecordField's rules.
class OrderRecord
{
public:
    OrderRecord() = default;
    explicit OrderRecord(QJsonObject order) : m_order(std::move(order)) { }
    static OrderRecord fromJson(const QJsonValue &value);

    int id() const;
    QString orderNumber() const;
    QString platform() const;
    // Whether the order names a platform at all (null or missing: it does not).
    bool hasPlatform() const;
    // The clock time of "order_date" as "hh:mm AM", shown as written without conversion to
    // another zone; an unreadable date shows its text as it came, a missing one nothing.
    QString time() const;
    static QString time(const QJsonValue &orderDate);
    // The day of "order_date" as "dd/MM/yyyy", as written; "" when it cannot be read (the time
    // then shows the text as it came).
    QString date() const;
    static QString date(const QJsonValue &orderDate);

private:
    QJsonObject m_order;
};
