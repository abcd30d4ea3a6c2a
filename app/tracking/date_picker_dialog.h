#pragma once

#include "kit/dialog_state.h"

#include <QDate>

// The search panel's calendar: a month at a time between the first and the last day allowed,
// starting at today. Choosing a day and confirming closes it with the day written
// "yyyy-MM-dd"; cancelling closes it without a result.
class DatePickerDialog : public DialogState
{
    Q_OBJECT
    Q_PROPERTY(QDate selected READ selected WRITE setSelected NOTIFY changed)
    Q_PROPERTY(int year READ year NOTIFY changed)
    Q_PROPERTY(int month READ month NOTIFY changed) // 0 = January, as the month grid counts
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY changed)
public:
    DatePickerDialog(Navigator &navigator, QDate today, QObject *parent = nullptr);

    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2101, 1, 1); }

    QDate selected() const { return m_selected; }
    void setSelected(const QDate &date);
    int year() const { return m_shown.year(); }
    int month() const { return m_shown.month() - 1; }
    QString title() const;
    bool canGoBack() const { return m_shown > QDate(firstDate().year(), firstDate().month(), 1); }
    bool canGoOn() const { return m_shown < QDate(lastDate().year(), lastDate().month(), 1); }
    Q_INVOKABLE bool allowed(const QDate &date) const { return date >= firstDate() && date <= lastDate(); }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    void changed();

private:
    QDate m_selected;
    QDate m_shown; // the first day of the month shown
};
