#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The keyboard shortcuts of the counter, the payment, the receipt, the calculator and the
// dialogs: one table that the screens bind their shortcuts and hints to and that the side
// menu's help lists.
namespace KeyShortcuts {

struct Entry
{
    QString name;     // how the layouts refer to it: "pay", "print"…
    QString sequence; // for a window shortcut; empty when the key works in a field (Enter, Tab, arrows)
    QString keys;     // the key as shown
    QString label;    // what it does, in Lao
};

struct Group
{
    QString title; // the screen's title
    QList<Entry> entries;
};

const QList<Group> &groups();
// name -> {"sequence", "keys", "label", "hint"}; the hint is the label with the key in brackets.
QVariantMap byName();
// The help: [{"title", "entries": [{"keys", "label"}…]}…].
QVariantList help();
// The calculator's keypad button (its label: "7", "×", "=", "⌫"…) that a key pressed with
// `text` stands for; empty when none.
QString calculatorKey(int key, const QString &text);
// The tooltip of a keypad button: what it does and its key, from the table above.
QString calculatorHint(const QString &button);

} // namespace KeyShortcuts
