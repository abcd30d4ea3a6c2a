/*
 * Ties the Home route name to the Home state class and its QML page.
 */
#include "home/home_routes.h"

#include "home/home.h"
#include "kit/route_module.h"
#include "kit/route_names.h"

void HomeRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<Home>(navigator, context, RouteNames::Home, QStringLiteral("home/Home.qml"));
}
