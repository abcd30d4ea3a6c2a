#include "tracking/check_tracking_arrived.h"

#include "core/console.h"
#include "core/detached.h"
#include "services/services.h"
#include "tracking/row_actions.h"

#include <QPointer>

namespace {

const QString kWhatsAppText = QStringLiteral("ເຄຶ່ອງຮອດສາຂາແລ້ວເດີເຈົ້າ, ໄປເອົາເຄຶ່ອງໄດ້ເລີຍເດີເຈົ້າ.");

} // namespace

CheckTrackingArrived::CheckTrackingArrived(AppContext &context, Args args, QObject *parent) : NoticeList(context, std::move(args), parent)
{
}

QCoro::Task<QJsonArray> CheckTrackingArrived::request()
{
    co_return co_await services().tracking.listTrackingCheckingStatus(listedStatuses(), 1, 0);
}

QVariantList CheckTrackingArrived::notifyPages() const
{
    return RowActions::notifyPages();
}

void CheckTrackingArrived::notify(int row)
{
    if (!validRow(row))
        return;
    const int trackingId = m_rows.record(row).id();
    // A shipment without its server id cannot be named in the request.
    if (trackingId <= 0) {
        console(QStringLiteral("Notice not cleared: the shipment has no id"));
        return;
    }
    startDetached(updateNotify(row, trackingId), "notice");
}

QCoro::Task<> CheckTrackingArrived::updateNotify(int row, int trackingId)
{
    QPointer<CheckTrackingArrived> self(this);
    const std::optional<QJsonObject> accepted = co_await services().logistics.updateNotify(QString::number(trackingId));
    if (!self)
        co_return;
    // Only a notice the server cleared shows as done; after a failure the server keeps it and
    // the row stays as it was.
    if (accepted && m_rows.record(row).id() == trackingId)
        m_rows.setNotified(row);
    highlight(-1);
}

void CheckTrackingArrived::notifyCustomer(int row, int page)
{
    if (!validRow(row) || page < RowActions::Facebook || page > RowActions::TikTok)
        return;
    notify(row);
    RowActions::tellCustomer(context(), page, m_rows.record(row), kWhatsAppText);
}
