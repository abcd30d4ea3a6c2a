#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariant>

class Navigator;

// Base of the state object behind a dialog with fields: the dialog's QML binds to it, and its
// buttons end in close(), which closes the dialog's own route with a result for whoever
// opened it. The route owns this object.
class DialogState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
public:
    explicit DialogState(Navigator &navigator, QObject *parent = nullptr);

protected:
    // Closes the route holding this dialog; false when it is no longer on the stack.
    bool close(const QVariant &result = {});

private:
    QPointer<Navigator> m_navigator;
};
