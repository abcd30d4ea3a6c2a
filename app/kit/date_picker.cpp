/*
 * Runs a calendar dialog that ends in one date or none. pick() opens it as a route and waits; the
 * QML side reads the month grid and calls the invokable methods, which move the month or the
 * selection and emit changed() so that bindings refresh. Closing the route resumes pick() with the
 * result.
 */
#include "kit/date_picker.h"

#include "core/console.h"
#include "kit/navigator.h"
#include "kit/route_module.h"

#include <QLocale>
#include <algorithm>

// Needs first <= last, as std::clamp demands; a today outside the range moves to its nearer end.
DatePicker::DatePicker(Navigator &navigator, QDate today, QDate first, QDate last, QObject *parent)
    : QObject(parent), m_navigator(navigator), m_first(first), m_last(last), m_selected(std::clamp(today, first, last))
{
    m_month = QDate(m_selected.year(), m_selected.month(), 1);
}

QCoro::Task<std::optional<QDate>> DatePicker::pick(Navigator &navigator)
{
    auto *picker = new DatePicker(navigator, QDate::currentDate(), QDate(2000, 1, 1), QDate(2101, 1, 1));
    auto *route = new Route(QStringLiteral("DatePicker"), Route::Kind::Dialog, picker, RouteModule::qml(QStringLiteral("kit/DatePicker.qml")));
    const QVariant chosen = co_await navigator.open(route);
    // A dismissal carries no date, so the conversion test fails; the validity test catches values
    // that convert but hold no real date.
    if (!chosen.canConvert<QDate>() || !chosen.toDate().isValid()) {
        console(QStringLiteral("Date is not selected"));
        co_return std::nullopt;
    }
    co_return chosen.toDate();
}

QStringList DatePicker::weekdays()
{
    return {QStringLiteral("ຈ"), QStringLiteral("ອ"), QStringLiteral("ພ"), QStringLiteral("ພຫ"),
            QStringLiteral("ສຸ"), QStringLiteral("ເສ"), QStringLiteral("ອາ")};
}

QString DatePicker::monthTitle() const
{
    static const QLocale locale(QLocale::Lao, QLocale::Laos);
    return locale.standaloneMonthName(m_month.month()) + QLatin1Char(' ') + QString::number(m_month.year());
}

QVariantList DatePicker::days() const
{
    QVariantList grid;
    // Qt numbers Monday 1, so May 2024, which starts on a Wednesday (3), gets two blanks.
    for (int blank = 1; blank < m_month.dayOfWeek(); ++blank)
        grid << QVariantMap{{QStringLiteral("day"), 0}};
    for (int day = 1; day <= m_month.daysInMonth(); ++day) {
        const QDate date(m_month.year(), m_month.month(), day);
        grid << QVariantMap{{QStringLiteral("day"), day},
                            {QStringLiteral("enabled"), date >= m_first && date <= m_last},
                            {QStringLiteral("selected"), date == m_selected}};
    }
    return grid;
}

QString DatePicker::selectedText() const
{
    return fieldText(m_selected);
}

bool DatePicker::canGoBack() const
{
    return m_month > m_first;
}

bool DatePicker::canGoOn() const
{
    // Only the next month's 1st has to be in range: with 2101-01-01 as last day, December 2100
    // still leads to January 2101, where one day is enabled.
    return m_month.addMonths(1) <= m_last;
}

void DatePicker::previousMonth()
{
    if (!canGoBack())
        return;
    m_month = m_month.addMonths(-1);
    Q_EMIT changed();
}

void DatePicker::nextMonth()
{
    if (!canGoOn())
        return;
    m_month = m_month.addMonths(1);
    Q_EMIT changed();
}

void DatePicker::select(int day)
{
    const QDate date(m_month.year(), m_month.month(), day);
    // A blank cell's day 0 makes an invalid date and is ignored here.
    if (!date.isValid() || date < m_first || date > m_last)
        return;
    m_selected = date;
    Q_EMIT changed();
}

void DatePicker::accept()
{
    m_navigator.closeRouteOf(this, m_selected);
}

void DatePicker::dismiss()
{
    m_navigator.closeRouteOf(this);
}
