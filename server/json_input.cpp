/*
 * Reads single fields out of a JSON body or a URL query and throws ApiError at the first one that
 * does not fit, so a value that is returned has passed its checks. Readers of mandatory JSON
 * fields start at required(), while the optional ones first test for absent or null. Whole numbers
 * from JSON meet in wholeFrom() and those from a query in queryWhole(), and both leave text to
 * parseWhole(). kip() parses on its own because it also takes a fraction made of zeros.
 */
#include "json_input.h"

#include "api_error.h"

#include <QBuffer>
#include <QDate>
#include <QImageReader>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace brisko::server::input {

namespace {

// Being noreturn, it lets callers carry on below a failed check without a return of their own. A
// missing "price" reads: "price" is missing.
[[noreturn]] void refuse(const QString &key, const QString &why)
{
    throw ApiError{400, u"\""_s + key + u"\" "_s + why};
}

QJsonValue required(const QJsonObject &body, const QString &key)
{
    // A field that is present but null gets through here. The type check of the calling reader
    // then refuses it.
    const auto it = body.constFind(key);
    if (it == body.constEnd() || it->isUndefined())
        refuse(key, u"is missing"_s);
    return *it;
}

qint64 wholeFrom(const QJsonValue &value, const QString &key, bool allowNegative)
{
    qint64 result = 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        // A double holds whole numbers exactly up to 2^53, about 9.007e15, so within 1e15 the cast
        // below loses nothing. 15000.5 fails because trunc gives 15000.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e15)
            refuse(key, u"must be a whole number"_s);
        result = static_cast<qint64>(d);
    } else if (value.isString()) {
        // The sign is let through here whatever the caller allows, so that "-3" is answered with
        // "must not be negative" below and not with "must be a whole number".
        if (!parseWhole(value.toString().trimmed(), &result, true))
            refuse(key, u"must be a whole number"_s);
    } else {
        refuse(key, u"must be a whole number"_s);
    }
    if (!allowNegative && result < 0)
        refuse(key, u"must not be negative"_s);
    return result;
}

qint64 queryWhole(const QUrlQuery &query, const QString &key)
{
    qint64 value = 0;
    // A key that is present with no value, as in "?limit=", yields empty text and is refused; it
    // does not count as absent.
    if (!parseWhole(query.queryItemValue(key, QUrl::FullyDecoded).trimmed(), &value, true))
        refuse(key, u"must be a whole number"_s);
    return value;
}

} // namespace

