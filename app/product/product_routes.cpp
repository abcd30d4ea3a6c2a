/*
 * Ties the route names of the product area to the screen class and the QML file that belong to
 * them, through one RouteModule::add call per screen.
 */
#include "product/product_routes.h"

#include "kit/route_module.h"
#include "kit/route_names.h"
#include "product/form_product.h"
#include "product/list_order.h"
#include "product/list_product.h"
#include "product/payment.h"
#include "product/pos.h"
#include "product/receipt.h"
#include "product/waiting_sales.h"

// The class, the route name and the QML path on a line must agree. The path is plain text, so a
// mistyped one still compiles; a new screen needs its own line here.
void ProductRoutes::registerRoutes(Navigator &navigator, AppContext &context)
{
    RouteModule::add<ListProduct>(navigator, context, RouteNames::ListProduct, QStringLiteral("product/ListProduct.qml"));
    RouteModule::add<FormProduct>(navigator, context, RouteNames::FormProduct, QStringLiteral("product/FormProduct.qml"));
    RouteModule::add<ListOrder>(navigator, context, RouteNames::ListOrder, QStringLiteral("product/ListOrder.qml"));
    RouteModule::add<Pos>(navigator, context, RouteNames::Pos, QStringLiteral("product/Pos.qml"));
    RouteModule::add<Payment>(navigator, context, RouteNames::Payment, QStringLiteral("product/Payment.qml"));
    RouteModule::add<Receipt>(navigator, context, RouteNames::Receipt, QStringLiteral("product/Receipt.qml"));
    RouteModule::add<WaitingSales>(navigator, context, RouteNames::WaitingSales, QStringLiteral("product/WaitingSales.qml"));
}
