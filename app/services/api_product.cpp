#include "services/api_product.h"

#include "config/config.h"
#include "kit/app_context.h"
#include "kit/detached.h"
#include "kit/dialogs.h"
#include "kit/navigator.h"
#include "services/notices.h"
#include "services/service_call.h"

#include <QPointer>

using namespace std::chrono_literals;
using Notices::Then;
using ServiceCall::listOf;
using ServiceCall::succeeded;

namespace {

QCoro::Task<> showOrderCreated(QPointer<AppContext> context, QString orderNumber)
{
    QPointer<Navigator> nav(context->navigator);
    auto *spec = new DialogSpec;
    spec->icon = QStringLiteral("check_circle");
    spec->iconColor = QColor(0xFF4CAF50);
    spec->title = QStringLiteral("ສ້າງການສັ່ງຊື້ແລ້ວ");
    spec->text = QStringLiteral("ທ່ານ ຕ້ອງ Copy ລະຫັດສັ່ງຊື້ສົ່ງໃຫ້ລູກຄ້າເພື່ອຢຶນຢັນໂອເດິລະຄ້າບໍ່ຕົກຄ້າງ ຫຼື ເພຶ່ອຊອກລູກຄ້າງ່າຍຂຶ້ນ");
    spec->textAlignLeft = true;
    spec->buttons = {QStringLiteral("Copy ລະຫັດສັ່ງຊື້")};
    spec->buttonIcons = {QStringLiteral("content_copy")};
    spec->primaryButton = 0;
    co_await nav->open(Dialogs::make(QStringLiteral("OrderCreatedDialog"), spec, false));
    if (!nav)
        co_return;
    if (!context)
        co_return;
    if (Clipboard *clipboard = context->platform.clipboard)
        clipboard->setText(ApiProduct::orderClipboardText(orderNumber));
    ApiProduct::showOrderCopied(*nav);
}

} // namespace

void ApiProduct::showOrderCopied(Navigator &navigator)
{
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ສຳເລັດ");
    bar->text = QStringLiteral("Copy ລະຫັດສັ່ງຊື້ແລ້ວ");
    bar->icon = QStringLiteral("done_all");
    bar->background = QColor(0xFF1B5E20);
    bar->top = true;
    navigator.showMessageBar(bar, 2s);
}

QString ApiProduct::orderClipboardText(const QString &orderNumber)
{
    return QStringLiteral("ລະຫັດສັ່ງຊື້ຂອງລູກຄ້າ: ") + orderNumber;
}

QCoro::Task<QJsonArray> ApiProduct::listProduct()
{
    Config config;
    if (!config.context())
        co_return {};
    HttpClient &client = config.baseDioApi();
    co_return listOf(co_await client.get(QStringLiteral("/product/list"), ServiceCall::userQuery(*config.context()->preferences)));
}

QCoro::Task<QJsonArray> ApiProduct::getUnitProduct()
{
    Config config;
    if (!config.context())
        co_return {};
    HttpClient &client = config.baseDioApi();
    co_return listOf(co_await client.get(QStringLiteral("/product/group_by_unit"), ServiceCall::userQuery(*config.context()->preferences)));
}

QCoro::Task<QJsonArray> ApiProduct::createProduct(OrderedJson product)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return {};
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/create"), product);
    if (!context || !succeeded(response))
        co_return {};
    Notices::success(*context->navigator, QStringLiteral("ເພີ່ມສີນຄ້າສຳເລັດແລ້ວ"), 22, Then::CloseNoticeAndScreen, 2s);
    QJsonArray result;
    result.append(response.json().isUndefined() ? QJsonValue(QString::fromUtf8(response.body)) : response.json());
    co_return result;
}

QCoro::Task<> ApiProduct::updateProduct(OrderedJson product)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return;
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/update"), product);
    if (!context || !succeeded(response))
        co_return;
    Notices::success(*context->navigator, QStringLiteral("ແກ້ໄຂສີນຄ້າສຳເລັດແລ້ວ"), 22, Then::CloseNoticeAndScreen, 2s);
}

