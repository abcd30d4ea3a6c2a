/*
 * Fills a sales summary screen from separate server requests: the fixed periods and both chart
 * series are asked for when the screen opens, a date range only on demand. Answers for the cards
 * are kept as raw JSON and become texts when periodCards or rangeCard is read, so storing an
 * answer and emitting changed is what refreshes them. The screen can be destroyed while a request
 * is pending, so the coroutines test a QPointer after a wait before they touch members again.
 * Closing the day does not reuse the stored periods: it asks the server afresh and hands the
 * printer a function that draws the picture.
 */
#include "report/report_summary_sale.h"

#include "services/services.h"
#include "records/record_field.h"
#include "core/detached.h"
#include "kit/date_picker.h"
#include "report/report_text.h"
#include "kit/amount_format.h"
#include "kit/shop_printer.h"
#include "report/day_close.h"
#include "services/session.h"

#include <QPointer>

// The chart and the printer are children of the screen and are deleted with it.
ReportSummarySale::ReportSummarySale(AppContext &context, QObject *parent) : Screen(context, parent), m_chart(new SalesChart(this)),
      m_printer(new ShopPrinter(context, PrinterChooser::Permission::AnswerIgnored, this))
{
    // printing() keeps no copy of the printer's state, so its busy signal is passed on as the
    // property's own notification.
    connect(m_printer, &ShopPrinter::busyChanged, this, &ReportSummarySale::printingChanged);
}

bool ReportSummarySale::printing() const
{
    return m_printer->busy();
}

void ReportSummarySale::initState()
{
    // The three requests run side by side and may finish in any order; each writes only its own
    // part, m_periods or one series of the chart.
    startDetached(getSummarySaleDMY(), "sales summary");
    startDetached(loadSeries(SalesChart::Period::Days), "sales chart (days)");
    startDetached(loadSeries(SalesChart::Period::Months), "sales chart (months)");
}

QCoro::Task<> ReportSummarySale::loadSeries(SalesChart::Period period)
{
    QPointer<ReportSummarySale> self(this);
    const QJsonArray series = co_await services().report.reportSaleSeries(period);
    if (!self)
        co_return;
    m_chart->setSeries(period, series);
}

QCoro::Task<> ReportSummarySale::getSummarySaleDMY()
{
    QPointer<ReportSummarySale> self(this);
    const QJsonArray periods = co_await services().report.reportSaleSummaryDMY();
    if (!self)
        co_return;
    m_periods = periods;
    Q_EMIT changed();
}

QVariantMap ReportSummarySale::card(const QString &title, const QJsonObject &summary)
{
    const QString kip = QStringLiteral(" ກີບ");
    const QString times = QString::fromUtf16(u" \u0E84\u0EB1\u0EB1\u0EC9\u0E87");
    QVariantMap card;
    card.insert(QStringLiteral("title"), title);
    // An empty summary only hides the card. The other keys are filled in all the same, so the
    // layout never reads a missing one.
    card.insert(QStringLiteral("shown"), !summary.isEmpty());
    card.insert(QStringLiteral("count"), QString(ReportText::count(summary.value(QStringLiteral("count_item"))) + times));
    card.insert(QStringLiteral("all"), QString(AmountFormat::money(summary.value(QStringLiteral("total_all"))) + kip));
    card.insert(QStringLiteral("capital"), QString(AmountFormat::money(summary.value(QStringLiteral("total_capital"))) + kip));
    card.insert(QStringLiteral("profit"), QString(AmountFormat::money(summary.value(QStringLiteral("total_profit"))) + kip));
    // The profit less the expenses of the same days, where the server counted them.
    const QJsonValue afterExpenses = summary.value(QStringLiteral("profit_after_expense"));
    // Only an absent key hides this line; a key present with null still counts as given.
    card.insert(QStringLiteral("afterShown"), !afterExpenses.isUndefined());
    card.insert(QStringLiteral("afterExpenses"), QString(AmountFormat::money(afterExpenses) + kip));
    return card;
}

QVariantList ReportSummarySale::periodCards() const
{
    static const std::pair<const char16_t *, const char16_t *> periods[] = {
        {u"data_day", u"ລາຍງານການຂາຍມື້ນິ້"},
        {u"data_week", u"ລາຍງານການຂາຍທິດນີ້"},
        {u"data_month", u"ລາຍງານການຂາຍເດືອນນີ້"},
        {u"data_year", u"ລາຍງານການຂາຍປີນີ້"},
        {u"data_all", u"ລາຍງານການຂາຍທັງຫມົດ"},
    };
    QVariantList cards;
    // Before the first answer there are no cards at all, rather than five hidden ones.
    if (m_periods.isEmpty())
        return cards;
    int position = 0;
    // The position and the key must both match. If element 1 held "data_month" instead of
    // "data_week", the week's card would find no summary and be hidden, and the other cards would
    // keep their places.
    for (const auto &[key, title] : periods) {
        // Read by position: element 2 is this month's, whatever else it holds.
        const QJsonObject element = RecordField::object(m_periods.at(position++));
        cards << card(QString::fromUtf16(title), RecordField::object(element.value(QString::fromUtf16(key))));
    }
    return cards;
}

