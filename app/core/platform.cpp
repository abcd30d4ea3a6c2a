/*
 * Derives a notification's identifier from its message and passes clipboard text to Qt.
 */
#include "core/platform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

int PushMessage::notificationId() const
{
    QStringList parts{messageId, hasNotification ? QStringLiteral("1") : QStringLiteral("0"), title, body};
    QStringList keys = data.keys();
    // QHash order can differ between equal hashes; sorting gives equal messages the same
    // identifier.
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
