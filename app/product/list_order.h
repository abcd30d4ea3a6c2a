#pragma once

#include "kit/screen.h"
#include "services/idempotency_key.h"
#include "product/order_model.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QJsonObject>

// Online orders: orders taken on a social platform, numbered by the server, copied for the
// customer, shared through the outside pages, deleted, and sold through the counter in
// order mode.
class ListOrder : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ListOrderState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList sharePages READ sharePages CONSTANT)
    Q_PROPERTY(OrderModel *orders READ orders CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    // The outside pages of the share buttons, in the order the buttons stand.
    enum Page { Facebook = 0, WhatsApp = 1, TikTok = 2 };
    Q_ENUM(Page)

    explicit ListOrder(AppContext &context, QObject *parent = nullptr);

    void initState() override;

    OrderModel *orders() { return &m_orders; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    QString chosenPlatform() const { return m_chosenPlatform; }
    QString platformText() const;

    void getUser();
    QCoro::Task<> listDataOrder();
    QCoro::Task<> createOrder();
    QCoro::Task<> _showDialogInputPlatformOrder(QString platformText);

    static QString pageAddress(Page page);

    // What the floating button and the cards do.
    Q_INVOKABLE void addOrder();
    Q_INVOKABLE void copyOrder(int row);
    Q_INVOKABLE void share(int row, int page);
    // The share buttons of a row: the page each one opens and its picture.
    QVariantList sharePages() const;
    Q_INVOKABLE void sell(int row);
    Q_INVOKABLE void deleteOrder(int row);

Q_SIGNALS:
    void changed();

private:
    void copyNumber(int row);
    QCoro::Task<> confirmDelete(int orderId);

    OrderModel m_orders;
    bool m_loading = true;
    bool m_busy = false;
    IdempotencyKey m_orderKey;
    QJsonObject m_user;
    QString m_chosenPlatform;
};
