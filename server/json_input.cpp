/*
 * Turns fields of JSON bodies and URL queries into checked C++ values, or throws an ApiError that
 * names the field in Lao and in English. The body readers fetch a value through required, or test
 * for its absence first, then check type and range; the query readers do the same on decoded text.
 * Whole numbers written as text share parseWhole, and a bad field ends in refuse with status 400.
 * Only addKip differs, with 422, since there the sum is at fault and not a single field. No state
 * is kept between calls beyond constant tables.
 */
#include "json_input.h"

#include "api_error.h"

#include <QBuffer>
#include <QDate>
#include <QHash>
#include <QImageReader>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace brisko::server::input {

namespace {

// Being noreturn, it lets callers go on after a failed check as if the value were good, with no
// dummy return. The Lao text carries the field's display name, the English one the raw key.
[[noreturn]] void refuse(const QString &key, const QString &why, const QString &laoWhy)
{
    throw ApiError{400, fieldName(key) + u": "_s + laoWhy, u"\""_s + key + u"\" "_s + why};
}

QJsonValue required(const QJsonObject &body, const QString &key)
{
    // A JSON null counts as present here; the type checks of the callers then refuse it.
    const auto it = body.constFind(key);
    if (it == body.constEnd() || it->isUndefined())
        refuse(key, u"is missing"_s, u"ຍັງບໍ່ໄດ້ໃສ່"_s);
    return *it;
}

qint64 wholeFrom(const QJsonValue &value, const QString &key, bool allowNegative)
{
    qint64 result = 0;
    if (value.isDouble()) {
        const double d = value.toDouble();
        // The bound of 1e15 lies below 2^53, where a double still holds each whole number exactly,
        // and it keeps the cast defined. 1500.0 passes as 1500, while 1500.5 is refused.
        if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > 1e15)
            refuse(key, u"must be a whole number"_s, u"ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
        result = static_cast<qint64>(d);
    } else if (value.isString()) {
        // A minus sign is let through here so that "-5" gets the message about negative numbers
        // below, not the one about whole numbers.
        if (!parseWhole(value.toString().trimmed(), &result, true))
            refuse(key, u"must be a whole number"_s, u"ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
    } else {
        refuse(key, u"must be a whole number"_s, u"ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
    }
    if (!allowNegative && result < 0)
        refuse(key, u"must not be negative"_s, u"ຕ້ອງບໍ່ຕິດລົບ"_s);
    return result;
}

qint64 queryWhole(const QUrlQuery &query, const QString &key)
{
    qint64 value = 0;
    // A key that is missing or empty fails here too, so callers with a fallback test hasQueryItem
    // first. Signs are accepted; the range is the caller's to check.
    if (!parseWhole(query.queryItemValue(key, QUrl::FullyDecoded).trimmed(), &value, true))
        refuse(key, u"must be a whole number"_s, u"ຕ້ອງເປັນຕົວເລກຈຳນວນເຕັມ"_s);
    return value;
}

} // namespace

QString fieldName(const QString &key)
{
    static const QHash<QString, QString> names{
        {u"name"_s, u"ຊື່ຮ້ານ"_s},
        {u"phone"_s, u"ເບີໂທ"_s},
        {u"email"_s, u"ອີເມວ"_s},
        {u"password"_s, u"ລະຫັດຜ່ານ"_s},
        {u"logo"_s, u"ໂລໂກ້ຮ້ານ"_s},
        {u"platform_order"_s, u"ຊ່ອງທາງສັ່ງຊື້"_s},
        {u"platform"_s, u"ຊ່ອງທາງສັ່ງຊື້"_s},
        {u"product_name"_s, u"ຊື່ສິນຄ້າ"_s},
        {u"product_code"_s, u"ລະຫັດສິນຄ້າ"_s},
        {u"product_quantity"_s, u"ຈຳນວນສິນຄ້າ"_s},
        {u"product_unit"_s, u"ຫົວໜ່ວຍ"_s},
        {u"product_photo"_s, u"ຮູບສິນຄ້າ"_s},
        {u"buy_price"_s, u"ລາຄາຊື້"_s},
        {u"sale_price"_s, u"ລາຄາຂາຍ"_s},
        {u"discount_amount"_s, u"ສ່ວນຫຼຸດ"_s},
        {u"items"_s, u"ລາຍການໃນກະຕ່າ"_s},
        {u"product_detail"_s, u"ລາຍການສິນຄ້າ"_s},
        {u"client_name"_s, u"ຊື່ລູກຄ້າ"_s},
        {u"client_phone"_s, u"ເບີໂທລູກຄ້າ"_s},
        {u"client_address"_s, u"ທີ່ຢູ່ລູກຄ້າ"_s},
        {u"company_logistic"_s, u"ບໍລິສັດຂົນສົ່ງ"_s},
        {u"pay_option"_s, u"ເງື່ອນໄຂການຈ່າຍ"_s},
        {u"pay_hipping"_s, u"ການຈ່າຍຄ່າຂົນສົ່ງ"_s},
        {u"tracking_status"_s, u"ສະຖານະການຈັດສົ່ງ"_s},
        {u"status"_s, u"ສະຖານະການຈັດສົ່ງ"_s},
        {u"tracking_number"_s, u"ເລກຕິດຕາມພັດສະດຸ"_s},
        {u"payment_code"_s, u"ເລກທີ່ບິນ"_s},
        {u"order_number"_s, u"ລະຫັດສັ່ງຊື້"_s},
        {u"date"_s, u"ວັນທີ"_s},
        {u"date_start"_s, u"ວັນທີເລີ່ມຕົ້ນ"_s},
        {u"date_end"_s, u"ວັນທີສິ້ນສຸດ"_s},
        {u"date_order"_s, u"ວັນທີສັ່ງ"_s},
        {u"date_update"_s, u"ວັນທີແກ້ໄຂ"_s},
        {u"keyword"_s, u"ຄຳຄົ້ນຫາ"_s},
        {u"logistics_name"_s, u"ຊື່ບໍລິສັດຂົນສົ່ງ"_s},
        {u"user_lg"_s, u"ຊື່ຜູ້ໃຊ້ຂອງຂົນສົ່ງ"_s},
        {u"password_lg"_s, u"ລະຫັດຜ່ານຂອງຂົນສົ່ງ"_s},
    };
    const auto it = names.constFind(key);
    // An unknown key is shown as it stands, cut to 60 characters to keep the message short.
    return it != names.constEnd() ? *it : u"ຂໍ້ມູນ \""_s + key.left(60) + u'"';
}

bool parseWhole(const QString &text, qint64 *value, bool allowNegative)
{
    // Sixteen characters, sign included, give at most 9,999,999,999,999,999, which fits easily in
    // a qint64. The early returns leave *value untouched.
    if (text.isEmpty() || text.size() > 16)
        return false;
    int start = 0;
    if (text.front() == u'-' || text.front() == u'+') {
        if (text.front() == u'-' && !allowNegative)
            return false;
        start = 1;
    }
    // A sign alone is no number.
    if (start == text.size())
        return false;
    // Checked by hand because only ASCII digits may pass: toLongLong by itself would also skip
    // surrounding spaces. Callers trim beforehand where they want to allow them.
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
        refuse(key, u"must be text"_s, u"ຕ້ອງເປັນຂໍ້ຄວາມ"_s);
    const QString result = value.toString();
    // The size is in UTF-16 units, so a character outside the basic plane, such as an emoji,
    // counts as two. Empty text passes; nonEmptyText is the stricter reader.
    if (result.size() > maxLength)
        refuse(key, u"is longer than %1 characters"_s.arg(maxLength), u"ຍາວເກີນ %1 ຕົວອັກສອນ"_s.arg(maxLength));
    // "\ud800" alone is valid JSON but no character: stored, it would be ill-formed UTF-8.
    if (!result.isValidUtf16())
        refuse(key, u"holds an unpaired surrogate escape, which is not text"_s, u"ມີຕົວອັກສອນທີ່ອ່ານບໍ່ໄດ້"_s);
    return result;
}

QString nonEmptyText(const QJsonObject &body, const QString &key, int maxLength)
{
    // The length is checked before trimming, so surrounding spaces count towards maxLength.
    const QString result = text(body, key, maxLength).trimmed();
    if (result.isEmpty())
        refuse(key, u"must not be empty"_s, u"ຍັງບໍ່ໄດ້ໃສ່"_s);
    return result;
}

std::optional<QString> optionalText(const QJsonObject &body, const QString &key, int maxLength)
{
    const auto it = body.constFind(key);
    // Absent and null both mean "not given", whereas an empty string comes back as a value, so a
    // caller can tell the two apart. A value of another type is still refused.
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
    // A value that is given must not be negative; "not given" is told by nullopt, not by a number.
    return wholeFrom(*it, key, false);
}

qint64 id(const QJsonObject &body, const QString &key)
{
    // Negatives are let through so that -3 and 0 get the same message about a positive id.
    const qint64 value = wholeFrom(required(body, key), key, true);
    if (value <= 0)
        refuse(key, u"must be a positive id"_s, u"ບໍ່ຖືກຕ້ອງ"_s);
    return value;
}

qint64 addKip(qint64 a, qint64 b)
{
    qint64 sum = 0;
    // Signed overflow is undefined in C++, so the sum is tested while it is made and a wrapped
    // total can never be returned.
    if (qAddOverflow(a, b, &sum))
        throw ApiError{422, u"ຍອດລວມໃຫຍ່ເກີນກວ່າຈະລວມໄດ້"_s, u"The totals are too large to add up"_s};
    return sum;
}

qint64 kipNumber(const QJsonObject &body, const QString &key)
{
    // Stricter than kip on text: parseWhole takes no decimal point, so "15000.00" is refused here
    // but accepted there.
    const qint64 value = wholeNumber(body, key);
    if (value > maxKip)
        refuse(key, u"must be a number between 0 and 10,000,000,000,000"_s, u"ຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ 10,000,000,000,000 ກີບ"_s);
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
        // "15000.00" gives the captures "15000" and "00", and so 15000. "15000.50" matches as
        // well, but its 5 is caught below and gets the message about whole kip.
        const QRegularExpressionMatch match = digits.match(value.toString().trimmed());
        if (!match.hasMatch())
            refuse(key, u"must be a number written in digits"_s, u"ຕ້ອງຂຽນເປັນຕົວເລກ"_s);
        if (match.captured(2).contains(QRegularExpression(u"[1-9]"_s)))
            refuse(key, u"must be a whole number of kip"_s, u"ຕ້ອງເປັນຈຳນວນກີບເຕັມ, ບໍ່ມີເສດ"_s);
        result = match.captured(1).toDouble();
    } else {
        refuse(key, u"must be a number"_s, u"ຕ້ອງເປັນຕົວເລກ"_s);
    }
    // Tested before the cast at the end, because converting a double outside the range of qint64
    // is undefined. Text of up to 16 digits can exceed maxKip, so it needs this check as much as a
    // JSON number does.
    if (!std::isfinite(result) || result < 0 || result > double(maxKip))
        refuse(key, u"must be a number between 0 and 10,000,000,000,000"_s, u"ຕ້ອງຢູ່ລະຫວ່າງ 0 ຫາ 10,000,000,000,000 ກີບ"_s);
    // Matters for JSON numbers, such as 15000.5; text has already lost its fraction.
    if (std::trunc(result) != result)
        refuse(key, u"must be a whole number of kip"_s, u"ຕ້ອງເປັນຈຳນວນກີບເຕັມ, ບໍ່ມີເສດ"_s);
    return static_cast<qint64>(result);
}

std::optional<QString> optionalPicture(const QJsonObject &body, const QString &key)
{
    // The limit counts Base64 characters: 12 MiB of them hold about 9 MiB of picture, as four
    // characters carry three bytes.
    const std::optional<QString> value = optionalText(body, key, 12 * 1024 * 1024);
    // An empty string is handed back unchecked, distinct from nullopt, so the caller must expect
    // both.
    if (!value || value->isEmpty())
        return value;
    // toLatin1 replaces characters outside Latin-1 with "?", which is not in the Base64 alphabet,
    // so such text fails to decode too.
    auto decoded = QByteArray::fromBase64Encoding(value->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        refuse(key, u"must be a picture in Base64"_s, u"ຕ້ອງເປັນຮູບພາບ (JPEG, PNG, WebP ຫຼື GIF)"_s);
    // It must also be a picture: its header read first, so that no huge one is decoded.
    QBuffer buffer(&decoded.decoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!reader.canRead())
        refuse(key, u"must be a picture (JPEG, PNG, WebP or GIF) in Base64"_s, u"ຕ້ອງເປັນຮູບພາບ (JPEG, PNG, WebP ຫຼື GIF)"_s);
    // Some formats cannot tell their size from the header; those pass here and are measured after
    // decoding.
    if (size.isValid() && (size.width() > maxPictureSide || size.height() > maxPictureSide))
        refuse(key, u"must be a picture of at most %1 × %1 pixels"_s.arg(maxPictureSide), u"ຮູບໃຫຍ່ເກີນ %1 × %1 ພິກເຊວ"_s.arg(maxPictureSide));
    // A good header does not prove that the rest decodes, so the picture is read once in full. The
    // image is then discarded, and the caller gets the original Base64 text.
    const QImage image = reader.read();
    if (image.isNull() || image.width() > maxPictureSide || image.height() > maxPictureSide)
        refuse(key, u"must be a picture (JPEG, PNG, WebP or GIF) in Base64"_s, u"ຕ້ອງເປັນຮູບພາບ (JPEG, PNG, WebP ຫຼື GIF)"_s);
    return value;
}

QString queryText(const QUrlQuery &query, const QString &key, int maxLength)
{
    // A missing key yields an empty string, the same as an empty value, and nothing is trimmed.
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded);
    if (value.size() > maxLength)
        refuse(key, u"is longer than %1 characters"_s.arg(maxLength), u"ຍາວເກີນ %1 ຕົວອັກສອນ"_s.arg(maxLength));
    return value;
}

qint64 queryWholeNumber(const QUrlQuery &query, const QString &key, qint64 fallback, qint64 min, qint64 max)
{
    // The fallback is returned as given, without being held against min and max. A key present
    // with no value, as in "page=", is refused instead of falling back.
    if (!query.hasQueryItem(key))
        return fallback;
    const qint64 value = queryWhole(query, key);
    if (value < min || value > max)
        refuse(key, u"must lie between %1 and %2"_s.arg(min).arg(max), u"ຕ້ອງຢູ່ລະຫວ່າງ %1 ຫາ %2"_s.arg(min).arg(max));
    return value;
}

qint64 queryLimit(const QUrlQuery &query, qint64 fallback)
{
    const QString key = u"limit"_s;
    if (!query.hasQueryItem(key))
        return fallback;
    const qint64 value = queryWhole(query, key);
    if (value < 1)
        refuse(key, u"must be at least 1"_s, u"ຕ້ອງແຕ່ 1 ຂຶ້ນໄປ"_s);
    // Too large a limit is lowered to maxPageSize and not refused, unlike in queryWholeNumber; the
    // fallback is not lowered.
    return std::min(value, maxPageSize);
}

QString queryDate(const QUrlQuery &query, const QString &key)
{
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded).trimmed();
    if (value.isEmpty())
        return value;
    // The calendar is checked as well as the form: 2024-02-30 is refused. The text itself is
    // returned, and stays empty when no date was given.
    if (!QDate::fromString(value, u"yyyy-MM-dd"_s).isValid())
        refuse(key, u"must be a date written yyyy-MM-dd"_s, u"ຕ້ອງເປັນວັນທີແບບ ປີ-ເດືອນ-ວັນ, ເຊັ່ນ 2024-05-01"_s);
    return value;
}

std::pair<QString, QString> queryDayRange(const QUrlQuery &query)
{
    QString start = queryDate(query, u"date_start"_s);
    QString end = queryDate(query, u"date_end"_s);
    // Dates in this form sort as text in day order, so no parsing is needed: 2024-05-09 to
    // 2024-05-01 comes back the right way round. If one end is empty there is nothing to compare,
    // and it is returned empty.
    if (!start.isEmpty() && !end.isEmpty() && start > end)
        std::swap(start, end);
    return {start, end};
}

} // namespace brisko::server::input
