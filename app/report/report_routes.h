#pragma once

class AppContext;
class Navigator;

// The routes of the report area: the report menu, the sales report, the sales summary, the
// shipment report and the order summary sheet.
namespace ReportRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
