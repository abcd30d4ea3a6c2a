// The shop server's readers of request input: a query string and a JSON body as a client might
// send them, read by every reader of server/json_input with every field the input names (and a
// few it may not). A reader either gives a value within its promise or refuses
// with ApiError; anything else is a fault.
//
// Input: the first line is the query string (without "?"), the rest is the body.
#include "fuzz_support.h"

#include "api_error.h"
#include "json_input.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QUrlQuery>

namespace input = brisko::server::input;
using brisko::server::ApiError;

namespace {

// Fields read whether the input names them or not: a missing field is refused like a bad one.
const QStringList &fixedFields()
{
    static const QStringList fields = {QStringLiteral("id"), QStringLiteral("limit"), QStringLiteral("date")};
    return fields;
}

bool isDigits(const QString &text)
{
    qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start == text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

template <class Read>
void refusedOr(Read read)
{
    try {
        read();
    } catch (const ApiError &error) {
        FUZZ_CHECK(error.status == 400 || error.status == 422);
        FUZZ_CHECK(!error.detail.isEmpty() && !error.log.isEmpty());
    }
}

void readBody(const QJsonObject &body, const QString &key)
{
    refusedOr([&] { FUZZ_CHECK(input::text(body, key).size() <= input::shortText); });
    refusedOr([&] { FUZZ_CHECK(input::text(body, key, 3).size() <= 3); });
    refusedOr([&] { FUZZ_CHECK(!input::nonEmptyText(body, key).isEmpty()); });
    refusedOr([&] { input::optionalText(body, key, input::longText); });
    refusedOr([&] { FUZZ_CHECK(input::wholeNumber(body, key) >= 0); });
    refusedOr([&] { input::wholeNumber(body, key, true); });
    refusedOr([&] {
        if (const std::optional<qint64> value = input::optionalWholeNumber(body, key))
            FUZZ_CHECK(*value >= 0);
    });
    refusedOr([&] { FUZZ_CHECK(input::id(body, key) > 0); });
    qint64 kip = 0;
    refusedOr([&] {
        const qint64 value = input::kipNumber(body, key);
        FUZZ_CHECK(value >= 0 && value <= input::maxKip);
    });
    refusedOr([&] {
        kip = input::kip(body, key);
        FUZZ_CHECK(kip >= 0 && kip <= input::maxKip);
    });
    refusedOr([&] { FUZZ_CHECK(input::addKip(kip, kip) == 2 * kip); });
    refusedOr([&] { input::optionalPicture(body, key); });
    const QJsonValue value = body.value(key);
    if (value.isString()) {
        qint64 whole = 0;
        const QString text = value.toString();
        if (input::parseWhole(text, &whole, true))
            FUZZ_CHECK(isDigits(text) && text.size() <= 16);
        if (input::parseWhole(text, &whole, false))
            FUZZ_CHECK(whole >= 0);
    }
}

void readQuery(const QUrlQuery &query, const QString &key)
{
    refusedOr([&] { FUZZ_CHECK(input::queryText(query, key).size() <= input::shortText); });
    refusedOr([&] {
        const qint64 value = input::queryWholeNumber(query, key, 7, 0, 1000);
        FUZZ_CHECK(value >= 0 && value <= 1000);
    });
    refusedOr([&] { input::queryWholeNumber(query, key, 0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()); });
    refusedOr([&] {
        const qint64 limit = input::queryLimit(query, 20);
        FUZZ_CHECK(limit >= 1 && limit <= input::maxPageSize);
    });
    refusedOr([&] {
        const QString date = input::queryDate(query, key);
        FUZZ_CHECK(date.isEmpty() || date.size() >= 8);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QCoreApplication>();
    const FuzzSupport::Lines input = FuzzSupport::splitFirstLine(FuzzSupport::bytes(data, size));

    const QUrlQuery query(QString::fromUtf8(input.first));
    QStringList queryKeys = fixedFields();
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        queryKeys << key;
    queryKeys.removeDuplicates();
    for (const QString &key : std::as_const(queryKeys))
        readQuery(query, key);

    const QJsonObject body = QJsonDocument::fromJson(input.rest).object();
    QStringList bodyKeys = fixedFields();
    bodyKeys << body.keys();
    bodyKeys.removeDuplicates();
    for (const QString &key : std::as_const(bodyKeys))
        readBody(body, key);
    return 0;
}
