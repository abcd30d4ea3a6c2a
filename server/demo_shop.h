#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace brisko::server {

// The demo shop's sign-in, printed by the server when it fills a database.
inline constexpr char16_t demoEmail[] = u"demo@brisko.la";
inline constexpr char16_t demoPhone[] = u"02055550101";
inline constexpr char16_t demoPassword[] = u"demo1234";

// Fills a database that has no account yet with one demo shop: products with small generated
// photos, a few weeks of sales, orders, shipments in every status and a connected carrier
// account. Does nothing (and returns true) when the database already holds an account.
bool fillDemoShop(const QString &connectionName, const QByteArray &carrierKey, const QDateTime &now, QString *error);

// Adds generated shipments to the demo shop until it holds `total` of them, one a minute back
// in time from `now`, in every status and with every carrier (for measuring long lists). A shop
// that already holds as many is left alone.
bool fillDemoShipments(const QString &connectionName, int total, const QDateTime &now, QString *error);

} // namespace brisko::server
