/*
 * Registers the three profile screens with the navigator, tying each route name to the class that
 * holds the screen's state and to the QML file that draws it.
 */
#include "profile/profile_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "profile/list_profile.h"
#include "profile/login.h"
#include "profile/signup.h"

void ProfileRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<Login>(navigator, context, RouteNames::Login, QStringLiteral("profile/Login.qml"));
    RouteModule::add<Signup>(navigator, context, RouteNames::Signup, QStringLiteral("profile/Signup.qml"));
    RouteModule::add<ListProfile>(navigator, context, RouteNames::ListProfile, QStringLiteral("profile/ListProfile.qml"));
}
