/*
 * Holds the typed stock change and closes with it as trimmed text, so " +5 " comes back as "+5",
 * while blank input leaves the dialog waiting.
 */
#include "product/stock_dialog.h"

StockDialog::StockDialog(Navigator &navigator, QString currentQuantity, QObject *parent)
    : DialogState(navigator, parent)
    , m_currentQuantity(std::move(currentQuantity))
{
}

void StockDialog::setChange(const QString &change)
{
    if (change == m_change)
        return;
    m_change = change;
    Q_EMIT changeChanged();
}

void StockDialog::confirm()
{
    const QString trimmed = m_change.trimmed();
    if (trimmed.isEmpty())
        return;
    close(trimmed);
}

void StockDialog::cancel()
{
    setChange(QString());
    close();
}
