/*
 * Builds the expense requests, sends them through the client and turns the answers into records,
 * names or a WriteResult. The reads and the saving of categories stop before sending when no shop
 * is signed in. bodyOf() gives recording and changing an expense the same fields, and namesOf()
 * filters category lists whether they were fetched or just saved. Where the return type is
 * optional, nothing means that no usable answer came, while an empty list is a real answer.
 */
#include "services/api_expense.h"

#include "config/ordered_json.h"
#include "core/console.h"
#include "services/session.h"

#include <QJsonArray>

namespace {

// A client without preferences counts as signed out.
bool signedIn(const ServiceClient &client)
{
    Preferences *preferences = client.preferences();
    return preferences && Session::hasRecord(*preferences);
}

// The entry's fields, after its id when it has one.
OrderedJson bodyOf(const ApiExpense::Entry &entry, int id = 0)
{
    OrderedJson body;
    // Recording passes no id, so the default 0 leaves the key out; a change sends it ahead of the
    // other fields.
    if (id > 0)
        body.add(QStringLiteral("id"), id);
    body.add(QStringLiteral("expense_date"), entry.date)
        .add(QStringLiteral("amount"), entry.amount)
        .add(QStringLiteral("category"), entry.category)
        .add(QStringLiteral("note"), entry.note);
    return body;
}

// The category names of an answer: its non-empty texts.
QStringList namesOf(const QJsonArray &names)
{
    QStringList categories;
    for (const QJsonValue &name : names) {
        // Trimming is for the test alone: "  " is dropped, but " Food " keeps its spaces.
        if (name.isString() && !name.toString().trimmed().isEmpty())
            categories.append(name.toString());
    }
    return categories;
}

} // namespace

QCoro::Task<QStringList> ApiExpense::categories() const
{
    if (!signedIn(m_client))
        co_return QStringList();
    // A failed request also ends as an empty list, so the caller cannot tell it from a shop
    // without categories.
    co_return namesOf((co_await ServiceRequest::get(QStringLiteral("/expense/categories")).send(m_client)).list());
}

QCoro::Task<std::optional<QList<ExpenseRecord>>> ApiExpense::list(QString dateStart, QString dateEnd, int limit, int offset) const
{
    // The sign-in check and the request are left to listPage(); its "nothing" is passed on, apart
    // from an empty page.
    const std::optional<QJsonArray> page = co_await listPage(std::move(dateStart), std::move(dateEnd), limit, offset);
    if (!page)
        co_return std::nullopt;
    QList<ExpenseRecord> expenses;
    // No entry is skipped, so the result is as long as the page and can be counted for the next
    // offset.
    for (const QJsonValue &value : *page)
        expenses.append(ExpenseRecord::fromJson(value));
    co_return expenses;
}

// The texts are taken by value because the coroutine can be suspended after the caller's own
// strings are gone.
QCoro::Task<std::optional<QJsonArray>> ApiExpense::listPage(QString dateStart, QString dateEnd, int limit, int offset) const
{
    // An empty list here would read as a range without expenses.
    if (!signedIn(m_client))
        co_return std::nullopt;
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/expense/list"))
                                     .query(QStringLiteral("date_start"), dateStart)
                                     .query(QStringLiteral("date_end"), dateEnd)
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .send(m_client);
    co_return result.page();
}

QCoro::Task<std::optional<QStringList>> ApiExpense::saveCategories(QStringList names) const
{
    if (!signedIn(m_client))
        co_return std::nullopt;
    OrderedJson body;
    body.add(QStringLiteral("categories"), QJsonArray::fromStringList(names));
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/expense/categories"), body).send(m_client);
    const std::optional<QJsonArray> saved = result.page();
    if (!saved)
        co_return std::nullopt;
    // The server's list is what counts, filtered as in categories(), so it can differ from the
    // names sent.
    co_return namesOf(*saved);
}

QCoro::Task<WriteResult> ApiExpense::create(Entry entry, IdempotencyKey *key) const
{
    const OrderedJson body = bodyOf(entry);
    // The key is made from the same body that is sent, so an unchanged entry keeps its key and a
    // changed one does not. A null `key` gives an empty text. The object is used again after the
    // answer and must outlive the request.
    const QString idempotency = key ? key->forRequest(body.toJson()) : QString();
    const WriteResult result = WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/expense/create"), body).header("Idempotency-Key", idempotency).send(m_client));
    // Renewed after a success only: a failed attempt can be repeated under its old key, while an
    // identical new expense gets a fresh one.
    if (result.ok && key)
        key->renew();
    co_return result;
}

QCoro::Task<WriteResult> ApiExpense::update(int id, Entry entry) const
{
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/expense/update"), bodyOf(entry, id)).send(m_client));
}

QCoro::Task<WriteResult> ApiExpense::remove(int id) const
{
    OrderedJson body;
    body.add(QStringLiteral("id"), id);
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/expense/delete"), body).send(m_client));
}

QCoro::Task<QJsonObject> ApiExpense::summary(QString dateStart, QString dateEnd) const
{
    if (!signedIn(m_client))
        co_return QJsonObject();
    co_return (co_await ServiceRequest::get(QStringLiteral("/expense/summary"))
                   .query(QStringLiteral("date_start"), dateStart)
                   .query(QStringLiteral("date_end"), dateEnd)
                   .send(m_client))
        .object();
}
