#pragma once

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
    static QCoro::Task<QJsonArray> listProduct();
    static QCoro::Task<QJsonArray> getUnitProduct();
    // The body's keys reach the server in the order they were added. The created product's
    // answer as the one entry of a list; empty when it failed.
    static QCoro::Task<QJsonArray> createProduct(OrderedJson product);
    static QCoro::Task<bool> updateProduct(OrderedJson product);
    static QCoro::Task<int> deleteProduct(int productId);
    static QCoro::Task<int> editImage(QString productId, QString photo);
    static QCoro::Task<int> updateProductQuantity(int productId, QString change);
    static QCoro::Task<QJsonArray> listOrder();
    // With a key, the order is created once however often it is sent (see IdempotencyKey).
    static QCoro::Task<QJsonObject> createOrder(QString platform, QString idempotencyKey = {});
    static QCoro::Task<int> deleteOrder(int orderId);
    static QCoro::Task<WriteResult> cancleOrder(QString paymentCode);
};

// Sales on the shop's server.
class ApiPayment
{
public:
    using Attempt = WriteResult;

    static QCoro::Task<QJsonObject> createPayment(OrderedJson body);
    // The sale sent with its "Idempotency-Key": sending it again after a lost answer cannot
    // record it twice.
    static QCoro::Task<Attempt> createPayment(OrderedJson body, QString idempotencyKey);
};
