// A shop's expenses: recorded by the shop (date, amount, category, note), listed, totalled.
#include "api_error.h"
#include "json_input.h"
#include "shop_server.h"

#include <QDate>
#include <QJsonArray>
#include <QMap>
#include <QSet>

using namespace Qt::StringLiterals;

namespace brisko::server {

namespace {

// Upper limit for the list a shop saves; an empty list is refused as well.
constexpr int maxCategories = 20;
// Applies both to saved names and to the category sent with an expense. QString counts UTF-16
// units, so Lao vowel signs and tone marks above or below a letter count separately.
constexpr int categoryLength = 60;

// A day of an expense: yyyy-MM-dd within the years the shop's records take.
QString expenseDate(const QJsonObject &body)
{
    // Ten is exactly the length of yyyy-MM-dd. Parsing then refuses days that do not exist, such
    // as 2023-02-30. The text itself is returned and stored; its fixed width makes text order the
    // same as date order, which the sorting and the monthly totals below rely on.
    const QString text = input::nonEmptyText(body, u"expense_date"_s, 10).trimmed();
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!date.isValid() || date.year() < 1970 || date.year() > 2999)
        throw ApiError{400, u"\"expense_date\" must be a day written yyyy-MM-dd, from 1970 to 2999"_s};
    return text;
}

} // namespace

const QStringList &ShopServer::defaultExpenseCategories()
{
    // Rent, stock bought, shipping, wages, other.
    static const QStringList categories = {u"ຄ່າເຊົ່າ"_s, u"ຊື້ສິນຄ້າເຂົ້າຮ້ານ"_s, u"ຄ່າຂົນສົ່ງ"_s, u"ຄ່າແຮງງານ"_s, u"ອື່ນໆ"_s};
    return categories;
}

// A shop without saved rows gets the default list, so the result is never empty. Saving refuses an
// empty list, which means no rows can only stand for "nothing saved yet".
QStringList ShopServer::expenseCategoriesOf(qint64 userId)
{
    QSqlQuery query = sql(u"SELECT name FROM expense_categories WHERE user_id = ? ORDER BY position"_s, {userId});
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names.isEmpty() ? defaultExpenseCategories() : names;
}

// Adds the amounts row by row through addKip() and not with SUM in SQL, so a total past the 64-bit
// limit is refused in the same way as elsewhere. No matching rows give 0.
qint64 ShopServer::expenseTotal(qint64 userId, const QString &fromDay, const QString &untilDay)
{
    QString where = u"user_id = ?"_s;
    QVariantList values{userId};
    addRange(&where, &values, u"expense_date"_s, fromDay, untilDay);
    QSqlQuery query = sql(u"SELECT amount FROM expenses WHERE "_s + where, values);
    qint64 total = 0;
    while (query.next())
        total = input::addKip(total, query.value(0).toLongLong());
    return total;
}

QHttpServerResponse ShopServer::listExpenseCategories(Call &call)
{
    return QJsonArray::fromStringList(expenseCategoriesOf(call.userId));
}

// Replaces the shop's whole list with the one sent. Every name is checked before the first write,
// so a refused request leaves the saved list as it was. The answer holds the names as stored, that
// is, trimmed.
QHttpServerResponse ShopServer::saveExpenseCategories(Call &call)
{
    const QJsonValue value = call.body.value(u"categories"_s);
    if (!value.isArray())
        throw ApiError{400, u"\"categories\" must be a list of texts"_s};
    const QJsonArray given = value.toArray();
    if (given.isEmpty() || given.size() > maxCategories)
        throw ApiError{400, u"\"categories\" must hold 1 to %1 names"_s.arg(maxCategories)};
    QStringList names;
    QSet<QString> seen;
    for (const QJsonValue &entry : given) {
        // Trimming comes before the duplicate check, so "Rent" and " Rent " count as the same
        // name; "rent" is a different one, as the comparison minds case. toString() gives an empty
        // text for a value that is not a string, and isString() refuses it.
        const QString name = entry.toString().trimmed();
        if (!entry.isString() || name.isEmpty() || name.size() > categoryLength)
            throw ApiError{400, u"Every category must be a text of 1 to %1 characters"_s.arg(categoryLength)};
        if (seen.contains(name))
            throw ApiError{400, u"The category \"%1\" is there twice"_s.arg(name)};
        seen.insert(name);
        names.append(name);
    }
    // Expenses already recorded keep the category they were given.
    sql(u"DELETE FROM expense_categories WHERE user_id = ?"_s, {call.userId});
    // The position keeps the order in which the shop sent the names, and expenseCategoriesOf()
    // sorts by it.
    for (int position = 0; position < names.size(); ++position)
        sql(u"INSERT INTO expense_categories (user_id, position, name) VALUES (?, ?, ?)"_s, {call.userId, position, names.at(position)});
    return QJsonArray::fromStringList(names);
}

