/*
 * Fills a database with a ready-made shop: an account, products with drawn pictures, orders, four
 * weeks of sales, parcels and a carrier login. fillDemoShop writes only while there are no users;
 * fillDemoShipments can then top up that shop's parcels to a wanted number. Both write through
 * Writer, which throws when a statement fails, inside one transaction that is rolled back on an
 * exception. Dates are counted back from the given `now`. The sales work on an in-memory copy of
 * the stock, which is written back after them.
 */
#include "demo_shop.h"

#include "crypto.h"
#include "shop_database.h"
#include "shop_server.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// The texts are pointers to literals, which lets the table be constexpr; QString::fromUtf16
// converts them where a row is written. Prices fit an int, but sums over quantities are made in
// qint64.
struct DemoProduct
{
    const char16_t *name;
    const char16_t *unit;
    int buy;
    int sale;
};

// Prices in kip, as a small mixed shop in Vientiane might have them.
constexpr DemoProduct products[] = {
    {u"ກາເຟເຢັນ", u"ແກ້ວ", 9000, 15000},           {u"ຊາໄຂ່ມຸກ", u"ແກ້ວ", 10000, 18000},
    {u"ນ້ຳດື່ມ ຂະໜາດນ້ອຍ", u"ແກັດ", 30000, 42000}, {u"ເຂົ້າໜົມປັງ", u"ຖົງ", 6000, 10000},
    {u"ສະບູ່ ຫອມ", u"ກ້ອນ", 7000, 12000},          {u"ຢາສີຟັນ", u"ຫຼອດ", 11000, 18000},
    {u"ເສື້ອຢືດ ຝ້າຍ", u"ໂຕ", 45000, 85000},        {u"ໂສ້ງຢີນ", u"ໂຕ", 120000, 210000},
    {u"ກະເປົາຜ້າ", u"ໜ່ວຍ", 35000, 65000},          {u"ໝວກ ກັນແດດ", u"ໜ່ວຍ", 25000, 50000},
    {u"ເກີບແຕະ", u"ຄູ່", 30000, 60000},            {u"ຖົງຕີນ", u"ຄູ່", 8000, 15000},
    {u"ສາຍສາກ USB-C", u"ເສັ້ນ", 15000, 35000},       {u"ຫູຟັງ", u"ອັນ", 60000, 120000},
    {u"ພາວເວີແບງ", u"ອັນ", 110000, 180000},         {u"ເຄສໂທລະສັບ", u"ອັນ", 12000, 30000},
    {u"ຟີມກັນຮອຍ", u"ແຜ່ນ", 5000, 20000},           {u"ນ້ຳຫອມ", u"ຂວດ", 90000, 160000},
    {u"ຄີມກັນແດດ", u"ຫຼອດ", 55000, 95000},          {u"ລິບສະຕິກ", u"ແທ່ງ", 40000, 75000},
    {u"ແຊມພູ", u"ຂວດ", 28000, 45000},              {u"ຜ້າເຊັດໜ້າ", u"ຜືນ", 15000, 30000},
    {u"ເຂົ້າໜຽວ", u"ກິໂລ", 12000, 17000},           {u"ແຈ່ວບອງ", u"ກະປຸກ", 15000, 25000},
    {u"ໄສ້ອົ່ວ", u"ກິໂລ", 80000, 120000},           {u"ໝາກມ່ວງ ແຫ້ງ", u"ຖົງ", 20000, 35000},
    {u"ກາເຟ ປາກຊ່ອງ", u"ຖົງ", 45000, 70000},        {u"ນ້ຳຜຶ້ງ", u"ຂວດ", 50000, 85000},
    {u"ທຽນຫອມ", u"ອັນ", 18000, 35000},             {u"ປື້ມບັນທຶກ", u"ຫົວ", 9000, 15000},
};

