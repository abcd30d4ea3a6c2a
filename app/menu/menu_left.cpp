#include "menu/menu_left.h"

#include "config/config.h"
#include "config/preferences.h"
#include "config/registry.h"
#include "kit/app_context.h"
#include "kit/detached.h"
#include "kit/image_store.h"
#include "kit/navigator.h"
#include "profile/logo_upload.h"
#include "services/api_user.h"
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
    auto entry = [](const QString &title, const QString &icon) { return QVariantMap{{QStringLiteral("title"), title}, {QStringLiteral("icon"), icon}}; };
    return {
        entry(QStringLiteral("ໜ້າຫຼັກ"), QStringLiteral("home")),
        entry(QStringLiteral("ບໍລິຫານສິນຄ້າ"), QStringLiteral("wrap_text")),
        entry(QStringLiteral("ຂາຍສິນຄ້າ"), QStringLiteral("point_of_sale")),
        entry(QStringLiteral("ຈັດສົ່ງ"), QStringLiteral("list")),
        entry(QStringLiteral("ລາຍງານ"), QStringLiteral("bar_chart")),
        entry(QStringLiteral("ຕັ້ງຄ່າແອັບ"), QStringLiteral("settings")),
        entry(QStringLiteral("ສ້າງລິຂະສິດໃສ່ຮູບພາບ"), QStringLiteral("image")),
        entry(QStringLiteral("ອອກຈາກລະບົບ"), QStringLiteral("logout")),
    };
}

void MenuLeft::getUser()
{
    m_version = ApiUser::appVersion();
    m_user = Session::record(*m_context.preferences);
    const QJsonValue logo = m_user.value(QStringLiteral("logo"));
    const QImage decoded = logo.isString() ? ImageStore::decodeBase64(logo.toString()) : QImage();
    if (decoded.isNull()) {
        m_logoSource = QStringLiteral("qrc:/qt/qml/Brisko/assets/logo/logo_bg.png");
    } else {
        // A new key per change, so the image element reloads the picture.
        const QString key = QStringLiteral("shop-logo-%1").arg(++m_logoGeneration);
        ImageStore::instance().put(key, ImageStore::circle(decoded, 160));
        m_logoSource = ImageStore::url(key);
    }
    Q_EMIT changed();
}

void MenuLeft::openEntry(int index)
{
    Navigator &nav = *m_context.navigator;
    switch (index) {
    case 0:
        nav.replaceAllWith(QStringLiteral("Home"));
        break;
    case 1:
        nav.replaceAllWith(QStringLiteral("ListProduct"));
        break;
    case 2:
        nav.replaceAllWith(QStringLiteral("Pos"));
        break;
    case 3:
        nav.replaceAllWith(QStringLiteral("ListTracking"));
        break;
    case 4:
        nav.pushNamed(QStringLiteral("MenuReport"));
        break;
    case 5:
        nav.replaceAllWith(QStringLiteral("ListProfile"));
        break;
    case 6:
        nav.replaceAllWith(QStringLiteral("MultiImageWatermark"));
        break;
    case 7:
        m_context.preferences->remove(QStringLiteral("user"));
        nav.replaceAllWith(QStringLiteral("Login"));
        break;
    default:
        break;
    }
}

void MenuLeft::openTerms()
{
    m_context.navigator->pushNamed(QStringLiteral("Term"));
}

void MenuLeft::openSupport()
{
    if (auto *config = Registry::get<Config>())
        startDetached(config->openWhatsApp(QStringLiteral("+856") + config->supportPhone, QStringLiteral("ສະບາຍດີ")), "support");
}

void MenuLeft::changeLogo()
{
    const QJsonValue id = m_user.value(QStringLiteral("id"));
    startDetached(uploadImage(id.isDouble() ? QString::number(id.toInt()) : id.toString()), "logo upload");
}

QCoro::Task<> MenuLeft::uploadImage(QString id)
{
    QPointer<MenuLeft> self(this);
    co_await LogoUpload::run(m_context.platform, id);
    if (self)
        self->getUser();
}

MenuFooter::MenuFooter(AppContext &context, QObject *parent) : QObject(parent), m_context(context) { }

void MenuFooter::activate(int index)
{
    Navigator &nav = *m_context.navigator;
    switch (index) {
    case 0:
        nav.replaceAllWith(QStringLiteral("ListOrder"));
        break;
    case 1:
        nav.replaceAllWith(QStringLiteral("Pos"));
        break;
    case 2:
        nav.replaceAllWith(QStringLiteral("Home"));
        break;
    case 3:
        nav.replaceAllWith(QStringLiteral("ListTracking"));
        break;
    case 4:
        if (nav.isSheetOpen())
            nav.closeTop();
        nav.pushNamed(QStringLiteral("MenuReport"));
        break;
    default:
        break;
    }
}
