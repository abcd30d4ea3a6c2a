/*
 * Decides whether an installer file may be used, answering with an empty string for yes and a
 * reason for no. Callers must therefore treat any text as a refusal.
 */
#include "installer_check_plugin.h"

#ifdef Q_OS_WIN
#include "signature_check.h"
#endif

QString InstallerCheckPlugin::publisher()
{
    return QStringLiteral(BRISKO_INSTALLER_PUBLISHER);
}

QString InstallerCheckPlugin::verify(const QString &path)
{
#ifdef Q_OS_WIN
    using brisko::win32::SignatureVerdict;
    // Checked before the file is looked at: without a name to compare with, no signature could
    // count as the right one.
    if (publisher().isEmpty())
        return QStringLiteral("this build names no installer publisher");
    const brisko::win32::SignatureCheck check = brisko::win32::checkFileSignature(path.toStdString(), publisher().toStdString());
    if (check.verdict == SignatureVerdict::Trusted)
        return QString();
    const QString detail = QString::fromStdString(check.detail);
    switch (check.verdict) {
    case SignatureVerdict::WrongPublisher:
        return QStringLiteral("the installer is not signed by ") + publisher() + QStringLiteral(" (") + detail + QLatin1Char(')');
    case SignatureVerdict::Unsigned:
        return QStringLiteral("the installer is not signed: ") + detail;
    case SignatureVerdict::Untrusted:
        return QStringLiteral("the installer's signature is not trusted: ") + detail;
    default:
        // Also takes any verdict not named above, so a verdict added later is refused, not passed.
        return QStringLiteral("the installer cannot be read: ") + detail;
    }
#else
    Q_UNUSED(path);
    return QStringLiteral("installers are only verified and opened on Windows");
#endif
}
