/*
 * Keeps the chosen day apart from the month on view: paging leaves the selection alone, and
 * choosing a day does not turn the page.
 */
#include "tracking/date_picker_dialog.h"

#include <QLocale>
#include <algorithm>

DatePickerDialog::DatePickerDialog(Navigator &navigator, QDate today, QObject *parent) : DialogState(navigator, parent)
{
    // A clock set to 1999 starts the calendar at 2000-01-01.
    m_selected = std::clamp(today, firstDate(), lastDate());
    m_shown = QDate(m_selected.year(), m_selected.month(), 1);
}

void DatePickerDialog::setSelected(const QDate &date)
{
    if (!date.isValid() || !allowed(date) || date == m_selected)
        return;
    m_selected = date;
    Q_EMIT changed();
}

QString DatePickerDialog::title() const
{
    // The C locale keeps month names English, as in "March 2024", whatever the system language.
    return QLocale::c().toString(m_shown, QStringLiteral("MMMM yyyy"));
}

void DatePickerDialog::previousMonth()
{
    if (!canGoBack())
        return;
    m_shown = m_shown.addMonths(-1);
    Q_EMIT changed();
}

void DatePickerDialog::nextMonth()
{
    if (!canGoOn())
        return;
    m_shown = m_shown.addMonths(1);
    Q_EMIT changed();
}

void DatePickerDialog::confirm()
{
    close(m_selected.toString(QStringLiteral("yyyy-MM-dd")));
}

void DatePickerDialog::cancel()
{
    close();
}
