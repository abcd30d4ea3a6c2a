#pragma once

class AppContext;
class Navigator;

// The carrier account area: the connect form, shown in a dialog.
namespace LogisticsRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
