#pragma once

#include "kit/navigator.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>

// The description of one of the program's plain dialogs: an icon, a title, a text and buttons,
// laid out by MessageDialog.qml. Pressing button i closes the dialog with the result i.
class DialogContent : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogContentState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor iconColor MEMBER iconColor CONSTANT)
    Q_PROPERTY(int iconSize MEMBER iconSize CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString highlight MEMBER highlight CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(int textSize MEMBER textSize CONSTANT)
    Q_PROPERTY(bool textBold MEMBER textBold CONSTANT)
    Q_PROPERTY(QColor textColor MEMBER textColor CONSTANT)
    Q_PROPERTY(bool textAlignLeft MEMBER textAlignLeft CONSTANT)
    Q_PROPERTY(QStringList buttons MEMBER buttons CONSTANT)
    Q_PROPERTY(QStringList buttonIcons MEMBER buttonIcons CONSTANT)
    Q_PROPERTY(int primaryButton MEMBER primaryButton CONSTANT)
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor CONSTANT)
    Q_PROPERTY(QVariantList buttonColors MEMBER buttonColors CONSTANT)
    Q_PROPERTY(int buttonFontSize MEMBER buttonFontSize CONSTANT)
public:
    using QObject::QObject;
    QString icon;
    QColor iconColor = QColor(0xFFF44336);
    int iconSize = 60;
    QString title;
    QString highlight; // optional: large and bold under the title (the number of what was made)
    QString text;
    int textSize = 16;
    bool textBold = false;
    QColor textColor = QColor::fromRgba(0xDE000000);
    bool textAlignLeft = false;
    QStringList buttons;
    QStringList buttonIcons; // optional, one per button
    int primaryButton = -1;
    QColor primaryColor = QColor(0xFFB71C1C);
    // When given, one colour per button: the buttons are then plain text buttons in those
    // colours (confirmations such as "cancel" in blue and "delete" in red).
    QVariantList buttonColors;
    int buttonFontSize = 15;
};

namespace Dialogs {

// A route for a dialog described by `spec`; `name` lets tests and logic tell dialogs apart.
Route *make(const QString &name, DialogContent *spec, bool dismissible);

// The green check-mark dialog that data-changing operations show.
Route *success(const QString &text, int textSize = 22, bool dismissible = false);

} // namespace Dialogs
