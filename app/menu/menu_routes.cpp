/*
 * Registers two sheet routes with the navigator and stores two factories in the application
 * context. Screens can build their side menu and bottom bar through the context only once
 * registerRoutes() has run.
 */
#include "menu/menu_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "kit/screen.h"
#include "menu/menu_left.h"
#include "menu/shortcut_help.h"

void MenuRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<Screen>(navigator, context, RouteNames::Term, QStringLiteral("menu/Term.qml"), Route::Kind::Sheet);
    RouteModule::add<ShortcutHelp>(navigator, context, RouteNames::ShortcutHelp, QStringLiteral("menu/ShortcutHelp.qml"), Route::Kind::Sheet);
    // The factories run long after this call returns, so they hold a pointer to the context, which
    // has to stay alive while they can be called.
    AppContext *ctx = &context;
    context.makeMenuLeft = [ctx](QObject *screen) -> QObject * { return new MenuLeft(*ctx, screen); };
    context.makeMenuFooter = [ctx](QObject *screen) -> QObject * { return new MenuFooter(*ctx, screen); };
}
