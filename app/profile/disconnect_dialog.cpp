/*
 * Relays the user's confirmation to the owner through confirmed(), and stays silent while
 * setRemoving(true) holds, so a second press starts nothing.
 */
#include "profile/disconnect_dialog.h"

DisconnectDialog::DisconnectDialog(Navigator &navigator, QString carrier, int accountId, QObject *parent)
    : DialogState(navigator, parent)
    , m_carrier(std::move(carrier))
    , m_accountId(accountId)
{
}

void DisconnectDialog::confirm()
{
    if (!m_removing)
        Q_EMIT confirmed();
}

void DisconnectDialog::cancel()
{
    close();
}
