#pragma once

#include <QJsonValue>
#include <QString>
#include <optional>

// Amounts as the payment fields show them: "," between thousands, at most three decimals and
// no trailing zeros (15000 -> "15,000", 12.5 -> "12.5"). The money format of the summaries is
// Config::currencyFormat.
namespace AmountFormat {

QString format(double amount);
// A field's text read back: every "," removed, the rest parsed as a real number; an empty or
// unreadable text reads as 0.
double read(const QString &text);
// What a field keeps of typed text: its digits only, grouped ("12a345" -> "12,345"). Empty
// when no digit was typed.
QString groupTyped(const QString &typed);

// The one reading of an amount the server sends (a price, a total, a sale): a number, or a
// text of one with or without "," between thousands; decimals are kept ("1500.5" is 1500.5
// everywhere). Nothing for anything else, or for a number that is not finite.
std::optional<double> fromJson(const QJsonValue &value);
// Such an amount as the screens that list money show it ("1,500.50", Config::currencyFormat);
// an unreadable text as it came, and "-" when there is nothing to show.
QString money(const QJsonValue &value);
// Such an amount as whole kip with "," between thousands ("#,##0", as the reports and their
// exports show it); an unreadable text as it came, and "-" when there is nothing to show.
QString grouped(const QJsonValue &value);

} // namespace AmountFormat
