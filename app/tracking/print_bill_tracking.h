#pragma once

#include "config/config.h"

#include <QtQml/qqmlregistration.h>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class ImageStore;
class Preferences;

// The parcel bill of one shipment, as the label on the parcel shows it: the shop as sender with
// its logo and phone, the carrier, a QR code of the order code, the recipient with the pick-up
// point, who pays the fee and the cash-on-delivery amount. Its layout (PrintBillTracking.qml)
// lies in the shipment list's bottom layer, covered by the list, and is captured as one picture
// for the printer. With no shipment chosen it shows nothing.
class PrintBillTracking : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Config *config READ config CONSTANT)
    Q_PROPERTY(bool hasRecord READ hasRecord NOTIFY changed)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY changed)
    Q_PROPERTY(QString carrierLine READ carrierLine NOTIFY changed)
    Q_PROPERTY(QString qrText READ qrText NOTIFY changed)
    Q_PROPERTY(QString qrSource READ qrSource NOTIFY changed)
    Q_PROPERTY(int qrSide READ qrSide NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    Q_PROPERTY(QString senderPhone READ senderPhone NOTIFY changed)
    Q_PROPERTY(QString clientName READ clientName NOTIFY changed)
    Q_PROPERTY(QString clientPhone READ clientPhone NOTIFY changed)
    Q_PROPERTY(QString clientAddress READ clientAddress NOTIFY changed)
    Q_PROPERTY(bool feeAtOrigin READ feeAtOrigin NOTIFY changed)
    Q_PROPERTY(bool feeAtDestination READ feeAtDestination NOTIFY changed)
    Q_PROPERTY(bool cashOnDelivery READ cashOnDelivery NOTIFY changed)
    Q_PROPERTY(QString codLine READ codLine NOTIFY changed)
public:
    // The QR code's side when the code fits it with at least two dots a module.
    static constexpr int qrBaseSide = 80;
    // Blank modules around the code, inside its side.
    static constexpr int qrMargin = 2;

    PrintBillTracking(Config *config, Preferences &preferences, ImageStore &images, QObject *parent = nullptr);

    // Shows `record` (a shipment), with the sender read from the session record now. An empty
    // record empties the bill.
    void setRecord(const QJsonObject &record);
    QJsonObject record() const { return m_record; }

    Config *config() const { return m_config; }
    bool hasRecord() const { return !m_record.isEmpty(); }
    // The session's logo clipped to a circle; the packaged logo when it has none or it is not a
    // picture.
    QString logoSource() const { return m_logoSource; }
    QString carrierLine() const;
    // What the QR code holds: "ເລກທີ່: " and the order code.
    QString qrText() const;
    QString qrSource() const { return m_qrSource; }
    // 80, or more for a code too long to stay readable at 80 (two dots a module at least).
    int qrSide() const { return m_qrSide; }
    QString senderName() const;
    QString senderPhone() const;
    QString clientName() const;
    QString clientPhone() const;
    QString clientAddress() const;
    // The three tick boxes: the fee paid at origin ("pay_hipping" false), at destination
    // ("pay_hipping" true), and cash on delivery ("pay_option" the first payment type).
    bool feeAtOrigin() const;
    bool feeAtDestination() const;
    bool cashOnDelivery() const;
    // "ຄ່າເຄື່ອງ(COD):150,000 ກີບ" for cash on delivery, the dotted line to fill in by hand
    // otherwise, and also when "sale_price" is not a number.
    QString codLine() const;

    // The item the printer's picture is taken of, handed over by the layout once it exists.
    Q_INVOKABLE void setCaptureItem(QQuickItem *item);
    QPointer<QQuickItem> captureItem() const { return m_captureItem; }

Q_SIGNALS:
    void changed();

private:
    QString field(const QString &key) const;
    QString userField(const QString &key) const;

    Config *m_config;
    Preferences &m_preferences;
    ImageStore &m_images;
    QJsonObject m_record;
    QJsonObject m_user;
    QString m_logoSource;
    QString m_qrSource;
    QString m_qrKey;
    int m_qrSide = qrBaseSide;
    QPointer<QQuickItem> m_captureItem;
};
