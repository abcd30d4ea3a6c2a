/*
 * Tells whether the system has a handler for an address's scheme, and opens addresses through the
 * desktop. The two are independent: open() does not call canOpen() first.
 */
#include "link_opening_plugin.h"

#include <QDesktopServices>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

bool LinkOpeningPlugin::canOpen(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto"))
        return true;
    // Only plain scheme names are looked up; anything else cannot name a handler.
    for (QChar c : scheme)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
#ifdef Q_OS_WIN
    QSettings handler(QStringLiteral("HKEY_CLASSES_ROOT\\") + scheme, QSettings::NativeFormat);
    // Windows marks a registry key as a URL scheme by this value; a key without it may be a file
    // type or a class.
    return handler.contains(QStringLiteral("URL Protocol"));
#else
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    // For "tel" this asks about "x-scheme-handler/tel". The wait below blocks the calling thread
    // for up to three seconds.
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(3000))
        return false;
    // xdg-mime prints the handler's desktop file name, or nothing when there is none.
    return !query.readAllStandardOutput().trimmed().isEmpty();
#endif
}

bool LinkOpeningPlugin::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
