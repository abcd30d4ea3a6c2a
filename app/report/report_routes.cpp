/*
 * Ties the report area's route names to a screen class and a QML file, so that other code can open
 * them by name alone. MenuReport::choose() depends on these names.
 */
#include "report/report_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "report/menu_report.h"
#include "report/expense_categories.h"
#include "report/report_expense.h"
#include "report/report_income.h"
#include "report/report_sale.h"
#include "report/report_summary_sale.h"
#include "report/report_tracking.h"
#include "report/report_tracking_by_number.h"

// The navigator has to know these routes before a screen asks for them, so registration comes
// first.
void ReportRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    using Kind = Route::Kind;
    // The menu and the by-number report are given the Sheet kind; the others take the default of
    // add().
    RouteModule::add<MenuReport>(navigator, context, RouteNames::MenuReport, QStringLiteral("report/MenuReport.qml"), Kind::Sheet);
    RouteModule::add<ReportSale>(navigator, context, RouteNames::ReportSale, QStringLiteral("report/ReportSale.qml"));
    RouteModule::add<ReportSummarySale>(navigator, context, RouteNames::ReportSummarySale, QStringLiteral("report/ReportSummarySale.qml"));
    RouteModule::add<ReportTracking>(navigator, context, RouteNames::ReportTracking, QStringLiteral("report/ReportTracking.qml"));
    RouteModule::add<ReportIncome>(navigator, context, RouteNames::ReportIncome, QStringLiteral("report/ReportIncome.qml"));
    RouteModule::add<ReportExpense>(navigator, context, RouteNames::ReportExpense, QStringLiteral("report/ReportExpense.qml"));
    // Opened from the expense report, which reads its categories again afterwards.
    RouteModule::add<ExpenseCategories>(navigator, context, RouteNames::ExpenseCategories, QStringLiteral("report/ExpenseCategories.qml"));
    RouteModule::add<ReportTrackingByNumber>(navigator, context, RouteNames::ReportTrackingByNumber, QStringLiteral("report/ReportTrackingByNumber.qml"), Kind::Sheet);
}
