#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <optional>

// Readers for request fields. Each one throws ApiError(400) naming the field when it is missing
// or of the wrong type, so handlers read their input in a few lines and never see bad values.
namespace brisko::server::input {

constexpr int shortText = 500;
constexpr int longText = 4000;

QString text(const QJsonObject &body, const QString &key, int maxLength = shortText);
QString nonEmptyText(const QJsonObject &body, const QString &key, int maxLength = shortText);
// Absent or null gives nullopt; another type than text is refused.
std::optional<QString> optionalText(const QJsonObject &body, const QString &key, int maxLength = shortText);

// A whole number sent either as a JSON number or as text ("15000", "-3"). Commas are not accepted.
qint64 wholeNumber(const QJsonObject &body, const QString &key, bool allowNegative = false);
std::optional<qint64> optionalWholeNumber(const QJsonObject &body, const QString &key);
// A record id: a positive whole number, as a number or as text.
qint64 id(const QJsonObject &body, const QString &key);
// A real amount (prices in a cart), as a number or as text; never negative.
double amount(const QJsonObject &body, const QString &key);
// Base64 text of a picture (strictly decoded); null or absent gives nullopt.
std::optional<QString> optionalPicture(const QJsonObject &body, const QString &key);

QString queryText(const QUrlQuery &query, const QString &key, int maxLength = shortText);
qint64 queryWholeNumber(const QUrlQuery &query, const QString &key, qint64 fallback, qint64 min, qint64 max);
// yyyy-MM-dd, or empty.
QString queryDate(const QUrlQuery &query, const QString &key);

bool parseWhole(const QString &text, qint64 *value, bool allowNegative);

} // namespace brisko::server::input
