/*
 * Builds dialog routes around a DialogContent; success fills one in and hands it to make.
 */
#include "kit/dialogs.h"

Route *Dialogs::make(const QString &name, DialogContent *spec, bool dismissible)
{
    return new Route(name, Route::Kind::Dialog, spec, QUrl(QStringLiteral("qrc:/qt/qml/Brisko/kit/MessageDialog.qml")), dismissible);
}

Route *Dialogs::success(const QString &text, int textSize, bool dismissible)
{
    // The button list stays empty, so no button closes this dialog; whoever opens it must.
    auto *spec = new DialogContent;
    spec->icon = QStringLiteral("check_circle");
    spec->iconColor = QColor(0xFF4CAF50);
    spec->text = text;
    spec->textSize = textSize;
    spec->textBold = true;
    return make(QStringLiteral("SuccessDialog"), spec, dismissible);
}
