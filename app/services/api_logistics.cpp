#include "services/api_logistics.h"

#include "config/registry.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "services/service_request.h"
#include "services/session.h"

using namespace std::chrono_literals;

namespace {

// The error dialog of a failed request, closed two seconds later. The client's error hook
// already shows one when no dialog was open; this one is for a failure under a dialog (the
// connect form, the loading dialog), so two never stack.
void showFailure(const ServiceResult &result)
{
    if (!result.response.failed() || !result.context || !result.context->notifier)
        return;
    Route *top = result.context->navigator ? result.context->navigator->top() : nullptr;
    if (top && top->name() == QLatin1String("ErrorDialog"))
        return;
    startDetached(result.context->notifier->showDialogError(result.response), "error dialog");
}

void showDone(const ServiceResult &result, const QString &text, QColor background)
{
    if (!result.context || !result.context->notifier)
        return;
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ສຳເລັດ");
    bar->text = text;
    bar->background = background;
    result.context->notifier->messageBar(bar, 2s);
}

void closeDialog(const ServiceResult &result, const QPointer<QObject> &dialog)
{
    if (dialog && result.context && result.context->navigator)
        result.context->navigator->closeRouteOf(dialog);
}

QString userPath()
{
    AppContext *context = Registry::get<AppContext>();
    Preferences *preferences = context ? context->preferences : nullptr;
    return QStringLiteral("/logistics/") + QString::number(preferences ? Session::userId(*preferences) : 0);
}

} // namespace

QCoro::Task<QJsonObject> ApiLogistics::saveLogistics(OrderedJson account, QPointer<QObject> dialog)
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/logistics/"), account).send();
    if (!result.ok) {
        showFailure(result);
        co_return QJsonObject();
    }
    closeDialog(result, dialog);
    showDone(result, QStringLiteral("ການເຊື່ອມຕໍ່ສຳເລັດ"), QColor(0xFF4CAF50));
    co_return result.object();
}

QCoro::Task<QJsonArray> ApiLogistics::getLogisticsByUser(int userId)
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/logistics/") + QString::number(userId)).withoutUser().send()).list();
}

QCoro::Task<QJsonArray> ApiLogistics::getListLogicsConnected()
{
    // The id goes in the path and, as every list request, as "user_id".
    const ServiceResult result = co_await ServiceRequest::get(userPath()).send();
    showFailure(result);
    co_return result.list();
}

QCoro::Task<bool> ApiLogistics::deleteLogistics(int accountId, QPointer<QObject> dialog)
{
    const ServiceResult result = co_await ServiceRequest::remove(QStringLiteral("/logistics/") + QString::number(accountId)).send();
    if (!result.ok)
        co_return false;
    closeDialog(result, dialog);
    showDone(result, QStringLiteral("ປິດການເຊື່ອມຕໍ່ແລ້ວ"), QColor(0xFFF44336));
    co_return true;
}

QCoro::Task<bool> ApiLogistics::saveAllTrackingID()
{
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/logistics/all-logistics-processing")).send();
    showFailure(result);
    co_return result.ok;
}

QCoro::Task<std::optional<QJsonObject>> ApiLogistics::updateNotify(QString trackingId)
{
    OrderedJson body;
    body.add(QStringLiteral("tracking_id"), trackingId).add(QStringLiteral("notify_arrived"), 0).add(QStringLiteral("notify_delivered"), 0);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/logistics/update-notify"), body).send();
    if (!result.ok)
        co_return std::nullopt;
    co_return result.object();
}
