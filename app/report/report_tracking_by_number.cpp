/*
 * Fetches the money totals of one order when its sheet opens and lays them out as labelled rows.
 * initState starts load, which awaits the report service, stores the answer and emits changed;
 * rows then builds its list afresh from m_args and m_totals at every read.
 */
#include "report/report_tracking_by_number.h"

#include "services/services.h"
#include "core/detached.h"
#include "report/report_text.h"
#include "kit/amount_format.h"

#include <QPointer>

ReportTrackingByNumber::ReportTrackingByNumber(AppContext &context, const Args &args) : Screen(context), m_args(args) { }

void ReportTrackingByNumber::initState()
{
    startDetached(load(), "order summary");
}

QCoro::Task<> ReportTrackingByNumber::load()
{
    // The sheet can be gone before the answer comes, so the guard is tested after the await and
    // before a member is touched.
    QPointer<ReportTrackingByNumber> self(this);
    const QJsonObject totals = co_await services().report.ReportTrackingByOrderNumber(m_args.paymentCode);
    if (!self)
        co_return;
    // Both members change before the one signal, because failed() reads them together.
    m_totals = totals;
    m_loading = false;
    Q_EMIT changed();
}

QVariantList ReportTrackingByNumber::rows() const
{
    using ReportText::row;
    QVariantList rows{row(QStringLiteral("ລະຫັດສັ່ງຊື້:"), m_args.paymentCode, QStringLiteral("#000000")),
                      row(QStringLiteral("ວັນທິ່ສັ່ງຊື້:"), m_args.dateOrder, QStringLiteral("#000000"))};
    // True while loading as well as after an empty answer: two rows then, five otherwise.
    if (m_totals.isEmpty())
        return rows;
    const QString kip = QStringLiteral(" ກີບ");
    rows << row(QStringLiteral("ຈໍານວນເງີນຂາຍ:"), AmountFormat::money(m_totals.value(QStringLiteral("total_price_sale"))) + kip, QStringLiteral("#000000"))
         << row(QStringLiteral("ຈໍານວນເງີນຕົ້ນທືນ:"), AmountFormat::money(m_totals.value(QStringLiteral("total_price_buy"))) + kip, QStringLiteral("#B71C1C"))
         << row(QStringLiteral("ຈໍານວນເງີນທີ່ກໍາໄລ:"), AmountFormat::money(m_totals.value(QStringLiteral("total_profit"))) + kip, QStringLiteral("#1B5E20"));
    return rows;
}
