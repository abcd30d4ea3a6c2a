#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One product of the server's list, read defensively: a key that is missing or of the wrong
// type gives an empty text or 0, never a failure. Prices and stock travel as text.
struct ProductRecord
{
    int id = 0;
    QString name;
    QString code;           // "product_code" as the server sent it
    QString unit;
    QString stockText;      // as the server sent it, for the badge
    int stock = 0;          // whole-number reading; 0 when unreadable
    double salePrice = 0;   // real-number reading; 0 when unreadable
    double buyPrice = 0;
    bool salePriceReadable = false;
    QString photoBase64;    // empty when there is none

    static ProductRecord fromJson(const QJsonValue &value);

    // Readings shared with the other sales screens.
    static QString text(const QJsonValue &value);
    static int wholeNumber(const QJsonValue &value, bool *ok = nullptr);
    static double realNumber(const QJsonValue &value, bool *ok = nullptr);
};
