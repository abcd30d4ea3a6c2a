#include "core/platform.h"

#include "core/console.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>

int PushMessage::notificationId() const
{
    QStringList parts{messageId, hasNotification ? QStringLiteral("1") : QStringLiteral("0"), title, body};
    QStringList keys = data.keys();
    keys.sort();
    for (const QString &key : keys)
        parts << key << data.value(key);
    // Notification identifiers are 31-bit on some systems.
    return int(qHash(parts.join(QChar(0x1F))) & 0x7FFFFFFF);
}

void SystemClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

WebProfileCookieFiles::WebProfileCookieFiles(QString profileFolder) : m_folder(std::move(profileFolder)) { }

QString WebProfileCookieFiles::defaultProfileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/QtWebEngine/Default");
}

QStringList WebProfileCookieFiles::cookieFileNames()
{
    // Older engines keep the jar at the top of the profile, newer ones under "Network".
    return {QStringLiteral("Cookies"), QStringLiteral("Cookies-journal"), QStringLiteral("Network/Cookies"), QStringLiteral("Network/Cookies-journal")};
}

QCoro::Task<bool> WebProfileCookieFiles::clearAll()
{
    bool cleared = true;
    const QDir folder(m_folder);
    for (const QString &name : cookieFileNames()) {
        const QString path = folder.filePath(name);
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            console(QStringLiteral("Could not delete the web view's cookies: ") + path);
            cleared = false;
        }
    }
    co_return cleared;
}