// A row holds name, phone and address, read below as client[0] to client[2]. Rows are picked with
// a written-out % 6, so a change in their number must be carried to those places.
const QString clients[][3] = {
    {u"ນາງ ແກ້ວມະນີ"_s, u"55512301"_s, u"ສາຂາ ໂພນຕ້ອງ, ບ້ານ ໂພນຕ້ອງ, ເມືອງ ຈັນທະບູລີ, ນະຄອນຫຼວງວຽງຈັນ"_s},
    {u"ທ້າວ ບຸນມີ"_s, u"55512302"_s, u"ສາຂາ ຫຼວງພະບາງ, ບ້ານ ວັດທາດ, ເມືອງ ຫຼວງພະບາງ, ແຂວງ ຫຼວງພະບາງ"_s},
    {u"ນາງ ສີດາ"_s, u"55512303"_s, u"ສາຂາ ປາກເຊ, ບ້ານ ທົ່ງຂັນຄຳ, ເມືອງ ປາກເຊ, ແຂວງ ຈຳປາສັກ"_s},
    {u"ທ້າວ ສົມພອນ"_s, u"55512304"_s, u"ສາຂາ ສະຫວັນນະເຂດ, ບ້ານ ໄຊຍະພູມ, ເມືອງ ໄກສອນ, ແຂວງ ສະຫວັນນະເຂດ"_s},
    {u"ນາງ ວັນນາ"_s, u"55512305"_s, u"ສາຂາ ວັງວຽງ, ບ້ານ ສະວາງ, ເມືອງ ວັງວຽງ, ແຂວງ ວຽງຈັນ"_s},
    {u"ທ້າວ ຄຳຫຼ້າ"_s, u"55512306"_s, u"ສາຂາ ທ່າແຂກ, ບ້ານ ນາຫີນ, ເມືອງ ທ່າແຂກ, ແຂວງ ຄຳມ່ວນ"_s},
};

// Picked with a written-out % 4, which must match the number of entries here.
const QString carriers[] = {u"ອານຸສິດ"_s, u"ຮຸ່ງອາລູນ"_s, u"ມີໄຊ"_s, u"ກຽງໄກ"_s};

QByteArray encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A small picture per product: a coloured tile with a simple figure, so each product looks different.
QString productPhoto(int index)
{
    QImage image(96, 96, QImage::Format_RGB32);
    // 37 shares no factor with 360, so the first 360 indexes get different hues: index 1 gives 37,
    // index 10 gives 370 % 360 = 10.
    const QColor base = QColor::fromHsv((index * 37) % 360, 120, 235);
    image.fill(base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(base.darker(150));
    switch (index % 3) {
    case 0: painter.drawEllipse(QRectF(20, 20, 56, 56)); break;
    case 1: painter.drawRoundedRect(QRectF(22, 18, 52, 60), 8, 8); break;
    default: painter.drawPolygon(QPolygonF({QPointF(48, 16), QPointF(80, 78), QPointF(16, 78)})); break;
    }
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(QRectF(36, 30, 14, 14));
    // Painting has to be finished before the image is read for encoding.
    painter.end();
    return QString::fromLatin1(encode(image, "JPEG", 70).toBase64());
}

QString shopLogo()
{
    // A new image holds undefined pixels, so it is filled first. The alpha channel, kept by PNG
    // but not by JPEG, leaves the corners around the disc transparent.
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8d, 0x3b, 0x1f));
    painter.drawEllipse(QRectF(4, 4, 192, 192));
    painter.setBrush(QColor(0xf6, 0xc3, 0x4b));
    painter.drawRoundedRect(QRectF(55, 70, 90, 75), 10, 10);
    painter.setBrush(QColor(0x8d, 0x3b, 0x1f));
    painter.drawRect(QRectF(95, 70, 10, 75));
    painter.end();
    return QString::fromLatin1(encode(image, "PNG").toBase64());
}

// Binds the values to the question marks in order and turns a database error into an exception,
// which the callers catch to roll back. A statement counts as an insert only if it starts with
// INSERT in capitals, and the returned id is meant for those.
class Writer
{
public:
    explicit Writer(QSqlDatabase db) : m_db(db) {}
    qint64 run(const QString &statement, const QVariantList &values)
    {
        QSqlQuery query(m_db);
        query.prepare(statement.startsWith(u"INSERT"_s) ? withNewId(m_db, statement) : statement);
        for (const QVariant &value : values) {
            // A null QString would be bound as NULL; it is stored as empty text instead, as for a
            // parcel without a tracking number. An untyped QVariant() passes this test and does
            // become NULL, which cancelled_at relies on.
            if (value.typeId() == QMetaType::QString && value.toString().isNull())
                query.addBindValue(u""_s);
            else
                query.addBindValue(value);
        }
        if (!query.exec())
            throw std::runtime_error(query.lastError().text().toStdString());
        return newId(query);
    }

private:
    QSqlDatabase m_db;
};

} // namespace

