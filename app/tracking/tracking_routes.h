#pragma once

class AppContext;
class Navigator;

// The routes of the shipment area: the shipment list, the shipment form, the arrival and
// pick-up checks and the long-pending notices.
namespace TrackingRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
