#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <variant>

// A JSON object that keeps its keys in the order they were added (QJsonObject sorts them).
// Request bodies whose key order the server sees are built with it.
class OrderedJson
{
public:
    OrderedJson &add(const QString &key, const QJsonValue &value);
    OrderedJson &add(const QString &key, const OrderedJson &object);
    OrderedJson &add(const QString &key, const QList<OrderedJson> &objects);

    QByteArray toJson() const;
    QJsonObject toObject() const;
    QStringList keys() const;

private:
    using Value = std::variant<QJsonValue, OrderedJson, QList<OrderedJson>>;
    QList<std::pair<QString, Value>> m_entries;
};
