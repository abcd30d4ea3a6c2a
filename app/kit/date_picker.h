#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <optional>

class Navigator;

// The calendar dialog of the date fields (reports, shipment search): one month at a time, today selected when it
// opens, only days between `first` and `last` can be chosen. Closed with the chosen day (a
// QDate) or with nothing when dismissed.
class DatePicker : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("DialogAccept", "accept") // Enter presses it
    QML_NAMED_ELEMENT(DatePickerState)
    QML_UNCREATABLE("made by the program")
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(QVariantList days READ days NOTIFY changed)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY changed)
    Q_PROPERTY(QStringList weekdays READ weekdays CONSTANT)
public:
    DatePicker(Navigator &navigator, QDate today, QDate first, QDate last, QObject *parent = nullptr);

    // Opens the picker over the current screen and waits for the choice; a dismissal is
    // logged and gives nothing.
    static QCoro::Task<std::optional<QDate>> pick(Navigator &navigator);
    // The text a chosen day is written as into a date field.
    static QString fieldText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

    // The heads of the grid's columns, Monday first; each day its own (Friday "ສຸ" and
    // Saturday "ເສ" both begin with "ສ").
    static QStringList weekdays();
    QString monthTitle() const;
    // The month's grid, Monday first: blanks ({"day": 0}) before the 1st, then one entry per
    // day with "day", "enabled" and "selected".
    QVariantList days() const;
    QString selectedText() const;
    bool canGoBack() const;
    bool canGoOn() const;
    QDate selected() const { return m_selected; }

    Q_INVOKABLE void previousMonth();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void select(int day);
    Q_INVOKABLE void accept();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void changed();

private:
    Navigator &m_navigator;
    QDate m_first;
    QDate m_last;
    QDate m_selected;
    QDate m_month; // the first day of the month shown
};
