#pragma once

#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// One key of each row a report screen hands its layout, as text.
inline QStringList field(const QVariantList &rows, const QString &key)
{
    QStringList out;
    for (const QVariant &row : rows)
        out << row.toMap().value(key).toString();
    return out;
}
