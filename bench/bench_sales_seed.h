/*
 * Gives a benchmark a running shop server with a long sales history. openShop() starts the server
 * on a fresh database file, signs the app in and then calls seed(), which writes the rows through
 * an SQLite connection of its own while the server is running. The order matters: signing in
 * supplies the user id that the seeded rows belong to.
 */
#pragma once

// Days of sales written straight into a shop server's SQLite database, for the benchmarks that
// read them back through the server (the sales report, its export).
#include "shop_server_process.h"
#include "test_app.h"

#include "services/session.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <cstdio>

namespace BenchSalesSeed {

// Adds `days` days of sales before the demo shop's own (which cover its last month).
inline bool seed(const QString &file, int userId, int days, int perDay)
{
    // A named connection leaves the process's default database connection alone.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(file);
    if (!db.open())
        return false;
    QSqlQuery query(db);
    // The running server uses the same file, so a lock it holds is waited for, up to 10 seconds,
    // instead of failing the write at once.
    query.exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    // One transaction for all rows: committing each insert by itself would make SQLite sync the
    // file every time and slow a large seeding badly.
    db.transaction();
    QSqlQuery sale(db);
    sale.prepare(QStringLiteral("INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, total_capital, total_profit, payment_date) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery line(db);
    line.prepare(QStringLiteral("INSERT INTO payment_items (payment_id, product_id, product_name, quantity, buy_price, sale_price) VALUES (?, ?, ?, ?, ?, ?)"));
    QSqlQuery shipment(db);
    shipment.prepare(QStringLiteral("INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
                                    "company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, tracking_number, created_at) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Day 0 lies 40 days back and each further day one earlier, which keeps clear of the demo
    // shop's month.
    const QDateTime start = QDateTime::currentDateTime().addDays(-40);
    for (int day = 0; day < days; ++day) {
        for (int s = 0; s < perDay; ++s) {
            const QString code = QStringLiteral("BN-%1-%2").arg(day).arg(s);
            // Sales of a day are ten minutes apart, going backwards, so sale 6 is an hour before
            // sale 0. From 144 sales a day on, they run into the times of the day before.
            const QString when = start.addDays(-day).addSecs(-s * 600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            // Totals run from 20000 to 69000 in steps of 1000: day 3, sale 49 gives 52 % 50 = 2,
            // so 22000.
            const qint64 total = 20000 + 1000 * ((day + s) % 50);
            // Values are bound by position and must follow the column list above. For a total of
            // 22000 they are discount 1000, payment 21000, capital 11000 and profit 10000.
            sale.addBindValue(userId);
            sale.addBindValue(code);
            sale.addBindValue(total);
            sale.addBindValue(1000);
            sale.addBindValue(total - 1000);
            sale.addBindValue(total / 2);
            sale.addBindValue(total - 1000 - total / 2);
            sale.addBindValue(when);
            if (!sale.exec())
                return false;
            // The new row's id ties the two item lines to their sale and also makes the shipment's
            // tracking number distinct.
            const qint64 id = sale.lastInsertId().toLongLong();
            for (int l = 0; l < 2; ++l) {
                line.addBindValue(id);
                line.addBindValue(l + 1);
                line.addBindValue(l == 0 ? QStringLiteral("ເສື້ອຍືດ ສີຂາວ") : QStringLiteral("ໝວກ ກັນແດດ"));
                line.addBindValue(1 + l);
                line.addBindValue(5000);
                line.addBindValue(total / 2);
                line.exec();
            }
            // Every fifth sale is also shipped: with 12 sales a day these are sales 0, 5 and 10.
            if (s % 5 == 0) {
                // Fifteen values in the order of the columns named in the prepared statement; a
                // column added there needs its value at the same place here.
                const QVariantList values{userId, code, QStringLiteral("ເສື້ອຍືດ ສີຂາວ, ໝວກ ກັນແດດ"), total, QStringLiteral("ນາງ ແກ້ວ"), QStringLiteral("2055512345"),
                                          QStringLiteral("ວຽງຈັນ"), QStringLiteral("ອານຸສິດ"), when, when, QStringLiteral("ປາຍທາງ"), QStringLiteral("false"),
                                          QStringLiteral("ສໍາເລັດ"), QStringLiteral("AN-%1").arg(id), when};
                for (const QVariant &value : values)
                    shipment.addBindValue(value);
                shipment.exec();
            }
        }
    }
    const bool ok = db.commit();
    db.close();
    return ok;
}


// The shop server on a database of its own in `dir`, `app` signed in to its demo shop, and
// `days` days of `perDay` sales seeded before the demo shop's own. False, with the reason
// printed, when a step fails.
inline bool openShop(QTemporaryDir &dir, ShopServerProcess &server, TestApp &app, int days, int perDay)
{
    const QString database = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!server.start(QStringLiteral(BRISKO_SERVER_BINARY), {QStringLiteral("--database"), database})) {
        std::fprintf(stderr, "the shop server did not start\n");
        return false;
    }
    // Has to come before seeding, which reads the signed-in user's id from the app's preferences.
    if (!app.signInToDemoShop(server.baseUrl())) {
        std::fprintf(stderr, "could not sign in to the demo shop\n");
        return false;
    }
    if (!seed(database, int(Session::userId(app.prefs())), days, perDay)) {
        std::fprintf(stderr, "seeding failed\n");
        return false;
    }
    return true;
}

} // namespace BenchSalesSeed
