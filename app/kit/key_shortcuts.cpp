/*
 * Keeps one table of keyboard shortcuts and derives from it what the screens need. byName() turns
 * it into a map for binding keys and showing hints, and help() into an ordered list for reading.
 * The calculator functions work on button labels: calculatorKey() turns a key press into a label,
 * and calculatorHint() turns a label into the hint of its table entry. Entry names tie these
 * together, so renaming one means changing each place that looks it up.
 */
#include "kit/key_shortcuts.h"

#include <QHash>

namespace KeyShortcuts {

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// and later calls cost nothing.
const QList<Group> &groups()
{
    // The second text of an entry is the key sequence to bind and the third is only for display,
    // which is why "Ctrl+Up" is shown with an arrow. An empty sequence means there is no window
    // shortcut to bind, but the key still appears in the help.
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
        {QStringLiteral("ເຄື່ອງຄິດເລກ"),
         {
             {QStringLiteral("calcDigit"), QString(), QStringLiteral("0 – 9 ."), QStringLiteral("ປ້ອນຕົວເລກ")},
             {QStringLiteral("calcOperator"), QString(), QStringLiteral("+ - * / %"), QStringLiteral("ບວກ, ລົບ, ຄູນ, ຫານ, ເປີເຊັນ")},
             {QStringLiteral("calcEquals"), QString(), QStringLiteral("Enter"), QStringLiteral("ໄລ່ຜົນ ແລະ ໃສ່ເປັນສ່ວນຫຼຸດ")},
             {QStringLiteral("calcBackspace"), QString(), QStringLiteral("Backspace"), QStringLiteral("ລຶບຕົວເລກສຸດທ້າຍ")},
             {QStringLiteral("calcClear"), QString(), QStringLiteral("Delete"), QStringLiteral("ລ້າງທັງໝົດ")},
         }},
        {QStringLiteral("ກ່ອງຂໍ້ຄວາມ"),
         {
             {QStringLiteral("dialogAccept"), QString(), QStringLiteral("Enter"), QStringLiteral("ກົດປຸ່ມຫຼັກ")},
             {QStringLiteral("dialogClose"), QStringLiteral("Esc"), QStringLiteral("Esc"), QStringLiteral("ປິດ")},
         }},
    };
    return table;
}

// Names must be unique across all groups, because a later entry with the same name would replace
// the earlier one. The sequence may repeat: Esc serves both "back" and "dialogClose". The map is
// built anew on each call.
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

// Returns the label exactly as the keypad writes it, so a typed "-" becomes the longer minus sign
// and "*" becomes "×". calculatorHint() looks up the same characters, so a changed label has to
// change in both.
QString calculatorKey(int key, const QString &text)
{
    // These keys are told by their code because the text they produce is a control character or
    // empty, not something the table below could match.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Equal:
        return QStringLiteral("=");
    case Qt::Key_Backspace:
        return QStringLiteral("⌫");
    case Qt::Key_Delete:
        return QStringLiteral("C");
    default:
        break;
    }
    // The rest by the character typed, whichever key gave it (the number pad's too).
    static const QHash<QString, QString> byText{
        {QStringLiteral("+"), QStringLiteral("+")}, {QStringLiteral("-"), QStringLiteral("−")}, {QStringLiteral("*"), QStringLiteral("×")},
        {QStringLiteral("x"), QStringLiteral("×")}, {QStringLiteral("X"), QStringLiteral("×")}, {QStringLiteral("/"), QStringLiteral("÷")},
        {QStringLiteral("%"), QStringLiteral("%")}, {QStringLiteral("."), QStringLiteral(".")}, {QStringLiteral(","), QStringLiteral(".")},
        {QStringLiteral("="), QStringLiteral("=")}, {QStringLiteral("c"), QStringLiteral("C")}, {QStringLiteral("C"), QStringLiteral("C")},
    };
    // Only the ASCII digits pass through as they are; digits of other scripts, Lao ones included,
    // fall to the table and give an empty text.
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))
        return text;
    // A character that is not in the table gives an empty text, which tells the caller that the
    // key means nothing to the calculator.
    return byText.value(text);
}

QString calculatorHint(const QString &button)
{
    // The operators share one entry, so "+" and "÷" show the same tooltip listing all the operator
    // keys.
    static const QHash<QString, QString> entryOf{
        {QStringLiteral("="), QStringLiteral("calcEquals")},   {QStringLiteral("⌫"), QStringLiteral("calcBackspace")},
        {QStringLiteral("C"), QStringLiteral("calcClear")},    {QStringLiteral("+"), QStringLiteral("calcOperator")},
        {QStringLiteral("−"), QStringLiteral("calcOperator")}, {QStringLiteral("×"), QStringLiteral("calcOperator")},
        {QStringLiteral("÷"), QStringLiteral("calcOperator")}, {QStringLiteral("%"), QStringLiteral("calcOperator")},
    };
    // Digits and the point are not in the hash, so they come from the fallback: "7" gives
    // "calcDigit", while an unknown label such as "M" gives an empty name.
    const QString name = entryOf.value(button, button.size() == 1 && (button.at(0).isDigit() || button == QStringLiteral(".")) ? QStringLiteral("calcDigit") : QString());
    // An empty name finds no entry, and the chain of empty values ends in an empty hint instead of
    // an error.
    return byName().value(name).toMap().value(QStringLiteral("hint")).toString();
}

// Keeps the order of the table for both groups and entries, so moving a line there moves it in the
// help. Names and sequences are left out, as this list is only read.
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
