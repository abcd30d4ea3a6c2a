#include "tracking/tracking_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "tracking/check_tracking_arrived.h"
#include "tracking/check_tracking_received.h"
#include "tracking/form_tracking.h"
#include "tracking/list_notification_tracking_long.h"
#include "tracking/list_tracking.h"

void TrackingRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    // The shipment list.
    RouteModule::add<ListTracking>(navigator, context, RouteNames::ListTracking, QStringLiteral("tracking/ListTracking.qml"));
    // The shipment form: a new parcel from a sale, or a recorded one to edit.
    RouteModule::add<FormTracking>(navigator, context, RouteNames::FormTracking, QStringLiteral("tracking/FormTracking.qml"));
    // The notices, each given the statuses it lists: parcels arrived at the branch, parcels
    // collected, shipments taking too long.
    RouteModule::add<CheckTrackingArrived>(navigator, context, RouteNames::CheckTrackingArrived, QStringLiteral("tracking/CheckTrackingArrived.qml"));
    RouteModule::add<CheckTrackingReceived>(navigator, context, RouteNames::CheckTrackingReceived, QStringLiteral("tracking/CheckTrackingReceived.qml"));
    RouteModule::add<ListNotificationTrackingLong>(navigator, context, RouteNames::ListNotificationTrackingLong,
                                                   QStringLiteral("tracking/ListNotificationTrackingLong.qml"));
}
