/*
 * Shows shop-wide shipment totals and one card and one bar per status, each status loaded by its
 * own request. The index into m_statuses ties everything together: m_cards and m_counts are filled
 * in the same order, and an answer is written back by index. drawStatusCards resets both lists and
 * starts a new round, and loadStatus writes only while its round is still the current one.
 */
#include "report/report_tracking.h"

#include "services/services.h"
#include "records/route_args.h"
#include "records/record_field.h"
#include "core/console.h"
#include "core/detached.h"
#include "kit/navigator.h"
#include "kit/route_names.h"
#include "report/report_text.h"
#include "kit/amount_format.h"

#include <QJsonDocument>
#include <QPointer>

#include <algorithm>

ReportTracking::ReportTracking(AppContext &context, QObject *parent) : Screen(context, parent)
{
    m_statuses = config()->trackingStatuses;
}

void ReportTracking::initState()
{
    // The cards are drawn without waiting for the totals; when those arrive, _summaryReport draws
    // them again.
    startDetached(_summaryReport(), "shipment report");
    drawStatusCards();
}

QCoro::Task<> ReportTracking::_summaryReport()
{
    QPointer<ReportTracking> self(this);
    const QJsonObject totals = co_await services().report.summaryReportTracking();
    if (!self)
        co_return;
    console(QStringLiteral("Shipment totals: ") + QString::fromUtf8(QJsonDocument(totals).toJson(QJsonDocument::Compact)));
    m_account = totals;
    Q_EMIT accountChanged();
    drawStatusCards();
}

QVariantList ReportTracking::accountRows() const
{
    if (m_account.isEmpty())
        return {};
    using ReportText::row;
    const QString kip = QStringLiteral(" ກີບ");
    // The order count is shown as the text it came as, with "-" when there is none; only the
    // amounts go through the money format.
    const QString total = RecordField::text(m_account.value(QStringLiteral("total")));
    return {
        row(QStringLiteral("ລວມຈຳນວນອໍເດີ:"), (total.isEmpty() ? QStringLiteral("-") : total) + QStringLiteral(" ລາຍການ"), QStringLiteral("#D32F2F")),
        row(QStringLiteral("ລາຍຮັບສະເລ່ຍ:"), AmountFormat::money(m_account.value(QStringLiteral("total_price_sale"))) + kip, QStringLiteral("#000000")),
        row(QStringLiteral("ຕົ້ນທຶນສະເລ່ຍ:"), AmountFormat::money(m_account.value(QStringLiteral("total_price_buy"))) + kip, QStringLiteral("#D32F2F")),
        row(QStringLiteral("ກຳໄລສະເລ່ຍ:"), AmountFormat::money(m_account.value(QStringLiteral("total_profit"))) + kip, QStringLiteral("#2E7D32")),
    };
}

// Without totals every key is still present, so waiting and failed cards have the same shape as
// filled ones.
QVariantMap ReportTracking::statusCard(const QString &status, CardState state, const QJsonObject &totals)
{
    const QString total = RecordField::text(totals.value(QStringLiteral("total")));
    return {{QStringLiteral("status"), status},
            {QStringLiteral("state"), int(state)},
            {QStringLiteral("total"), total.isEmpty() ? QStringLiteral("-") : total},
            {QStringLiteral("buy"), AmountFormat::money(totals.value(QStringLiteral("total_price_buy")))},
            {QStringLiteral("profit"), AmountFormat::money(totals.value(QStringLiteral("total_profit")))},
            {QStringLiteral("sale"), AmountFormat::money(totals.value(QStringLiteral("total_price_sale")))}};
}

void ReportTracking::drawStatusCards()
{
    // The number marks the requests of this drawing. If the totals start round 2 while round 1 is
    // pending, a late answer compares 1 with 2 and is dropped.
    const int round = ++m_round;
    m_cards.clear();
    // Sizes the list to the statuses as well as setting each count to unknown.
    m_counts.fill(-1, m_statuses.size());
    // Every card must exist before the first request starts, because loadStatus replaces entries
    // by index.
    for (const QString &status : m_statuses)
        m_cards << statusCard(status, Waiting);
    Q_EMIT cardsChanged();
    for (int index = 0; index < m_statuses.size(); ++index)
        startDetached(loadStatus(index, round), "shipment status report");
}

QCoro::Task<> ReportTracking::loadStatus(int index, int round)
{
    QPointer<ReportTracking> self(this);
    const QString status = m_statuses.at(index);
    const std::optional<QJsonObject> totals = co_await services().report.reportTrackingByStatus(status);
    if (!self || round != m_round)
        co_return;
    // No object means the request failed; an empty object means the server answered but has no
    // figures for this status.
    if (!totals)
        m_cards[index] = statusCard(status, Failed);
    else
        m_cards[index] = statusCard(status, totals->isEmpty() ? NoData : Figures, *totals);
    if (totals) {
        // A missing or unreadable total leaves the count at -1. A negative total is raised to 0,
        // so that below 0 keeps meaning unknown.
        if (const std::optional<double> count = AmountFormat::fromJson(totals->value(QStringLiteral("total"))))
            m_counts[index] = std::max(0.0, *count);
    }
    Q_EMIT cardsChanged();
}

// Counts of 4, 1 and -1 give fractions 1.0, 0.25 and 0.0, and the last bar has an empty count
// text. A known 0 also has no length but shows its number.
QVariantList ReportTracking::statusBars() const
{
    double largest = 0;
    for (double count : m_counts)
        largest = std::max(largest, count);
    // The status the shipment lists show in green.
    constexpr int delivered = 6;
    QVariantList bars;
    for (int index = 0; index < m_statuses.size(); ++index) {
        // The default covers a read before the first drawing, when m_counts is still empty.
        const double count = m_counts.value(index, -1);
        bars.append(QVariantMap{{QStringLiteral("status"), m_statuses.at(index)},
                                {QStringLiteral("count"), count < 0 ? QString() : ReportText::count(count)},
                                {QStringLiteral("fraction"), largest > 0 && count > 0 ? count / largest : 0.0},
                                {QStringLiteral("done"), index == delivered}});
    }
    return bars;
}

void ReportTracking::openStatus(int index)
{
    // The index comes from the view, and at() must not be called outside the list.
    if (index < 0 || index >= m_statuses.size())
        return;
    navigator().pushNamed(RouteNames::ListTracking, RouteArgs::ListTracking{m_statuses.at(index)}.toArgs());
}
