#pragma once

#include <QString>

// The names of the program's routes. Any part of the program can lead to any screen by its
// name without depending on the screen's class; each area registers its own screens under
// these names (its route module); a test checks that every name an entry leads to is
// registered.
namespace RouteNames {

inline const QString Login = QStringLiteral("Login");
inline const QString Signup = QStringLiteral("Signup");
inline const QString Home = QStringLiteral("Home");
inline const QString Term = QStringLiteral("Term");
inline const QString ShortcutHelp = QStringLiteral("ShortcutHelp");
inline const QString ListProduct = QStringLiteral("ListProduct");
inline const QString FormProduct = QStringLiteral("FormProduct");
inline const QString ListOrder = QStringLiteral("ListOrder");
inline const QString Pos = QStringLiteral("Pos");
inline const QString Payment = QStringLiteral("Payment");
inline const QString Receipt = QStringLiteral("Receipt");
// The sales made while the server could not be reached that wait to be sent.
inline const QString WaitingSales = QStringLiteral("WaitingSales");
inline const QString ReportSale = QStringLiteral("ReportSale");
inline const QString ReportSummarySale = QStringLiteral("ReportSummarySale");
inline const QString ListProfile = QStringLiteral("ListProfile");
// The carrier account form, shown in a dialog: {"logisticsName": QString, the carrier's Lao name}.
inline const QString FormLogistics = QStringLiteral("FormLogistics");
// Screens of areas still being built: led to, not yet registered.
inline const QString ListTracking = QStringLiteral("ListTracking");
inline const QString FormTracking = QStringLiteral("FormTracking");
inline const QString MenuReport = QStringLiteral("MenuReport");
inline const QString ReportTracking = QStringLiteral("ReportTracking");
inline const QString ReportExpense = QStringLiteral("ReportExpense");
inline const QString ReportIncome = QStringLiteral("ReportIncome");
inline const QString ExpenseCategories = QStringLiteral("ExpenseCategories");
inline const QString ReportTrackingByNumber = QStringLiteral("ReportTrackingByNumber");
inline const QString WebViewURL = QStringLiteral("WebViewURL");
inline const QString CheckTrackingArrived = QStringLiteral("CheckTrackingArrived");
inline const QString CheckTrackingReceived = QStringLiteral("CheckTrackingReceived");
inline const QString ListNotificationTrackingLong = QStringLiteral("ListNotificationTrackingLong");
inline const QString MultiImageWatermark = QStringLiteral("MultiImageWatermark");

} // namespace RouteNames
