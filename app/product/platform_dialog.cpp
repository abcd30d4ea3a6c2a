/*
 * Holds the picked name until the dialog closes and passes it on as the result. A repeated pick of
 * the same name sends no signal.
 */
#include "product/platform_dialog.h"

PlatformDialog::PlatformDialog(Navigator &navigator, QStringList platforms, QString chosen, QObject *parent)
    : DialogState(navigator, parent)
    , m_platforms(std::move(platforms))
    , m_chosen(std::move(chosen))
{
}

// "A, ,B," gives "A" and "B".
QStringList PlatformDialog::split(const QString &platformText)
{
    QStringList names;
    for (const QString &part : platformText.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

void PlatformDialog::choose(const QString &platform)
{
    if (platform == m_chosen)
        return;
    m_chosen = platform;
    Q_EMIT chosenChanged();
}

void PlatformDialog::confirm()
{
    // Empty means nothing chosen; split() never yields such a name.
    if (m_chosen.isEmpty())
        return;
    close(m_chosen);
}

void PlatformDialog::cancel()
{
    close();
}
