/*
 * Collects key and value pairs in a list and writes them as JSON text in that same order. Nested
 * objects and lists of objects are written recursively, so their order is kept as well; plain
 * values go through scalar(). Objects passed as a QJsonValue have their keys sorted by Qt.
 */
#include "config/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QByteArray scalar(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A lone value: written inside an array, then the brackets taken off.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

} // namespace

// Nothing is replaced: adding a key twice writes it twice. Returning the object allows calls to be
// chained.
OrderedJson &OrderedJson::add(const QString &key, const QJsonValue &value)
{
    m_entries.append({key, value});
    return *this;
}

OrderedJson &OrderedJson::add(const QString &key, const OrderedJson &object)
{
    m_entries.append({key, object});
    return *this;
}

OrderedJson &OrderedJson::add(const QString &key, const QList<OrderedJson> &objects)
{
    m_entries.append({key, objects});
    return *this;
}

QByteArray OrderedJson::toJson() const
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &[key, value] : m_entries) {
        if (!first)
            out += ',';
        first = false;
        // The key goes through scalar() too, which adds the quotes and escapes special characters.
        out += scalar(key) + ':';
        if (const auto *plain = std::get_if<QJsonValue>(&value)) {
            out += scalar(*plain);
        } else if (const auto *object = std::get_if<OrderedJson>(&value)) {
            out += object->toJson();
        } else {
            // An empty list is written as "[]".
            out += '[';
            const auto &list = std::get<QList<OrderedJson>>(value);
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (i)
                    out += ',';
                out += list.at(i).toJson();
            }
            out += ']';
        }
    }
    return out + '}';
}

// Reads the written text back, so the result is sorted by key and holds a repeated key once.
QJsonObject OrderedJson::toObject() const
{
    return QJsonDocument::fromJson(toJson()).object();
}

// Top-level names in the order added, repeats included.
QStringList OrderedJson::keys() const
{
    QStringList names;
    for (const auto &entry : m_entries)
        names << entry.first;
    return names;
}
