/*
 * Registers the batch watermark screen under its route name, together with the QML layout that
 * draws it.
 */
#include "watermark/watermark_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "watermark/watermark.h"

void WatermarkRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<MultiImageWatermark>(navigator, context, RouteNames::MultiImageWatermark, QStringLiteral("watermark/MultiImageWatermark.qml"));
}
