#pragma once

#include "config/ordered_json.h"

#include <QString>
#include <QVariantMap>

// One line of the cart; its fields in the order the server receives them.
struct CartLine
{
    int id = 0;
    QString productName;
    int productQuantity = 1;
    double buyPrice = 0;
    double salePrice = 0;

    double amount() const { return salePrice * productQuantity; }
    OrderedJson toJson() const;
    QVariantMap toMap() const;
    static CartLine fromMap(const QVariantMap &map);
};
