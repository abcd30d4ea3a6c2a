#pragma once

#include "config/config.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

class AppContext;
struct Services;
class Navigator;
class Preferences;

// Base of every screen class: the state of one screen, which the QML file of the same name lays
// out. A screen loads its data in initState(), when it is first shown, and is deleted when its
// route closes; code that resumes after an await checks a QPointer to it first.
class Screen : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ScreenState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(Config *config READ config CONSTANT)
    Q_PROPERTY(QObject *menuLeft READ menuLeft CONSTANT)
    Q_PROPERTY(QObject *menuFooter READ menuFooter CONSTANT)
    Q_PROPERTY(bool onTop READ onTop NOTIFY onTopChanged)
    Q_PROPERTY(QVariantMap keys READ keys CONSTANT)
public:
    explicit Screen(AppContext &context, QObject *parent = nullptr);

    virtual void initState() { }
    // What leaving this screen now would lose, as one line the owner reads before choosing
    // (goods in the cart, a form's changes); "" when nothing would be lost (kit/leave_guard.h).
    virtual QString unsavedWork() const { return {}; }
    // Closes this screen's own route.
    bool closeSelf(const QVariant &result = {});

    Config *config() const;
    // The server's services (services/services.h).
    Services &services() const;
    AppContext &context() const { return m_context; }
    Navigator &navigator() const;
    Preferences &preferences() const;
    // The side menu and bottom bar of the area screens, made when a screen first shows them.
    QObject *menuLeft();
    QObject *menuFooter();
    // True while this screen's route is the topmost one (no dialog, sheet or screen over it):
    // its keyboard shortcuts work only then.
    bool onTop() const { return m_onTop; }
    // The keyboard shortcuts by name (kit/key_shortcuts.h), for the layouts' shortcuts and hints.
    QVariantMap keys() const;
    // A bar titled "ແຈ້ງເຕືອນ" with `text` (and `detail` on a line of its own), white on
    // `background`, for three seconds.
    void showWarning(const QString &text, const QColor &background = QColor(0xFFF44336), const QString &detail = {});

Q_SIGNALS:
    void onTopChanged();

private:
    void updateOnTop();

    AppContext &m_context;
    QObject *m_menuLeft = nullptr;
    QObject *m_menuFooter = nullptr;
    bool m_onTop = false;
};
