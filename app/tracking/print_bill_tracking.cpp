/*
 * Turns one shipment record and the session's user record into the texts, tick boxes and pictures
 * of a parcel bill. setRecord() is the single entry point: it stores both records, prepares the
 * logo and QR pictures, then emits one signal for all the properties. The text getters keep no
 * copies and build their line from the two stored records at each call.
 */
#include "tracking/print_bill_tracking.h"

#include "records/record_field.h"
#include "config/config.h"
#include "kit/digit_grouping.h"
#include "kit/image_store.h"
#include "printing/qr_code.h"
#include "services/session.h"

#include <QLocale>

PrintBillTracking::PrintBillTracking(Config *config, Preferences &preferences, ImageStore &images, QObject *parent)
    : QObject(parent)
    , m_config(config)
    , m_preferences(preferences)
    , m_images(images)
{
}

void PrintBillTracking::setRecord(const QJsonObject &record)
{
    // Stored first, because hasRecord() and qrText() below read it.
    m_record = record;
    // The sender is a snapshot: a later change to the session shows only after the next call.
    m_user = Session::record(m_preferences);
    m_logoSource = m_images.shopLogoSource(m_user.value(QStringLiteral("logo")));
    m_qrSource.clear();
    m_qrSide = qrBaseSide;
    // qrText() carries its label even for an empty record, so without the hasRecord() test an
    // empty bill would still get a code.
    const QImage modules = hasRecord() ? QrCode::modules(qrText(), qrMargin) : QImage();
    QString key;
    if (!modules.isNull()) {
        // A long code gets a larger square rather than modules too small to read.
        m_qrSide = qMax(qrBaseSide, modules.width() * 2);
        // The key follows the content, so the layout loads the new picture.
        key = QStringLiteral("bill-qr-%1-%2").arg(qHash(qrText()), 0, 16).arg(m_qrSide);
        m_images.put(key, QrCode::render(qrText(), m_qrSide, qrMargin));
        m_qrSource = ImageStore::url(key);
    }
    // The old picture goes only when the key has changed. For the same code and side the key is
    // equal, and removing it would drop the picture just stored.
    if (!m_qrKey.isEmpty() && m_qrKey != key)
        m_images.remove(m_qrKey);
    m_qrKey = key;
    Q_EMIT changed();
}

QString PrintBillTracking::field(const QString &key) const
{
    return RecordField::text(m_record.value(key));
}

QString PrintBillTracking::userField(const QString &key) const
{
    return RecordField::text(m_user.value(key));
}

QString PrintBillTracking::carrierLine() const
{
    return QStringLiteral("ຝາກຂົນສົ່ງ: ") + field(QStringLiteral("company_logistic"));
}

QString PrintBillTracking::qrText() const
{
    return QStringLiteral("ເລກທີ່: ") + field(QStringLiteral("payment_code"));
}

QString PrintBillTracking::senderName() const
{
    return QStringLiteral("ຊື່: ") + userField(QStringLiteral("name"));
}

QString PrintBillTracking::senderPhone() const
{
    return QStringLiteral("ເບິໂທ: ") + userField(QStringLiteral("phone"));
}

QString PrintBillTracking::clientName() const
{
    return QStringLiteral("ຊື່: ") + field(QStringLiteral("client_name"));
}

QString PrintBillTracking::clientPhone() const
{
    return QStringLiteral("ເບິໂທ: ") + field(QStringLiteral("client_phone"));
}

QString PrintBillTracking::clientAddress() const
{
    return QStringLiteral("ຈຸດຮັບເຄື່ອງ: ") + field(QStringLiteral("client_address"));
}

// The flag is compared as text, so a value that reads as neither "true" nor "false" ticks neither
// fee box.
bool PrintBillTracking::feeAtOrigin() const
{
    return hasRecord() && field(QStringLiteral("pay_hipping")) == QStringLiteral("false");
}

bool PrintBillTracking::feeAtDestination() const
{
    return hasRecord() && field(QStringLiteral("pay_hipping")) == QStringLiteral("true");
}

bool PrintBillTracking::cashOnDelivery() const
{
    return hasRecord() && m_config && !m_config->paymentTypes.isEmpty() && field(QStringLiteral("pay_option")) == m_config->paymentTypes.first();
}

QString PrintBillTracking::codLine() const
{
    // A price of 150000 is grouped as 150,000 whatever the system's locale, since the locale is
    // named outright.
    const std::optional<qint64> price = DigitGrouping::wholeNumber(m_record.value(QStringLiteral("sale_price")));
    if (cashOnDelivery() && price)
        return QStringLiteral("ຄ່າເຄື່ອງ(COD):") + QLocale(QLocale::English, QLocale::UnitedStates).toString(*price) + QStringLiteral(" ກີບ");
    return QStringLiteral("ຄ່າເຄື່ອງ(COD): ................ ກີບ");
}

void PrintBillTracking::setCaptureItem(QQuickItem *item)
{
    // Held through a QPointer, so it reads as null once the layout's item is destroyed.
    m_captureItem = item;
}
