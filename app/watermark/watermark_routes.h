#pragma once

class AppContext;
class Navigator;

// The watermark area: stamping the shop logo on a batch of photos.
namespace WatermarkRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
