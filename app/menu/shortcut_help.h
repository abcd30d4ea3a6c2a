#pragma once

#include "kit/screen.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The side menu's help: the keyboard shortcuts of the counter, the payment and the receipt,
// screen by screen.
class ShortcutHelp : public Screen
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ShortcutHelpState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
public:
    using Screen::Screen;
    QVariantList groups() const;
};
