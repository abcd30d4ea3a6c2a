#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantList>

#include "records/sale_record.h"

// The sales report's list: the day groups as the server sent them, laid out as one row per day
// header and one row per sale below it, so that a long day does not make one huge item. Every
// text is prepared here when a page arrives; whatever of a group or sale is of the wrong kind
// is read as empty.
class SaleRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    // What the shipment button of a sale does.
    enum Shipment { Cancelled = 0, NotShipped = 1, Shipped = 2 };
    Q_ENUM(Shipment)

    enum Roles {
        KindRole = Qt::UserRole + 1, // "day" or "sale"
        DateRole,
        NumberRole,
        CodeRole,
        CancelledRole,
        LinesRole,
        TotalAmountRole,
        TotalDiscountRole,
        TotalPaymentRole,
        ShipmentRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const QJsonArray &groups);
    void replace(const QJsonArray &groups);
    int groupCount() const { return m_groups; }

    // The sale of a sale row; empty for a day row or a row out of range.
    SaleRecord sale(int row) const;
    Shipment shipment(int row) const;
    bool isSale(int row) const;

    static Shipment shipmentOf(const SaleRecord &sale);

Q_SIGNALS:
    void countChanged();

private:
    struct Row
    {
        bool day = false;
        QString date;
        int number = 0;
        SaleRecord sale;
        QString code;
        QVariantList lines;
        QString totalAmount;
        QString totalDiscount;
        QString totalPayment;
        Shipment shipment = NotShipped;
    };
    static QList<Row> rowsOf(const QJsonArray &groups);

    QList<Row> m_rows;
    int m_groups = 0;
};
