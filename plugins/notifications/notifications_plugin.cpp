#include "notifications_plugin.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// The window's icon, or a plain badge when the program has none.
QIcon trayIcon()
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon;
    QPixmap badge(64, 64);
    // A new pixmap's contents are undefined, so the corners around the circle must be cleared.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xB7, 0x1C, 0x1C));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(badge.rect().adjusted(2, 2, -2, -2));
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(36);
    painter.setFont(font);
    painter.drawText(badge.rect(), Qt::AlignCenter, QStringLiteral("B"));
    painter.end();
    return QIcon(badge);
}

} // namespace

NotificationsPlugin::NotificationsPlugin() = default;
// Defined here, where QSystemTrayIcon is a complete type, as the unique_ptr needs to delete it.
NotificationsPlugin::~NotificationsPlugin() = default;

QString NotificationsPlugin::initialize()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return QStringLiteral("notifications need the widgets application");
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return QStringLiteral("this desktop has no notification area");
    m_ready = true;
    return QString();
}

void NotificationsPlugin::show(int id, const QString &title, const QString &body, const QString &payload)
{
    if (!m_ready)
        return;
    // The icon appears with the first message: an icon with nothing to show is clutter.
    if (!m_tray) {
        m_tray = std::make_unique<QSystemTrayIcon>(trayIcon());
        m_tray->setToolTip(QStringLiteral("Brisko"));
        QObject::connect(m_tray.get(), &QSystemTrayIcon::messageClicked, this, [this] { Q_EMIT clicked(m_lastId, m_lastPayload); });
        m_tray->show();
    }
    m_lastId = id;
    m_lastPayload = payload;
    m_tray->showMessage(title, body, QSystemTrayIcon::Information, 10000);
}
