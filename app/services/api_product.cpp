/*
 * Sends the requests for products, units, online orders and sales, and cuts each result down to
 * what the caller needs: a list, a map, a yes or no, or a WriteResult. The methods keep nothing
 * between calls and do not depend on each other, except that the three ways to send a sale all end
 * in saleRequest(). That keeps the path, key header and answer check the same for each of them.
 */
#include "services/api_product.h"

#include "services/service_request.h"

QCoro::Task<QJsonArray> ApiProduct::listProduct() const
{
    // A failed request gives an empty list too, so the caller cannot tell it from a shop without
    // products.
    co_return (co_await ServiceRequest::get(QStringLiteral("/product/list")).send(m_client)).list();
}

QCoro::Task<QJsonArray> ApiProduct::getUnitProduct() const
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/product/group_by_unit")).send(m_client)).list();
}

QCoro::Task<QJsonArray> ApiProduct::createProduct(OrderedJson product) const
{
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/product/create"), product)
                                     .send(m_client);
    // An empty list is the sign of failure, so a success has to put exactly one entry in it,
    // whatever the body holds.
    if (!result.ok)
        co_return {};
    const QJsonValue answer = result.response.json();
    QJsonArray created;
    // A body that json() gives as undefined is kept as its plain text instead of being dropped.
    created.append(answer.isUndefined() ? QJsonValue(QString::fromUtf8(result.response.body)) : answer);
    co_return created;
}

QCoro::Task<bool> ApiProduct::updateProduct(OrderedJson product) const
{
    co_return (co_await ServiceRequest::post(QStringLiteral("/product/update"), product).send(m_client)).ok;
}

QCoro::Task<int> ApiProduct::deleteProduct(int productId) const
{
    OrderedJson body;
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_status"), 0);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/product/inactive"), body)
                                     .send(m_client);
    // 1 when the server took it and 0 when not; it is a flag, not a count of products.
    co_return result.ok ? 1 : 0;
}

QCoro::Task<int> ApiProduct::editImage(QString productId, QString photo) const
{
    OrderedJson body;
    // The id is a text here, where deleteProduct() and updateProductQuantity() take a number, and
    // it goes into the body as given.
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_photo"), photo);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/product/edit_image"), body).send(m_client);
    co_return result.ok ? 1 : 0;
}

QCoro::Task<int> ApiProduct::updateProductQuantity(int productId, QString change) const
{
    OrderedJson body;
    // The change is passed on as text, without being parsed or checked here.
    body.add(QStringLiteral("product_id"), productId).add(QStringLiteral("product_quantity"), change);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/product/update-quantity"), body)
                                     .send(m_client);
    co_return result.ok ? 1 : 0;
}

QCoro::Task<QJsonArray> ApiProduct::listOrder() const
{
    co_return (co_await ServiceRequest::get(QStringLiteral("/product/list-order")).send(m_client)).list();
}

QCoro::Task<QJsonObject> ApiProduct::createOrder(QString platform, QString idempotencyKey) const
{
    // This GET creates something on the server, so it carries an idempotency key as a write does.
    // To repeat a lost request, pass the same key again; the default is an empty one.
    const ServiceResult result = co_await ServiceRequest::get(QStringLiteral("/product/create-order"))
                                     .query(QStringLiteral("platform_order"), platform)
                                     .header("Idempotency-Key", idempotencyKey)
                                     .send(m_client);
    co_return result.object();
}

QCoro::Task<int> ApiProduct::deleteOrder(int orderId) const
{
    OrderedJson body;
    body.add(QStringLiteral("order_id"), orderId);
    const ServiceResult result = co_await ServiceRequest::post(QStringLiteral("/product/delete-order"), body)
                                     .send(m_client);
    co_return result.ok ? 1 : 0;
}

QCoro::Task<WriteResult> ApiProduct::cancleOrder(QString paymentCode) const
{
    OrderedJson body;
    // The sale is named by its payment code, not by the order id that deleteOrder() takes.
    body.add(QStringLiteral("payment_code"), paymentCode);
    co_return WriteResult::of(co_await ServiceRequest::post(QStringLiteral("/product/cancle-order"), body).send(m_client));
}

QCoro::Task<QJsonObject> ApiPayment::createPayment(OrderedJson body) const
{
    // Sends with an empty key and returns the answer alone, so `ok` is lost; callers that must
    // know whether the sale was recorded need the other overload.
    co_return (co_await createPayment(std::move(body), QString())).answer;
}

namespace {

// The test given to accept() passes for a JSON object only; a list or plain text does not meet it,
// even in an otherwise good response.
ServiceRequest saleRequest(const OrderedJson &body, const QString &idempotencyKey)
{
    return ServiceRequest::post(QStringLiteral("/payment/create"), body)
        .header("Idempotency-Key", idempotencyKey)
        .accept([](const HttpResponse &response) { return response.json().isObject(); });
}

} // namespace

QCoro::Task<ApiPayment::Attempt> ApiPayment::createPayment(OrderedJson body, QString idempotencyKey) const
{
    co_return WriteResult::of(co_await saleRequest(body, idempotencyKey).send(m_client));
}

QCoro::Task<ApiPayment::Attempt> ApiPayment::createPaymentOrKeep(OrderedJson body, QString idempotencyKey) const
{
    // Differs from createPayment() only in when a failure is shown. For a kept sale to count as
    // the same one later, the caller has to keep the key along with the body.
    co_return WriteResult::of(co_await saleRequest(body, idempotencyKey).failureShown(HttpRequest::Shown::WhenAnswered).send(m_client));
}
