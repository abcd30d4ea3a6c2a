/*
 * Holds the two ends of a report's range as text and announces a change of either through one
 * signal. Typing and the date picker both end in the setters; neither the form of the text nor the
 * order of the ends is checked here.
 */
#include "report/date_range.h"

#include "core/detached.h"
#include "kit/date_picker.h"

#include <QDate>
#include <QPointer>

DateRange::DateRange(Navigator &navigator, QObject *parent) : QObject(parent), m_navigator(navigator)
{
    // Today is read once, so both ends belong to the same month: on the 17th the range runs from
    // the 1st to the 17th.
    const QDate today = QDate::currentDate();
    m_start = DatePicker::fieldText(QDate(today.year(), today.month(), 1));
    m_end = DatePicker::fieldText(today);
}

void DateRange::setStartText(const QString &text)
{
    if (text == m_start)
        return;
    m_start = text;
    Q_EMIT changed();
}

void DateRange::setEndText(const QString &text)
{
    if (text == m_end)
        return;
    m_end = text;
    Q_EMIT changed();
}

void DateRange::pickDate(int field)
{
    if (field == 0 || field == 1)
        startDetached(pickDateTask(field), "report date");
}

QCoro::Task<> DateRange::pickDateTask(int field)
{
    QPointer<DateRange> self(this);
    const std::optional<QDate> date = co_await DatePicker::pick(m_navigator);
    // The range may be destroyed while the picker is open, so self is tested before a member is
    // touched. No date leaves the field as it was.
    if (!self || !date)
        co_return;
    field == 0 ? setStartText(DatePicker::fieldText(*date)) : setEndText(DatePicker::fieldText(*date));
}
