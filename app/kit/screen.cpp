/*
 * Gives a screen its access to the services, preferences and navigator of the application context,
 * and tells it when its route is on top of the navigator's stack. The menus are made on demand
 * through factories in that context.
 */
#include "kit/screen.h"

#include "config/config.h"
#include "config/registry.h"
#include "kit/app_context.h"
#include "kit/key_shortcuts.h"
#include "kit/navigator.h"

// A context without a navigator is accepted here, but navigator() dereferences the pointer, so
// closing and warnings need one.
Screen::Screen(AppContext &context, QObject *parent) : QObject(parent), m_context(context)
{
    if (m_context.navigator)
        connect(m_context.navigator, &Navigator::stackChanged, this, &Screen::updateOnTop);
}

void Screen::updateOnTop()
{
    const Route *top = navigator().top();
    const bool onTop = top && top->screen() == this;
    // The stack can change without affecting this screen; the signal goes out only when its own
    // state flips.
    if (onTop == m_onTop)
        return;
    m_onTop = onTop;
    Q_EMIT onTopChanged();
}

QVariantMap Screen::keys() const
{
    return KeyShortcuts::byName();
}

Services &Screen::services() const
{
    return *context().services;
}

Config *Screen::config() const
{
    return Registry::get<Config>();
}

Navigator &Screen::navigator() const
{
    return *m_context.navigator;
}

Preferences &Screen::preferences() const
{
    return *m_context.preferences;
}

QObject *Screen::menuLeft()
{
    // Made at the first request and kept. Without a factory the answer stays null.
    if (!m_menuLeft && m_context.makeMenuLeft)
        m_menuLeft = m_context.makeMenuLeft(this);
    return m_menuLeft;
}

QObject *Screen::menuFooter()
{
    if (!m_menuFooter && m_context.makeMenuFooter)
        m_menuFooter = m_context.makeMenuFooter(this);
    return m_menuFooter;
}

bool Screen::closeSelf(const QVariant &result)
{
    return navigator().closeRouteOf(this, result);
}

void Screen::showWarning(const QString &text, const QColor &background, const QString &detail)
{
    auto *bar = new MessageBar;
    bar->title = QStringLiteral("ແຈ້ງເຕືອນ");
    bar->text = text;
    bar->detail = detail;
    bar->icon = QStringLiteral("error");
    bar->background = background;
    bar->foreground = Qt::white;
    navigator().showMessageBar(bar, std::chrono::seconds(3));
}
