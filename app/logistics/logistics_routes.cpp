/*
 * Ties a route name to the connect form's class and QML page, so the navigator can open it as a
 * dialog.
 */
#include "logistics/logistics_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "logistics/form_logistics.h"

void LogisticsRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<FormLogistics>(navigator, context, RouteNames::FormLogistics, QStringLiteral("logistics/FormLogistics.qml"), Route::Kind::Dialog);
}