// Returns true without writing when the users table holds any account, not just the demo one, so a
// repeated call changes nothing. `error` is set on failure only and must not be null.
bool fillDemoShop(const QString &connectionName, const QByteArray &carrierKey, const QDateTime &now, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QSqlQuery existing(db);
    if (!existing.exec(u"SELECT COUNT(*) FROM users"_s) || !existing.next()) {
        *error = existing.lastError().text();
        return false;
    }
    if (existing.value(0).toLongLong() > 0)
        return true;

    // The fixed seed repeats the same sequence of draws, so adding or removing one shifts those
    // after it. The codes made by crypto::randomCode do not follow this seed.
    QRandomGenerator random(20240501);
    Writer w(db);
    const auto stamp = [](const QDateTime &time) { return ShopServer::stamp(time); };
    db.transaction();
    try {
        // The dates are staggered so that the history holds together: the account is 60 days old,
        // the products 50, the carrier login 30, and the sales begin 27 days back.
        const qint64 user = w.run(u"INSERT INTO users (name, phone, email, password_hash, logo, platform_order, created_at) "
                                  u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                                  {u"ຮ້ານ ບຣິສໂກ ເດໂມ"_s, QString::fromUtf16(demoPhone), QString::fromUtf16(demoEmail),
                                   crypto::hashPassword(QString::fromUtf16(demoPassword)), shopLogo(),
                                   u"Facebook, TikTok, WhatsApp"_s, stamp(now.addDays(-60))});

        // `stock` is the running count during the sales. The lines of a sale point into this list,
        // so it must not grow once the sales have begun.
        struct Stock { qint64 id; int stock; const DemoProduct *product; };
        QList<Stock> stock;
        int index = 0;
        for (const DemoProduct &p : products) {
            // bounded(80) gives 0 to 79, so a product starts with 40 to 119 pieces. The code below
            // is padded to three digits: index 0 becomes P001 and index 29 P030, and later
            // statements pick products by these codes.
            const int quantity = 40 + int(random.bounded(80));
            const qint64 id = w.run(u"INSERT INTO products (user_id, product_name, product_code, product_quantity, product_unit, "
                                    u"buy_price, sale_price, product_photo, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                    {user, QString::fromUtf16(p.name), u"P%1"_s.arg(index + 1, 3, 10, QLatin1Char('0')), quantity,
                                     QString::fromUtf16(p.unit), p.buy, p.sale, productPhoto(index), stamp(now.addDays(-50)),
                                     stamp(now.addDays(-50))});
            stock.append({id, quantity, &p});
            ++index;
        }
        // Two products come without a photo, as real catalogues do.
        w.run(u"UPDATE products SET product_photo = NULL WHERE user_id = ? AND product_code IN ('P029', 'P030')"_s, {user});

        // Online orders: the older ones were sold, the newest still wait.
        const QStringList platforms = {u"Facebook"_s, u"TikTok"_s, u"WhatsApp"_s};
        QStringList soldOrders;
        // Orders lie two days apart: i = 0 is 20 days back, i = 7 is 6 days back. The first five,
        // from 20, 18, 16, 14 and 12 days back, go into soldOrders for the sales below.
        for (int i = 0; i < 8; ++i) {
            const QString number = u"OD"_s + now.addDays(-(20 - i * 2)).toString(u"yyMMdd"_s) + crypto::randomCode(4);
            w.run(u"INSERT INTO orders (user_id, order_number, platform_order, order_date) VALUES (?, ?, ?, ?)"_s,
                  {user, number, platforms.at(i % 3), stamp(now.addDays(-(20 - i * 2)).addSecs(-3600 * (i + 1)))});
            if (i < 5)
                soldOrders.append(number);
        }

        // Four weeks of sales; some of them shipped.
        int shipmentCount = 0;
        int orderIndex = 0;
        for (int daysAgo = 27; daysAgo >= 0; --daysAgo) {
            const int sales = 2 + int(random.bounded(4));
            for (int s = 0; s < sales; ++s) {
                // Sale s falls in hour 8 + 2s or the one after, which keeps a day's sales in
                // order: s = 0 at 8 or 9, s = 1 at 10 or 11, s = 4 at 16 or 17. Only on the
                // current day can the time lie after `now`, and such a sale is skipped.
                const QDateTime when = QDateTime(now.date().addDays(-daysAgo), QTime(8 + s * 2 + int(random.bounded(2)), int(random.bounded(60)), int(random.bounded(60))));
                if (when > now)
                    continue;
                QString code;
                // An order is paid the day after it was placed, and its number becomes the payment
                // code: orderIndex 0 matches daysAgo 19, the next ones 17, 15, 13 and 11. Taking
                // one moves orderIndex on, so the day's other sales get a PM code.
                if (orderIndex < soldOrders.size() && daysAgo == 20 - orderIndex * 2 - 1)
                    code = soldOrders.at(orderIndex++);
                else
                    code = u"PM"_s + when.toString(u"yyMMdd"_s) + crypto::randomCode(5);
                const int lineCount = 1 + int(random.bounded(3));
                qint64 total = 0, capital = 0;
                QList<std::pair<Stock *, int>> lines;
                for (int l = 0; l < lineCount; ++l) {
                    // A reference, so the pieces taken here lower the count that later lines and
                    // sales see. A product drawn twice in one sale gets two lines; a line asking
                    // for more than is left is dropped.
                    Stock &item = stock[int(random.bounded(qsizetype(stock.size())))];
                    const int quantity = 1 + int(random.bounded(3));
                    if (item.stock < quantity)
                        continue;
                    item.stock -= quantity;
                    total += qint64(item.product->sale) * quantity;
                    capital += qint64(item.product->buy) * quantity;
                    lines.append({&item, quantity});
                }
                if (lines.isEmpty())
                    continue;
                // About one sale in five gets 5000 off; the cheapest product costs 10000, so the
                // payment stays above zero. Example: two pieces bought at 9000 and sold at 15000
                // give total 30000, capital 18000, payment 25000 and profit 7000.
                const qint64 discount = random.bounded(5) == 0 ? 5000 : 0;
                // The first sale of the day nine days back is cancelled: its amounts are stored as
                // 0, its lines are kept, and the loop over them returns the quantities to the
                // stock.
                const bool cancelled = daysAgo == 9 && s == 0;
                const qint64 payment = w.run(u"INSERT INTO payments (user_id, payment_code, total_amount, total_discount, total_payment, "
                                             u"total_capital, total_profit, payment_date, cancelled, cancelled_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                             {user, code, cancelled ? 0 : total, cancelled ? 0 : discount, cancelled ? 0 : total - discount,
                                              cancelled ? 0 : capital, cancelled ? 0 : total - discount - capital, stamp(when), cancelled ? 1 : 0,
                                              cancelled ? QVariant(stamp(when.addSecs(600))) : QVariant()});
                QStringList names;
                for (const auto &[item, quantity] : lines) {
                    w.run(u"INSERT INTO payment_items (payment_id, product_id, product_name, quantity, buy_price, sale_price) VALUES (?, ?, ?, ?, ?, ?)"_s,
                          {payment, item->id, QString::fromUtf16(item->product->name), quantity, item->product->buy, item->product->sale});
                    if (cancelled)
                        item->stock += quantity;
                    names.append(QString::fromUtf16(item->product->name));
                }
                // Roughly every other sale goes out as a parcel; the statuses follow its age.
                if (cancelled || random.bounded(2) == 0)
                    continue;
                // An index into trackingStatuses(), which needs at least 9 entries. Parcels older
                // than 14 days get 6, 7 or 8; newer ones walk through 0 to 8 with shipmentCount.
                // The count is raised before the client and carrier are picked, so the first
                // parcel uses index 1 of both.
                const int status = daysAgo > 14 ? 6 + int(random.bounded(3)) : (shipmentCount % 9);
                ++shipmentCount;
                const auto &client = clients[shipmentCount % 6];
                // Below status 2 there is no number yet: the null string reaches Writer and is
                // stored as empty text. The others get LA and six digits.
                const QString number = status >= 2 ? u"LA%1"_s.arg(100000 + random.bounded(900000)) : QString();
                const QString carrier = carriers[shipmentCount % 4];
                // The update date is two days after the sale, or fewer if that would pass today:
                // qMin(1, 2) = 1 for yesterday's sale. The notify flags are set for statuses 3 and
                // 4 alone.
                w.run(u"INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
                      u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, tracking_number, "
                      u"notify_arrived, notify_delivered, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {user, code, names.join(u", "_s), total - discount, client[0], client[1], client[2],
                       carrier, stamp(when), stamp(when.addDays(qMin(daysAgo, 2))), ShopServer::paymentTypes().at(shipmentCount % 2),
                       shipmentCount % 3 == 0 ? u"true"_s : u"false"_s, ShopServer::trackingStatuses().at(status), number,
                       status == 3 ? 1 : 0, status == 4 ? 1 : 0, stamp(when)});
            }
        }
        // Make sure every status shows at least once, whatever the dice said.
        for (int status = 0; status < 9; ++status) {
            // This query uses the connection of the open transaction, so it sees the parcels just
            // written. A missing status 5, for example, gets a parcel with product and client
            // index 5, carrier index 5 % 4 = 1, a date 6 days back, number LA700005 and no payment
            // code.
            QSqlQuery has(db);
            has.prepare(u"SELECT 1 FROM trackings WHERE user_id = ? AND tracking_status = ?"_s);
            has.addBindValue(user);
            has.addBindValue(ShopServer::trackingStatuses().at(status));
            if (has.exec() && has.next())
                continue;
            const auto &client = clients[status % 6];
            const QDateTime when = now.addDays(-(status + 1));
            w.run(u"INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
                  u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, tracking_number, "
                  u"notify_arrived, notify_delivered, created_at) VALUES (?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'false', ?, ?, ?, ?, ?)"_s,
                  {user, QString::fromUtf16(products[status].name), qint64(products[status].sale), client[0], client[1], client[2],
                   carriers[status % 4], stamp(when), stamp(when), ShopServer::paymentTypes().at(0), ShopServer::trackingStatuses().at(status),
                   status >= 2 ? u"LA%1"_s.arg(700000 + status) : QString(), status == 3 ? 1 : 0, status == 4 ? 1 : 0, stamp(when)});
        }
        // The products were inserted with their starting stock, so what the sales left is written
        // now. It has to happen before P015 is set to 0, or it would overwrite that.
        for (const Stock &item : std::as_const(stock))
            w.run(u"UPDATE products SET product_quantity = ? WHERE id = ?"_s, {item.stock, item.id});
        // One product sold out, so the counter's out-of-stock message can be seen.
        w.run(u"UPDATE products SET product_quantity = 0 WHERE user_id = ? AND product_code = 'P015'"_s, {user});

        // The password is stored sealed with carrierKey, so opening it later takes the same key.
        w.run(u"INSERT INTO logistics (user_id, logistics_name, user_lg, password_sealed, token, created_at) VALUES (?, ?, ?, ?, NULL, ?)"_s,
              {user, u"ອະນຸສິດ"_s, QString::fromUtf16(demoPhone), crypto::seal(carrierKey, "demo-carrier-password"), stamp(now.addDays(-30))});
        // A failed commit is thrown as well, to share the way out: rollback, error text, false.
        // The users table is then still empty, so a later call can start over.
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    } catch (const std::exception &e) {
        db.rollback();
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// `total` is a target, not a number to add: with 60 parcels present and a total of 1000, the loop
// writes 940 rows, i = 60 to 999; with enough present it writes none. The shop is found by its
// demo email, so fillDemoShop must have made it first. Only trackings rows are added, with no
// payment behind their BULK codes.
bool fillDemoShipments(const QString &connectionName, int total, const QDateTime &now, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName);
    QSqlQuery shop(db);
    shop.prepare(u"SELECT u.id, (SELECT COUNT(*) FROM trackings t WHERE t.user_id = u.id) FROM users u WHERE u.email = ?"_s);
    shop.addBindValue(QString::fromUtf16(demoEmail));
    // A query that ran but found no row leaves no valid error, hence the fixed text for that case.
    if (!shop.exec() || !shop.next()) {
        *error = shop.lastError().isValid() ? shop.lastError().text() : u"There is no demo shop"_s;
        return false;
    }
    const qint64 user = shop.value(0).toLongLong();
    const int have = shop.value(1).toInt();
    Writer w(db);
    db.transaction();
    try {
        for (int i = have; i < total; ++i) {
            const int status = i % 9;
            const auto &client = clients[i % 6];
            const DemoProduct &product = products[i % std::size(products)];
            // Row i is dated i + 1 minutes before `now`; 60LL keeps the product in 64 bits.
            // Example: i = 60 gives 61 minutes back, status 60 % 9 = 6, product and client index
            // 0, code BULK000061 and number LB100060.
            const QString when = ShopServer::stamp(now.addSecs(-60LL * (i + 1)));
            w.run(u"INSERT INTO trackings (user_id, payment_code, product_detail, sale_price, client_name, client_phone, client_address, "
                  u"company_logistic, date_order, date_update, pay_option, pay_hipping, tracking_status, tracking_number, "
                  u"notify_arrived, notify_delivered, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?)"_s,
                  {user, u"BULK%1"_s.arg(i + 1, 6, 10, QLatin1Char('0')), QString::fromUtf16(product.name), qint64(product.sale), client[0], client[1],
                   client[2], carriers[i % 4], when, when, ShopServer::paymentTypes().at(i % 2), i % 3 == 0 ? u"true"_s : u"false"_s,
                   ShopServer::trackingStatuses().at(status), status >= 2 ? u"LB%1"_s.arg(100000 + i) : QString(), when});
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    } catch (const std::exception &e) {
        db.rollback();
        *error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

} // namespace brisko::server
