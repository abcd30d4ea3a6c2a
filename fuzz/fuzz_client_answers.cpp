// The HTTP client's handling of an answer: the status and the body as the server sent them,
// read as every service operation reads them (JSON or not, a list, a record, a write's outcome)
// and as the error dialog words a refusal (its "detail" in any shape).
//
// Input: the first line is the status ("200", "422", ...; "-" for no answer at all, as after a
// dropped connection), the rest is the body.
#include "fuzz_support.h"

#include "config/config.h"
#include "config/http_client.h"
#include "services/service_request.h"

#include <QJsonArray>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzSupport::startApplication<QCoreApplication>();
    const FuzzSupport::Lines input = FuzzSupport::splitFirstLine(FuzzSupport::bytes(data, size));

    HttpResponse response;
    const QByteArray status = input.first.trimmed();
    if (status == "-") {
        response.failure = HttpResponse::Failure::ConnectionError;
        response.message = QStringLiteral("Connection refused");
    } else {
        response.hasResponse = true;
        response.status = status.toInt();
        if (response.status < 200 || response.status >= 300) {
            response.failure = HttpResponse::Failure::BadResponse;
            response.message = QStringLiteral("The server answered %1").arg(response.status);
        }
    }
    response.body = input.rest;

    const QJsonValue json = response.json();
    FUZZ_CHECK(json.isUndefined() || json.isObject() || json.isArray());
    response.object();
    response.array();
    response.failureName();
    FUZZ_CHECK(!Config::messageError(response).isEmpty());

    // As ServiceRequest::send leaves it: only a 200 is a success.
    ServiceResult result;
    result.response = response;
    result.ok = !response.failed() && response.status == 200;
    result.outcomeUnknown();
    const QJsonArray list = result.list();
    FUZZ_CHECK(result.ok || list.isEmpty());
    result.object();
    const WriteResult write = WriteResult::of(result);
    FUZZ_CHECK(write.ok == result.ok);
    FUZZ_CHECK(write.ok || !write.answer.isEmpty());
    return 0;
}
