#pragma once

#include <QString>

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

} // namespace AmountFormat
