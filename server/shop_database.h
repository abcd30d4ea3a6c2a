#pragma once

#include <QString>

namespace brisko::server {

// Opens (creating when needed) the SQLite file under the given connection name and brings its
// tables up to date. Every committed transaction is on disk before the commit returns.
bool openShopDatabase(const QString &path, const QString &connectionName, QString *error);

} // namespace brisko::server
