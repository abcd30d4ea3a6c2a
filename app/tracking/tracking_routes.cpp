#include "tracking/tracking_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "tracking/form_tracking.h"
#include "tracking/list_tracking.h"

void TrackingRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    // The shipment list.
    RouteModule::add<ListTracking>(navigator, context, RouteNames::ListTracking, QStringLiteral("tracking/ListTracking.qml"));
    // The shipment form: a new parcel from a sale, or a recorded one to edit.
    RouteModule::add<FormTracking>(navigator, context, RouteNames::FormTracking, QStringLiteral("tracking/FormTracking.qml"));
}
