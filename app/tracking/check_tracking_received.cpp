#include "tracking/check_tracking_received.h"

#include "services/api_tracking.h"

CheckTrackingReceived::CheckTrackingReceived(AppContext &context, Args args, QObject *parent) : NoticeList(context, std::move(args), parent)
{
}

QCoro::Task<QJsonArray> CheckTrackingReceived::request()
{
    co_return co_await ApiTracking::listTrackingCheckingStatus(listedStatuses(), 0, 1);
}
