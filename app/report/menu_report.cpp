/*
 * Offers a fixed list of reports and turns the chosen position into a route that replaces the open
 * screens. The view sees only titles and icons; routes stay here.
 */
#include "report/menu_report.h"

#include "kit/leave_guard.h"
#include "kit/navigator.h"
#include "kit/route_names.h"

MenuReport::MenuReport(AppContext &context, QObject *parent) : Screen(context, parent)
{
    m_entries = {
        {QStringLiteral("ການຂາຍຜ່ານມາ"), QStringLiteral("bar_chart"), RouteNames::ReportSale},
        {QStringLiteral("ສະຫຼຸບການຂາຍ"), QStringLiteral("balance"), RouteNames::ReportSummarySale},
        {QStringLiteral("ລາຍງານຈັດສົ່ງ"), QStringLiteral("local_shipping"), RouteNames::ReportTracking},
        {QStringLiteral("ລາຍງານລາຍຮັບ"), QStringLiteral("list"), RouteNames::ReportIncome},
        {QStringLiteral("ລາຍງານລາຍຈ່າຍ"), QStringLiteral("pie_chart"), RouteNames::ReportExpense},
    };
}

QVariantList MenuReport::entries() const
{
    QVariantList list;
    for (const Entry &entry : m_entries)
        list << QVariantMap{{QStringLiteral("title"), entry.title}, {QStringLiteral("icon"), entry.icon}};
    return list;
}

// The index is a position in m_entries, which entries() hands out in the same order, so the two
// must not be sorted or filtered apart.
void MenuReport::choose(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const QString route = m_entries.at(index).route;
    if (route.isEmpty())
        closeSelf();
    else
        LeaveGuard::replaceAll(context(), [nav = QPointer<Navigator>(&navigator()), route] {
            // The guard may run this later, so the navigator is held weakly and checked first.
            if (nav)
                nav->replaceAllWith(route);
        });
}
