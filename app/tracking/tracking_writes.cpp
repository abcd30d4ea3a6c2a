/*
 * Two coroutines send a change to the tracking service, wait for its answer and show a success
 * notice only if the write went through. The outcome goes back to the caller, and a failed write
 * shows nothing from here.
 */
#include "tracking/tracking_writes.h"

#include "kit/app_context.h"
#include "kit/notifier.h"
#include "services/services.h"

using namespace std::chrono_literals;

namespace TrackingWrites {

QCoro::Task<bool> updateStatus(AppContext &context, int trackingId, QString status)
{
    // The notifier may be destroyed while the coroutine waits; the QPointer is then null and the
    // notice is skipped.
    QPointer<Notifier> notifier = context.notifier;
    const WriteResult result = co_await context.services->tracking.updateTrackingStatus(trackingId, status);
    if (result.ok && notifier)
        notifier->success(QStringLiteral("ສຳເລັດການແກ້ໄຂສະຖານະແລ້ວ"), 22, Notifier::Then::CloseNotice, 1s, true);
    co_return result.ok;
}

QCoro::Task<bool> updateNumber(AppContext &context, int trackingId, QString number)
{
    QPointer<Notifier> notifier = context.notifier;
    const WriteResult result = co_await context.services->tracking.updateTrackingNumber(trackingId, number);
    if (result.ok && notifier)
        notifier->success(QStringLiteral("ສຳເລັດການປ້ອນລະຫັດ"), 22, Notifier::Then::CloseNotice, 1s);
    co_return result.ok;
}

} // namespace TrackingWrites
