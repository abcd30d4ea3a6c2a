#pragma once

#include "records/expense_record.h"
#include "services/idempotency_key.h"
#include "services/service_client.h"
#include "services/service_request.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <optional>

// The shop's expenses on its server: the categories it files them under, the expenses of a
// range of days, recording, changing and deleting one, and their totals. Answers only: the
// screens show what follows. Nothing is sent while no shop is signed in.
class ApiExpense
{
public:
    explicit ApiExpense(ServiceClient client) : m_client(std::move(client)) { }

    // What the shop records or changes.
    struct Entry
    {
        QString date; // yyyy-MM-dd
        qint64 amount = 0;
        QString category;
        QString note;
    };

    // The shop's categories; empty when the request failed.
    QCoro::Task<QStringList> categories() const;
    // The expenses from `dateStart` to `dateEnd` (yyyy-MM-dd, either empty), newest first; nothing
    // when the request failed.
    QCoro::Task<std::optional<QList<ExpenseRecord>>> list(QString dateStart, QString dateEnd, int limit, int offset) const;
    // The same page as the server sent it.
    QCoro::Task<std::optional<QJsonArray>> listPage(QString dateStart, QString dateEnd, int limit, int offset) const;
    // Replaces the shop's categories with `names`, in order: the list as the server saved it, or
    // nothing when it refused (the error hook has shown why) or the answer was not a list.
    QCoro::Task<std::optional<QStringList>> saveCategories(QStringList names) const;
    // Records an expense once: the same key while the entry is unchanged (`key` is renewed after a
    // success).
    QCoro::Task<WriteResult> create(Entry entry, IdempotencyKey *key) const;
    QCoro::Task<WriteResult> update(int id, Entry entry) const;
    QCoro::Task<WriteResult> remove(int id) const;
    // Totals of the range: "total", "count", "by_category", "by_month"; empty when the request failed.
    QCoro::Task<QJsonObject> summary(QString dateStart, QString dateEnd) const;

private:
    ServiceClient m_client;
};
