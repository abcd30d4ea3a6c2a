/*
 * Holds the edited number and closes the dialog with its trimmed text, or with no result on
 * cancel.
 */
#include "tracking/tracking_number_dialog.h"

TrackingNumberDialog::TrackingNumberDialog(Navigator &navigator, QString number, QObject *parent)
    : DialogState(navigator, parent)
    , m_number(std::move(number))
{
}

void TrackingNumberDialog::setNumber(const QString &number)
{
    // Stops an unchanged value from signalling again, which could loop through a two-way binding.
    if (number == m_number)
        return;
    m_number = number;
    Q_EMIT numberChanged();
}

void TrackingNumberDialog::save()
{
    const QString trimmed = m_number.trimmed();
    if (trimmed.isEmpty())
        return;
    close(trimmed);
}

void TrackingNumberDialog::cancel()
{
    setNumber(QString());
    close();
}
