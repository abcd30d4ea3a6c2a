/*
 * Fills the shared notice list with its own server query, differing only in the flags it passes.
 */
#include "tracking/check_tracking_received.h"
#include "services/services.h"


CheckTrackingReceived::CheckTrackingReceived(AppContext &context, Args args, QObject *parent) : NoticeList(context, std::move(args), parent)
{
}

QCoro::Task<QJsonArray> CheckTrackingReceived::request()
{
    co_return co_await services().tracking.listTrackingCheckingStatus(listedStatuses(), 0, 1);
}
