#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrlQuery>

#include <optional>
#include <utility>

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
// The most kip one sale, one price or one parcel may come to: far beyond what a shop sells at
// once, and far enough below the 64-bit limit that a shop's totals over a lifetime of sales
// still add up.
constexpr qint64 maxKip = 10'000'000'000'000;
// `a + b` for totals of money; a sum past the 64-bit limit is refused (422) rather than wrapped.
qint64 addKip(qint64 a, qint64 b);
// The whole number `key` as an amount of kip: 0 to maxKip.
qint64 kipNumber(const QJsonObject &body, const QString &key);

// An amount of money in whole kip, as a number or as text ("15000", 15000, 15000.0); never
// negative. A fraction of a kip is refused rather than rounded.
qint64 kip(const QJsonObject &body, const QString &key);
// Base64 text of a picture (strictly decoded, and decodable as an image no larger than
// maxPictureSide each way); null or absent gives nullopt.
constexpr int maxPictureSide = 4096;
std::optional<QString> optionalPicture(const QJsonObject &body, const QString &key);

QString queryText(const QUrlQuery &query, const QString &key, int maxLength = shortText);
qint64 queryWholeNumber(const QUrlQuery &query, const QString &key, qint64 fallback, qint64 min, qint64 max);
// The page size "limit" of a paged list: at least 1; a larger value than maxPageSize is answered
// with maxPageSize entries, so one request never reads the whole database.
// Large enough for a list's reload, which asks for every row loaded so far in one request.
constexpr qint64 maxPageSize = 5000;
qint64 queryLimit(const QUrlQuery &query, qint64 fallback);
// yyyy-MM-dd, or empty.
QString queryDate(const QUrlQuery &query, const QString &key);
// "date_start" and "date_end" as queryDate reads them, in order: a start after the end is read
// the other way round.
std::pair<QString, QString> queryDayRange(const QUrlQuery &query);

bool parseWhole(const QString &text, qint64 *value, bool allowNegative);

// The request field `key` named as the shop owner knows it, in Lao, for a refusal's "detail";
// a field the owner never fills in (an id, a page offset) is named by its key in quotes.
QString fieldName(const QString &key);

} // namespace brisko::server::input
