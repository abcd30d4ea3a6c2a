#pragma once

class AppContext;
class Navigator;

// The routes of the menu area: the terms sheet, the keyboard shortcuts' help; and the side menu and bottom bar that every
// area screen shows, handed to the screens through the application context.
namespace MenuRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
