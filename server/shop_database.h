#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace brisko::server {

// Where the shops' data lives: one SQLite file (one process), or a PostgreSQL database that
// several server processes share.
enum class Backend { SQLite, PostgreSQL };

// True for "postgresql://user@host:port/database" (or "postgres://..."); anything else is a file.
bool isPostgresLocation(const QString &location);

// Opens the database under the given connection name (creating a SQLite file when needed) and
// applies every schema step it lacks, in one transaction. On SQLite every committed transaction
// is on disk before the commit returns; on PostgreSQL every transaction is serializable.
bool openShopDatabase(const QString &location, const QString &connectionName, QString *error);

// Only connects to "postgresql://user@host:port/database", under the given connection name.
bool connectPostgres(const QString &location, const QString &connectionName, QString *error);

Backend backendOf(const QSqlDatabase &db);

// An INSERT whose new row's id is wanted, as the backend needs it written, and that id after
// the statement ran.
QString withNewId(const QSqlDatabase &db, const QString &insert);
qint64 newId(QSqlQuery &query);

} // namespace brisko::server
