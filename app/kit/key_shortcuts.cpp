/*
 * Holds the shortcut table and reshapes it for QML in two ways: byName() for looking up one
 * shortcut, help() for listing them all by screen. Both read groups() on each call, so a change to
 * the table reaches the bindings, the hints and the help together.
 */
#include "kit/key_shortcuts.h"

namespace KeyShortcuts {

// Built on the first call and kept for the run, so the reference stays valid. The four texts of an
// entry are name, sequence, keys and label; all are QString, so swapping two still compiles.
const QList<Group> &groups()
{
    static const QList<Group> table{
        {QStringLiteral("ຂາຍໜ້າຮ້ານ"),
         {
             {QStringLiteral("search"), QStringLiteral("F2"), QStringLiteral("F2"), QStringLiteral("ໄປທີ່ຊ່ອງຄົ້ນຫາ")},
             {QStringLiteral("chooseMatch"), QString(), QStringLiteral("↑ / ↓"), QStringLiteral("ເລືອກສິນຄ້າທີ່ພົບ")},
             {QStringLiteral("addMatch"), QString(), QStringLiteral("Enter"), QStringLiteral("ເພີ່ມສິນຄ້າທີ່ເລືອກໃສ່ກະຕ່າ")},
             {QStringLiteral("raiseLast"), QStringLiteral("Ctrl+Up"), QStringLiteral("Ctrl + ↑"), QStringLiteral("ເພີ່ມຈຳນວນລາຍການລ່າສຸດ")},
             {QStringLiteral("lowerLast"), QStringLiteral("Ctrl+Down"), QStringLiteral("Ctrl + ↓"), QStringLiteral("ຫຼຸດຈຳນວນລາຍການລ່າສຸດ")},
             {QStringLiteral("removeLast"), QStringLiteral("F8"), QStringLiteral("F8"), QStringLiteral("ລຶບລາຍການລ່າສຸດ")},
             {QStringLiteral("pay"), QStringLiteral("F12"), QStringLiteral("F12"), QStringLiteral("ຈ່າຍເງິນ")},
         }},
        {QStringLiteral("ຈ່າຍເງິນ"),
         {
             {QStringLiteral("nextField"), QString(), QStringLiteral("Tab"), QStringLiteral("ສະຫຼັບຊ່ອງສ່ວນຫຼຸດ ແລະ ເງິນຈ່າຍ")},
             {QStringLiteral("confirmSale"), QString(), QStringLiteral("Enter"), QStringLiteral("ຢືນຢັນການຂາຍ")},
             {QStringLiteral("back"), QStringLiteral("Esc"), QStringLiteral("Esc"), QStringLiteral("ກັບຄືນ")},
         }},
        {QStringLiteral("ບີນຮັບເງິນ"),
         {
             {QStringLiteral("print"), QStringLiteral("Ctrl+P"), QStringLiteral("Ctrl + P"), QStringLiteral("ພິມບິນ")},
             {QStringLiteral("nextSale"), QString(), QStringLiteral("Enter"), QStringLiteral("ຂາຍລາຍການຕໍ່ໄປ")},
         }},
    };
    return table;
}

// Names must be unique across all groups, because a later entry with the same name would replace
// the earlier one. For "pay" the hint is the label followed by " (F12)".
QVariantMap byName()
{
    QVariantMap map;
    for (const Group &group : groups())
        for (const Entry &entry : group.entries)
            map.insert(entry.name, QVariantMap{{QStringLiteral("sequence"), entry.sequence},
                                               {QStringLiteral("keys"), entry.keys},
                                               {QStringLiteral("label"), entry.label},
                                               {QStringLiteral("hint"), QString(entry.label + QStringLiteral(" (") + entry.keys + QLatin1Char(')'))}});
    return map;
}

// Groups and entries keep the table's order, which is the order the reader sees. Names and
// sequences are left out, as the help only displays.
QVariantList help()
{
    QVariantList list;
    for (const Group &group : groups()) {
        QVariantList entries;
        for (const Entry &entry : group.entries)
            entries << QVariantMap{{QStringLiteral("keys"), entry.keys}, {QStringLiteral("label"), entry.label}};
        list << QVariantMap{{QStringLiteral("title"), group.title}, {QStringLiteral("entries"), entries}};
    }
    return list;
}

} // namespace KeyShortcuts
