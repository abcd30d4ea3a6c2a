#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One expense of the shop as the server sends it ("/expense/list"), read defensively: a field of
// the wrong kind reads as empty, an unreadable amount as 0.
struct ExpenseRecord
{
    int id = 0;
    QString date; // yyyy-MM-dd
    double amount = 0;
    QString category;
    QString note;

    static ExpenseRecord fromJson(const QJsonValue &value);
};
