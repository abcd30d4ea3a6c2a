#include "tracking/tracking_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"

void TrackingRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    // The shipment list.
    // The shipment form.
    (void)navigator;
    (void)context;
}
