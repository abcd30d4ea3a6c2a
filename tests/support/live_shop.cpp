/*
 * Starts the server, puts the proxy in front of its address and signs the app in at the proxy's
 * address, in that order. The other helpers rely on that sign-in: they wait for the app's own
 * product service or drive its screens.
 */
#include "live_shop.h"

#include "product/payment.h"
#include "product/pos.h"
#include "services/api_product.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTest>

bool LiveShop::open(const QString &binary)
{
    if (!server.start(binary))
        return false;
    proxy = std::make_unique<LosingProxy>(server.baseUrl());
    return t.signInToDemoShop(proxy->baseUrl());
}

std::pair<int, int> LiveShop::stockedProduct()
{
    for (const QJsonValue &value : QCoro::waitFor(t.services().product.listProduct())) {
        const QJsonObject product = value.toObject();
        // Going through QVariant accepts a quantity sent as a number or as text such as "12".
        const int stock = product.value(QStringLiteral("product_quantity")).toVariant().toInt();
        if (stock >= 2)
            return {product.value(QStringLiteral("id")).toInt(), stock};
    }
    return {0, 0};
}

int LiveShop::stockOf(int id)
{
    for (const QJsonValue &value : QCoro::waitFor(t.services().product.listProduct())) {
        if (value.toObject().value(QStringLiteral("id")).toInt() == id)
            return value.toObject().value(QStringLiteral("product_quantity")).toVariant().toInt();
    }
    // -1 means the product is not listed, as opposed to 0 for sold out.
    return -1;
}

Payment *LiveShop::payFor(int id)
{
    t.nav().replaceAllWith(QStringLiteral("Pos"));
    auto *pos = qobject_cast<Pos *>(t.nav().topScreen()->screen());
    // The counter's products load after the screen opens, so this waits up to ten seconds for the
    // first ones.
    if (!QTest::qWaitFor([pos] { return pos->products()->count() > 0; }, 10000))
        return nullptr;
    const auto &products = pos->products()->products();
    for (int row = 0; row < products.size(); ++row) {
        if (products.at(row).id == id)
            pos->addCartAt(row);
    }
    pos->pay();
    // Null when pay() did not bring up the payment screen.
    return qobject_cast<Payment *>(t.nav().topScreen()->screen());
}
