#pragma once

class AppContext;
class Navigator;

// The home area: the start screen with its tiles and counters, and the version update it offers.
namespace HomeRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
