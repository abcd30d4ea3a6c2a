#pragma once

#include "services/service_client.h"
#include "config/ordered_json.h"
#include "services/service_request.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Products, units and online orders on the shop's server, and the cancelling of a sale. The
// writes answer whether the server took them; the screens tell the shop.
class ApiProduct
{
public:
    explicit ApiProduct(ServiceClient client) : m_client(std::move(client)) { }

    QCoro::Task<QJsonArray> listProduct() const;
    QCoro::Task<QJsonArray> getUnitProduct() const;
    // The body's keys reach the server in the order they were added. The created product's
    // answer as the one entry of a list; empty when it failed.
    QCoro::Task<QJsonArray> createProduct(OrderedJson product) const;
    QCoro::Task<bool> updateProduct(OrderedJson product) const;
    QCoro::Task<int> deleteProduct(int productId) const;
    QCoro::Task<int> editImage(QString productId, QString photo) const;
    QCoro::Task<int> updateProductQuantity(int productId, QString change) const;
    QCoro::Task<QJsonArray> listOrder() const;
    // With a key, the order is created once however often it is sent (see IdempotencyKey).
    QCoro::Task<QJsonObject> createOrder(QString platform, QString idempotencyKey = {}) const;
    QCoro::Task<int> deleteOrder(int orderId) const;
    QCoro::Task<WriteResult> cancleOrder(QString paymentCode) const;

private:
    ServiceClient m_client;
};

// Sales on the shop's server.
class ApiPayment
{
public:
    explicit ApiPayment(ServiceClient client) : m_client(std::move(client)) { }

    using Attempt = WriteResult;

    QCoro::Task<QJsonObject> createPayment(OrderedJson body) const;
    // The sale sent with its "Idempotency-Key": sending it again after a lost answer cannot
    // record it twice.
    QCoro::Task<Attempt> createPayment(OrderedJson body, QString idempotencyKey) const;
    // The same, for a sale that is kept in the outbox when no answer comes: that failure is not
    // shown in the error dialog (a refusal still is).
    QCoro::Task<Attempt> createPaymentOrKeep(OrderedJson body, QString idempotencyKey) const;

private:
    ServiceClient m_client;
};