void ReportSummarySale::setStartText(const QString &text)
{
    // An unchanged text sends no signal, so a field bound in both directions does not set off
    // another round of updates.
    if (text == m_startText)
        return;
    m_startText = text;
    Q_EMIT changed();
}

void ReportSummarySale::setEndText(const QString &text)
{
    if (text == m_endText)
        return;
    m_endText = text;
    Q_EMIT changed();
}

QVariantMap ReportSummarySale::rangeCard() const
{
    // Without a result the card is not shown; it still holds every text the layout reads.
    return card(QStringLiteral("ສະຫຼຸບວັນທີ ") + m_startText + QStringLiteral(" ຫາ ") + m_endText, RecordField::object(m_range.isEmpty() ? QJsonValue() : m_range.first()));
}

void ReportSummarySale::toggleSearch()
{
    // Entering and leaving the search both start from empty dates and no result. The members are
    // set directly instead of through the setters, so one signal covers all four changes.
    m_startText.clear();
    m_endText.clear();
    m_range = QJsonArray();
    m_searchMode = !m_searchMode;
    Q_EMIT changed();
}

QCoro::Task<> ReportSummarySale::getSummarySaleBySearch()
{
    QPointer<ReportSummarySale> self(this);
    const QJsonArray range = co_await services().report.reportSaleSummarySearch(m_startText, m_endText);
    if (!self || range.isEmpty())
        co_return;
    m_range = range;
    Q_EMIT changed();
}

void ReportSummarySale::search()
{
    startDetached(getSummarySaleBySearch(), "sales summary range");
}

void ReportSummarySale::pickDate(int field)
{
    // Other numbers must stop here, because pickDateTask takes anything but 0 for the end field.
    if (field == 0 || field == 1)
        startDetached(pickDateTask(field), "sales summary date");
}

QCoro::Task<> ReportSummarySale::pickDateTask(int field)
{
    QPointer<ReportSummarySale> self(this);
    // The field is emptied before the picker opens, so leaving the picker without a date clears
    // it.
    field == 0 ? setStartText(QString()) : setEndText(QString());
    const std::optional<QDate> date = co_await DatePicker::pick(navigator());
    if (!self || !date)
        co_return;
    field == 0 ? setStartText(DatePicker::fieldText(*date)) : setEndText(DatePicker::fieldText(*date));
}

namespace {

// Wraps a finished picture as a task, the form a printer capture has to return. The picture is
// taken by value so that the coroutine owns it.
QCoro::Task<QImage> ready(QImage picture)
{
    co_return picture;
}

} // namespace

// The requests run one after another, and the result is false if the screen goes away between
// them. A failed print also comes back through the printer's own result.
QCoro::Task<bool> ReportSummarySale::printDayClose()
{
    QPointer<ReportSummarySale> self(this);
    const QString today = DatePicker::fieldText(QDate::currentDate());
    // Today's figures as they are now, not as the screen read them when it opened.
    const QJsonArray periods = co_await services().report.reportSaleSummaryDMY();
    if (!self)
        co_return false;
    const QJsonObject income = co_await services().report.reportIncome(today, today);
    if (!self)
        co_return false;
    const QJsonObject expenses = co_await services().expense.summary(today, today);
    if (!self)
        co_return false;
    // Today's sales are in element 0 under "data_day", as in periodCards; an empty answer gives an
    // empty summary.
    const QJsonObject sales = RecordField::object(RecordField::object(periods.isEmpty() ? QJsonValue() : periods.first()).value(QStringLiteral("data_day")));
    const QList<DayClose::Line> lines = DayClose::lines(QDate::currentDate(), sales, income, expenses);
    const QString shop = RecordField::text(Session::record(*context().preferences).value(QStringLiteral("name")));
    ShopPrinter *printer = m_printer;
    // The picture is drawn only when the printer names a channel, because its width in dots
    // depends on that channel's paper. Shop and lines are captured by value, and the screen itself
    // is not captured.
    ShopPrinter::Capture capture = [printer, shop, lines](PrinterChannel channel) { return ready(DayClose::picture(shop, lines, printer->paperDots(channel))); };
    co_return co_await printer->print(std::move(capture));
}

void ReportSummarySale::printClose()
{
    startDetached(printDayClose(), "day close printing");
}
