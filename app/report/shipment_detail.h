#pragma once

#include "records/shipment_record.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QVariantList>

// The shipment made for a sale, as the sales report's bottom sheet shows it: eight labelled
// values of the shipment record, as received.
class ShipmentDetail : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShipmentDetailState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList rows READ rows CONSTANT)
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
public:
    ShipmentDetail(const ShipmentRecord &shipment, QColor accent, QObject *parent = nullptr);

    // {"label", "value"} in the order shown.
    QVariantList rows() const { return m_rows; }

private:
    QVariantList m_rows;
    QColor m_accent;
};