QCoro::Task<int> ApiProduct::deleteProduct(int productId)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return 0;
    OrderedJson body;
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_status"), 0);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/inactive"), body);
    if (!context || !succeeded(response))
        co_return 0;
    Notices::success(*context->navigator, QStringLiteral("ສີນຄ້າຖືກລຶບສຳເລັດແລ້ວ"), 14, Then::CloseNotice, 1s);
    co_return 1;
}

QCoro::Task<int> ApiProduct::editImage(QString productId, QString photo)
{
    Config config;
    if (!config.context())
        co_return 0;
    OrderedJson body;
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_photo"), photo);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/edit_image"), body);
    co_return succeeded(response) ? 1 : 0;
}

QCoro::Task<int> ApiProduct::updateProductQuantity(int productId, QString change)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return 0;
    OrderedJson body;
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_quantity"), change);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/update-quantity"), body);
    if (!context || !succeeded(response))
        co_return 0;
    Notices::success(*context->navigator, QStringLiteral("ແກ້ໄຂຈຳນວນສີນຄ້າສຳເລັດແລ້ວ"), 14, Then::CloseNotice, 1s, true);
    co_return 1;
}

QCoro::Task<QJsonArray> ApiProduct::listOrder()
{
    Config config;
    if (!config.context())
        co_return {};
    HttpClient &client = config.baseDioApi();
    co_return listOf(co_await client.get(QStringLiteral("/product/list-order"), ServiceCall::userQuery(*config.context()->preferences)));
}

QCoro::Task<QJsonObject> ApiProduct::createOrder(QString platform)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return {};
    HttpClient &client = config.baseDioApi();
    QueryList query = ServiceCall::userQuery(*config.context()->preferences);
    query.append({QStringLiteral("platform_order"), platform});
    const HttpResponse response = co_await client.get(QStringLiteral("/product/create-order"), query);
    if (!context || !succeeded(response))
        co_return {};
    const QJsonObject answer = response.object();
    const QJsonValue number = answer.value(QStringLiteral("order_number"));
    const QString orderNumber = number.isString() ? number.toString() : number.isDouble() ? QString::number(number.toDouble(), 'f', 0) : QString();
    // The notice stays until its copy button is pressed; the operation does not wait for it.
    startDetached(showOrderCreated(context, orderNumber), "order created");
    co_return answer;
}

QCoro::Task<int> ApiProduct::deleteOrder(int orderId)
{
    Config config;
    QPointer<AppContext> context(config.context());
    if (!context)
        co_return 0;
    OrderedJson body;
    body.add(QStringLiteral("order_id"), orderId);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/delete-order"), body);
    if (!context || !succeeded(response))
        co_return 0;
    Notices::success(*context->navigator, QStringLiteral("ລາຍການສັ່ງຊື້ຖືກລຶບສຳເລັດແລ້ວ"), 14, Then::CloseNotice, 1s);
    co_return 1;
}

QCoro::Task<QJsonObject> ApiProduct::cancleOrder(QString paymentCode)
{
    Config config;
    QPointer<AppContext> context(config.context());
    const QJsonObject failed{{QStringLiteral("status"), false}};
    if (!context)
        co_return failed;
    OrderedJson body;
    body.add(QStringLiteral("payment_code"), paymentCode);
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/product/cancle-order"), body);
    if (!context || !succeeded(response))
        co_return failed;
    Notices::success(*context->navigator, QStringLiteral("ຍົກເລີກການຂາຍສຳເລັດແລ້ວ"), 22);
    co_return response.object();
}

QCoro::Task<QJsonObject> ApiPayment::createPayment(OrderedJson body)
{
    Config config;
    const QJsonObject failed{{QStringLiteral("status"), false}};
    if (!config.context())
        co_return failed;
    const HttpResponse response = co_await config.baseDioApi().post(QStringLiteral("/payment/create"), body);
    if (!succeeded(response))
        co_return failed;
    const QJsonValue answer = response.json();
    co_return answer.isObject() ? answer.toObject() : failed;
}
