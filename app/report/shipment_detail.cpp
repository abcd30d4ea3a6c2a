/*
 * Copies eight values of a shipment record into label and value pairs once, at construction, so
 * that the rows stay the same for the object's life, as its CONSTANT properties require.
 */
#include "report/shipment_detail.h"

#include "records/shipment_record.h"

ShipmentDetail::ShipmentDetail(const ShipmentRecord &shipment, QColor accent, QObject *parent) : QObject(parent), m_accent(accent)
{
    // Each pair is the label, then the record's key; the order here is the order of rows().
    static const std::pair<const char16_t *, const char16_t *> fields[] = {
        {u"ລະຫັດສັ່ງ: ", u"payment_code"},
        {u"ລະຫັດຂົນສົ່ງ: ", u"tracking_number"},
        {u"ຊຶ້ລູກຄ້າ: ", u"client_name"},
        {u"ບໍລິສັດຂົນສົ່ງ: ", u"company_logistic"},
        {u"ທີ່ຢູ່ຂົນສົ່ງລູກຄ້າ: ", u"client_address"},
        {u"ເບີໂທລູກຄ້າ: ", u"client_phone"},
        {u"ຈ່າຍເງີນ: ", u"pay_option"},
        {u"ສະຖານະການຈັດສົ່ງ: ", u"tracking_status"},
    };
    for (const auto &[label, key] : fields)
        m_rows << QVariantMap{{QStringLiteral("label"), QString::fromUtf16(label)},
                              {QStringLiteral("value"), shipment.text(QString::fromUtf16(key))}};
}