bool parseWhole(const QString &text, qint64 *value, bool allowNegative)
{
    // Sixteen characters, sign included, stay well below the 19 digits of the largest qint64, so
    // the conversion cannot overflow.
    if (text.isEmpty() || text.size() > 16)
        return false;
    int start = 0;
    if (text.front() == u'-' || text.front() == u'+') {
        if (text.front() == u'-' && !allowNegative)
            return false;
        start = 1;
    }
    // A sign alone is not a number.
    if (start == text.size())
        return false;
    // Only 0 to 9 pass, which keeps out inner spaces, separators, exponents and the digits of
    // other scripts.
    for (int i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    }
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

QString text(const QJsonObject &body, const QString &key, int maxLength)
{
    const QJsonValue value = required(body, key);
    if (!value.isString())
        refuse(key, u"must be text"_s);
    const QString result = value.toString();
    // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
    // counts as two.
    if (result.size() > maxLength)
        refuse(key, u"is longer than %1 characters"_s.arg(maxLength));
    // "\ud800" alone is valid JSON but no character: stored, it would be ill-formed UTF-8.
    if (!result.isValidUtf16())
        refuse(key, u"holds an unpaired surrogate escape, which is not text"_s);
    return result;
}

QString nonEmptyText(const QJsonObject &body, const QString &key, int maxLength)
{
    // The length is checked before trimming, so surrounding spaces count towards maxLength even
    // though they are not returned.
    const QString result = text(body, key, maxLength).trimmed();
    if (result.isEmpty())
        refuse(key, u"must not be empty"_s);
    return result;
}

std::optional<QString> optionalText(const QJsonObject &body, const QString &key, int maxLength)
{
    // Null counts as absent, but an empty string comes back as an empty value, so callers can tell
    // "not sent" from "sent empty".
    const auto it = body.constFind(key);
    if (it == body.constEnd() || it->isNull() || it->isUndefined())
        return std::nullopt;
    return text(body, key, maxLength);
}

qint64 wholeNumber(const QJsonObject &body, const QString &key, bool allowNegative)
{
    return wholeFrom(required(body, key), key, allowNegative);
}

std::optional<qint64> optionalWholeNumber(const QJsonObject &body, const QString &key)
{
    const auto it = body.constFind(key);
    if (it == body.constEnd() || it->isNull() || it->isUndefined())
        return std::nullopt;
    return wholeFrom(*it, key, false);
}

qint64 id(const QJsonObject &body, const QString &key)
{
    // Negatives are allowed this far so that 0 and -5 get the same answer, "must be a positive
    // id".
    const qint64 value = wholeFrom(required(body, key), key, true);
    if (value <= 0)
        refuse(key, u"must be a positive id"_s);
    return value;
}

qint64 addKip(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        throw ApiError{422, u"The totals are too large to add up"_s};
    return sum;
}

qint64 kipNumber(const QJsonObject &body, const QString &key)
{
    // wholeNumber() has already refused negatives by its default, which leaves only the upper end
    // to check.
    const qint64 value = wholeNumber(body, key);
    if (value > maxKip)
        refuse(key, u"must be a number between 0 and 10,000,000,000,000"_s);
    return value;
}

qint64 kip(const QJsonObject &body, const QString &key)
{
    const QJsonValue value = required(body, key);
    double result = 0;
    if (value.isDouble()) {
        result = value.toDouble();
    } else if (value.isString()) {
        // Text is digits, with at most a fraction of zeros ("15000", "15000.00"): no exponent,
        // sign, group separator or "inf".
        static const QRegularExpression digits(u"^([0-9]{1,16})(?:\\.([0-9]{1,8}))?$"_s);
        const QRegularExpressionMatch match = digits.match(value.toString().trimmed());
        if (!match.hasMatch())
            refuse(key, u"must be a number written in digits"_s);
        // "15000.00" splits into 15000 and 00 and passes; "15000.50" has a 5 in its second part
        // and is refused.
        if (match.captured(2).contains(QRegularExpression(u"[1-9]"_s)))
            refuse(key, u"must be a whole number of kip"_s);
        result = match.captured(1).toDouble();
    } else {
        refuse(key, u"must be a number"_s);
    }
    // The range is checked before the cast at the end, since converting a double that does not fit
    // into qint64 is undefined.
    if (!std::isfinite(result) || result < 0 || result > double(maxKip))
        refuse(key, u"must be a number between 0 and 10,000,000,000,000"_s);
    if (std::trunc(result) != result)
        refuse(key, u"must be a whole number of kip"_s);
    return static_cast<qint64>(result);
}

std::optional<QString> optionalPicture(const QJsonObject &body, const QString &key)
{
    // The limit is 12,582,912 characters of Base64, which decode to at most 9 MiB. Empty text is
    // returned as it is, distinct from nullopt.
    const std::optional<QString> value = optionalText(body, key, 12 * 1024 * 1024);
    if (!value || value->isEmpty())
        return value;
    auto decoded = QByteArray::fromBase64Encoding(value->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        refuse(key, u"must be a picture in Base64"_s);
    // It must also be a picture: its header read first, so that no huge one is decoded.
    QBuffer buffer(&decoded.decoded);
    // The buffer reads the decoded bytes in place, so they must outlive the reader.
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead())
        refuse(key, u"must be a picture (JPEG, PNG, WebP or GIF) in Base64"_s);
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        refuse(key, u"must be a picture of at most %1 × %1 pixels"_s.arg(maxPictureSide));
    // Some formats do not give a size up front, so the dimensions are checked again on the decoded
    // image. Decoding also catches a valid header followed by broken data.
    const QImage image = reader.read();
    if (image.isNull() || image.width() > maxPictureSide || image.height() > maxPictureSide)
        refuse(key, u"must be a picture (JPEG, PNG, WebP or GIF) in Base64"_s);
    // The caller gets the Base64 text as it was sent; the decoded image served only as a check.
    return value;
}

QString queryText(const QUrlQuery &query, const QString &key, int maxLength)
{
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
    if (value.size() > maxLength)
        refuse(key, u"is longer than %1 characters"_s.arg(maxLength));
    return value;
}

qint64 queryWholeNumber(const QUrlQuery &query, const QString &key, qint64 fallback, qint64 min, qint64 max)
{
    if (!query.hasQueryItem(key))
        return fallback;
    const qint64 value = queryWhole(query, key);
    // Out of range is refused here, not clamped. The fallback above is returned without this
    // check.
    if (value < min || value > max)
        refuse(key, u"must lie between %1 and %2"_s.arg(min).arg(max));
    return value;
}

qint64 queryLimit(const QUrlQuery &query, qint64 fallback)
{
    const QString key = u"limit"_s;
    if (!query.hasQueryItem(key))
        return fallback;
    const qint64 value = queryWhole(query, key);
    if (value < 1)
        refuse(key, u"must be at least 1"_s);
    // Only the upper end is clamped: a limit of 20000 becomes 5000, while 0 has been refused
    // above.
    return std::min(value, maxPageSize);
}

QString queryDate(const QUrlQuery &query, const QString &key)
{
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    if (value.isEmpty())
        return value;
    // Impossible days such as 30 February fail here too. The date is returned as text, not as a
    // QDate.
    if (!QDate::fromString(value, u"yyyy-MM-dd"_s).isValid())
        refuse(key, u"must be a date written yyyy-MM-dd"_s);
    return value;
}

} // namespace brisko::server::input
