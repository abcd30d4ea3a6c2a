#pragma once

class AppContext;
class Navigator;

// The screens of the product area: catalogue, product form, online orders, the counter,
// payment and the receipt.
namespace ProductRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
