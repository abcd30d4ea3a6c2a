#pragma once

class AppContext;
class Navigator;

// The routes of the shipment area: the shipment list and the shipment form.
namespace TrackingRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
