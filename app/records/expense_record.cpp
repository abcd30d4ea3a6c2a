/*
 * Turns one JSON expense into a plain struct; a value that is not an object gives id 0, amount 0
 * and empty texts.
 */
#include "records/expense_record.h"

#include "kit/amount_format.h"
#include "records/record_field.h"

ExpenseRecord ExpenseRecord::fromJson(const QJsonValue &value)
{
    const QJsonObject record = RecordField::object(value);
    ExpenseRecord expense;
    expense.id = RecordField::id(record.value(QStringLiteral("id")));
    expense.date = RecordField::text(record.value(QStringLiteral("expense_date")));
    // After this fallback an unreadable amount cannot be told from a real 0.
    expense.amount = AmountFormat::fromJson(record.value(QStringLiteral("amount"))).value_or(0);
    expense.category = RecordField::text(record.value(QStringLiteral("category")));
    expense.note = RecordField::text(record.value(QStringLiteral("note")));
    return expense;
}
