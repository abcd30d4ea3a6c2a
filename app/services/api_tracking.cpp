#include "services/api_tracking.h"

#include "kit/app_context.h"
#include "kit/route_names.h"
#include "services/service_request.h"

using namespace std::chrono_literals;
using Then = Notifier::Then;

namespace {

// The answer of a write: its body when it is an object, else the failure default {"status": false}.
QJsonObject written(const ServiceResult &result)
{
    return CreateAttempt::of(result).answer;
}

} // namespace

QCoro::Task<QJsonArray> ApiTracking::listTracking(int offset, int limit, QString keyword)
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/tracking/list"))
                                     .query(QStringLiteral("offset"), QString::number(offset))
                                     .query(QStringLiteral("limit"), QString::number(limit))
                                     .query(QStringLiteral("keyword"), keyword)
                                     .send();
    co_return result.list();
}

QCoro::Task<QJsonArray> ApiTracking::listNotificationTrackingLong(QStringList statuses)
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/tracking/list-notification-tracking-long")).query(QStringLiteral("tracking_status"), statuses).send()).list();
}

QCoro::Task<QJsonArray> ApiTracking::listTrackingCheckingStatus(QStringList statuses, int notifyArrived, int notifyDelivered)
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/logistics/list-notification-tracking"))
                                     .query(QStringLiteral("tracking_status"), statuses)
                                     .query(QStringLiteral("notify_arrived"), QString::number(notifyArrived))
                                     .query(QStringLiteral("notify_delivered"), QString::number(notifyDelivered))
                                     .send();
    co_return result.list();
}

QCoro::Task<QJsonArray> ApiTracking::getAddress()
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/tracking/address")).send()).list();
}

QCoro::Task<QJsonObject> ApiTracking::createTracking(OrderedJson record)
{
    co_return (co_await createTracking(std::move(record), QString())).answer;
}

QCoro::Task<CreateAttempt> ApiTracking::createTracking(OrderedJson record, QString idempotencyKey)
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/tracking/create"), record).header("Idempotency-Key", idempotencyKey).send();
    // After two seconds every screen is replaced by a fresh shipment list.
    if (result.ok && result.context->notifier)
        result.context->notifier->successThenReplace(QStringLiteral("ປ້ອນຂໍ້ມູນຈັດສົ່ງສຳເລັດແລ້ວ"), RouteNames::ListTracking, 2s);
    co_return CreateAttempt::of(result);
}

QCoro::Task<> ApiTracking::updateTracking(OrderedJson record)
{
    co_await ServiceRequest::post(QStringLiteral("/tracking/update"), record)
        .notice(QStringLiteral("ແກ້ໄຂສຳເລັດແລ້ວ"), 22, Then::CloseNoticeAndScreen, 2s)
        .send();
}

QCoro::Task<QJsonObject> ApiTracking::deleteTrackingByPaymentCode(QString paymentCode)
{
    OrderedJson body;
    body.add(QStringLiteral("payment_code"), paymentCode);
    // The caller closes the confirmation.
    co_return written(co_await ServiceRequest::post(QStringLiteral("/tracking/delete-by-payment-code"), body).notice(QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 22).send());
}

QCoro::Task<QJsonObject> ApiTracking::updateTrackingStatus(int trackingId, QString status)
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("tracking_status"), status);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/tracking/tracking_status"), body)
                                     .notice(QStringLiteral("ສຳເລັດການແກ້ໄຂສະຖານະແລ້ວ"), 22, Then::CloseNotice, 1s, true)
                                     .send();
    co_return written(result);
}

QCoro::Task<QJsonObject> ApiTracking::updateTrackingNumber(int trackingId, QString number)
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("tracking_number"), number);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/tracking/tracking_number"), body)
                                     .notice(QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 22, Then::CloseNotice, 1s)
                                     .send();
    co_return written(result);
}
