/*
 * Backs the side menu and the bottom bar with data and actions for QML. The side menu works from a
 * snapshot of the session record taken by getUser(), so name, logo and version stay empty until
 * that is called. Both menus list their entries from a navigation table and open them by position
 * in the same table.
 */
#include "menu/menu_left.h"

#include "config/config.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "core/detached.h"
#include "kit/app_context.h"
#include "kit/helpers.h"
#include "kit/image_store.h"
#include "kit/nav_table.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "services/api_user.h"
#include "services/logo_upload.h"
#include "services/services.h"
#include "services/session.h"

#include <QPointer>

MenuLeft::MenuLeft(AppContext &context, QObject *parent) : QObject(parent), m_context(context) { }

QString MenuLeft::shopName() const
{
    return m_user.value(QStringLiteral("name")).toString();
}

QString MenuLeft::supportPhone() const
{
    return Registry::get<Config>() ? Registry::get<Config>()->supportPhone : QString();
}

QVariantList MenuLeft::entries() const
{
    return NavTable::toVariant(NavTable::sideMenu());
}

// Reads everything again before the one changed() signal, so QML never sees a new name beside an
// old logo.
void MenuLeft::getUser()
{
    m_version = ApiUser::appVersion();
    m_user = Session::record(*m_context.preferences);
    m_logoSource = m_context.images->shopLogoSource(m_user.value(QStringLiteral("logo")));
    Q_EMIT changed();
}

void MenuLeft::openEntry(int index)
{
    NavTable::open(m_context, NavTable::sideMenu(), index);
}

void MenuLeft::openTerms()
{
    m_context.navigator->pushNamed(RouteNames::Term);
}

void MenuLeft::openShortcuts()
{
    m_context.navigator->pushNamed(RouteNames::ShortcutHelp);
}

void MenuLeft::openSupport()
{
    // Without a registered Config there is no number to call, and the tap does nothing.
    if (auto *config = Registry::get<Config>())
        startDetached(Helpers::openWhatsApp(m_context, QStringLiteral("+856") + config->supportPhone, QStringLiteral("ສະບາຍດີ")), "support");
}

void MenuLeft::changeLogo()
{
    const QJsonValue id = m_user.value(QStringLiteral("id"));
    // The id may be stored as a number or as text. Number 42 becomes "42" here; toString() alone
    // would give an empty text for it.
    startDetached(uploadImage(id.isDouble() ? QString::number(id.toInt()) : id.toString()), "logo upload");
}

QCoro::Task<> MenuLeft::uploadImage(QString id)
{
    QPointer<MenuLeft> self(this);
    co_await LogoUpload::run(m_context.platform, m_context.services->user, id);
    // The record is read again whatever the upload's outcome, unless the menu was destroyed during
    // the wait.
    if (self)
        self->getUser();
}

MenuFooter::MenuFooter(AppContext &context, QObject *parent) : QObject(parent), m_context(context) { }

int MenuFooter::currentIndex() const
{
    return NavTable::footerHomeIndex;
}

QVariantList MenuFooter::entries() const
{
    return NavTable::toVariant(NavTable::footer());
}

void MenuFooter::activate(int index)
{
    NavTable::open(m_context, NavTable::footer(), index);
}