// Shared by create and update, so both accept the same values. The braces evaluate their entries
// from left to right: with several bad fields, the date is the first one reported. A missing note
// becomes an empty text.
ShopServer::ExpenseInput ShopServer::expenseInput(Call &call)
{
    ExpenseInput expense{expenseDate(call.body), input::kip(call.body, u"amount"_s),
                         input::nonEmptyText(call.body, u"category"_s, categoryLength).trimmed(),
                         input::optionalText(call.body, u"note"_s).value_or(QString()).trimmed()};
    // Zero is a valid amount for input::kip() but not for an expense, so the lower bound is
    // checked here.
    if (expense.amount < 1 || expense.amount > input::maxKip)
        throw ApiError{400, u"\"amount\" must be from 1 to 10,000,000,000,000 kip"_s};
    // Checked against the current list on updates too. An older expense whose category has since
    // been removed from the list needs a current one before it can be saved again.
    if (!expenseCategoriesOf(call.userId).contains(expense.category))
        throw ApiError{400, u"\"category\" is not one of the shop's expense categories"_s};
    return expense;
}

QHttpServerResponse ShopServer::createExpense(Call &call)
{
    const ExpenseInput expense = expenseInput(call);
    // Taken once, so created_at and updated_at are identical on a new row.
    const QString stamped = stamp(now());
    const qint64 id = insert(u"INSERT INTO expenses (user_id, expense_date, amount, category, note, created_at, updated_at) "
                             u"VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                             {call.userId, expense.date, expense.amount, expense.category, expense.note, stamped, stamped});
    return QJsonObject{{u"status"_s, true}, {u"id"_s, id}};
}

QHttpServerResponse ShopServer::updateExpense(Call &call)
{
    const qint64 id = input::id(call.body, u"id"_s);
    const ExpenseInput expense = expenseInput(call);
    // The user_id condition keeps a shop to its own rows. An id that belongs to another shop
    // changes nothing and gets the same 404 as one that does not exist. Saving unchanged values
    // still succeeds, since the databases count matched rows.
    QSqlQuery update = sql(u"UPDATE expenses SET expense_date = ?, amount = ?, category = ?, note = ?, updated_at = ? "
                           u"WHERE id = ? AND user_id = ?"_s,
                           {expense.date, expense.amount, expense.category, expense.note, stamp(now()), id, call.userId});
    if (update.numRowsAffected() < 1)
        throw ApiError{404, u"No expense with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}, {u"id"_s, id}};
}

QHttpServerResponse ShopServer::deleteExpense(Call &call)
{
    const qint64 id = input::id(call.body, u"id"_s);
    // Limited to the caller's own rows as in updateExpense(); deleting the same id a second time
    // therefore answers 404.
    QSqlQuery removed = sql(u"DELETE FROM expenses WHERE id = ? AND user_id = ?"_s, {id, call.userId});
    if (removed.numRowsAffected() < 1)
        throw ApiError{404, u"No expense with this id in this shop"_s};
    return QJsonObject{{u"status"_s, true}};
}

namespace {

// The days "date_start" to "date_end" (either may be empty) as a half-open range of days.
std::pair<QString, QString> dayRange(const QUrlQuery &query)
{
    const auto [start, end] = input::queryDayRange(query);
    // The end day itself must be included, so the open end is the day after: 2024-01-31 becomes
    // 2024-02-01. An empty end stays empty.
    const QString until = end.isEmpty() ? QString() : QDate::fromString(end, u"yyyy-MM-dd"_s).addDays(1).toString(u"yyyy-MM-dd"_s);
    return {start, until};
}

} // namespace

QHttpServerResponse ShopServer::listExpenses(Call &call)
{
    const auto [from, until] = dayRange(call.query);
    const qint64 limit = input::queryLimit(call.query, 50);
    const qint64 offset = input::queryWholeNumber(call.query, u"offset"_s, 0, 0, 1'000'000);
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    addRange(&where, &values, u"expense_date"_s, from, until);
    // Must follow addRange(): values are bound by position, and the marks for LIMIT and OFFSET
    // come last in the statement.
    values << limit << offset;
    // The id breaks ties between expenses of the same day. Without it their order could change
    // between requests, and a page could repeat or skip a row.
    QSqlQuery query = sql(u"SELECT id, expense_date, amount, category, note FROM expenses WHERE "_s + where
                              + u" ORDER BY expense_date DESC, id DESC LIMIT ? OFFSET ?"_s,
                          values);
    QJsonArray list;
    while (query.next()) {
        list.append(QJsonObject{{u"id"_s, query.value(0).toLongLong()},
                                {u"expense_date"_s, query.value(1).toString()},
                                {u"amount"_s, query.value(2).toLongLong()},
                                {u"category"_s, query.value(3).toString()},
                                {u"note"_s, query.value(4).toString()}});
    }
    return list;
}

QHttpServerResponse ShopServer::expenseSummary(Call &call)
{
    const auto [from, until] = dayRange(call.query);
    QString where = u"user_id = ?"_s;
    QVariantList values{call.userId};
    addRange(&where, &values, u"expense_date"_s, from, until);
    // One read; totals per category (in the shop's order, then any older ones) and per month.
    QSqlQuery query = sql(u"SELECT expense_date, amount, category FROM expenses WHERE "_s + where, values);
    qint64 total = 0;
    qint64 count = 0;
    // Total and number of expenses per category; operator[] starts a new entry at zero for both.
    QMap<QString, std::pair<qint64, qint64>> byCategory;
    QMap<QString, qint64> byMonth;
    while (query.next()) {
        const qint64 amount = query.value(1).toLongLong();
        ++count;
        total = input::addKip(total, amount);
        auto &category = byCategory[query.value(2).toString()];
        category.first = input::addKip(category.first, amount);
        ++category.second;
        // The first 7 characters are the month: 2024-01-31 counts towards 2024-01. QMap keeps its
        // keys sorted, so months come out oldest first, and a month without expenses does not
        // appear.
        qint64 &month = byMonth[query.value(0).toString().left(7)];
        month = input::addKip(month, amount);
    }
    // Starts from the shop's current list, then adds names found only on recorded expenses, so the
    // category totals always add up to the overall total.
    QStringList order = expenseCategoriesOf(call.userId);
    for (auto it = byCategory.cbegin(); it != byCategory.cend(); ++it) {
        if (!order.contains(it.key()))
            order.append(it.key());
    }
    QJsonArray categories;
    for (const QString &name : std::as_const(order)) {
        // value() returns zeros for a name that has no expenses, so a current category is listed
        // even when nothing was spent on it in the range.
        const auto figures = byCategory.value(name);
        categories.append(QJsonObject{{u"category"_s, name}, {u"total"_s, figures.first}, {u"count"_s, figures.second}});
    }
    QJsonArray months;
    for (auto it = byMonth.cbegin(); it != byMonth.cend(); ++it)
        months.append(QJsonObject{{u"month"_s, it.key()}, {u"total"_s, it.value()}});
    return QJsonObject{{u"total"_s, total}, {u"count"_s, count}, {u"by_category"_s, categories}, {u"by_month"_s, months}};
}

} // namespace brisko::server
