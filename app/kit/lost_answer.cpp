/*
 * Joins both arguments into fixed Lao text, adding no space after either one.
 */
#include "kit/lost_answer.h"

QString LostAnswer::text(const QString &subject, const QString &button)
{
    return QStringLiteral("ບໍ່ໄດ້ຮັບຄຳຕອບຈາກເຊີບເວີ: ") + subject + QStringLiteral("ອາດຖືກບັນທຶກແລ້ວ. ກົດ") + button
           + QStringLiteral("ອີກຄັ້ງ, ລະບົບຈະບໍ່ບັນທຶກຊ້ຳ.");
}
