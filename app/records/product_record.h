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
    double salePrice = 0;   // AmountFormat::fromJson; 0 when unreadable
    double buyPrice = 0;
    bool salePriceReadable = false;
    QString photoBase64;    // empty when there is none

    // Whether the photo's text is copied into the record; a list that shows photos later from
    // the object it keeps need not copy them.
    enum class Photo { Copied, Left };
    static ProductRecord fromJson(const QJsonValue &value, Photo photo = Photo::Copied);
    // The same record with texts of its own, sharing nothing with this one's.
    ProductRecord detached() const;

    // The prices as the catalogue shows them (AmountFormat::money: an unreadable price as it came).
    static QString salePriceText(const QJsonObject &product);
    static QString buyPriceText(const QJsonObject &product);
    // The photo's base64 text; empty when there is none.
    static QString photoOf(const QJsonObject &product);
};
