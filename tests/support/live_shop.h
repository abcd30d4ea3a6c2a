#pragma once

#include "shop_server_process.h"
#include "test_app.h"

#include <memory>
#include <utility>

class Payment;

// The demo shop on the real server process, reached through a LosingProxy, signed in: for the
// tests of what the program does when an answer is lost.
struct LiveShop
{
    // `localStorePath`: the program's local store; empty: a fresh one.
    explicit LiveShop(const QString &localStorePath = {}) : t(false, TestApp::Time::Manual, nullptr, localStorePath) { }

    ShopServerProcess server;
    std::unique_ptr<LosingProxy> proxy;
    TestApp t;

    // Starts the server program `binary` and signs in through the proxy.
    bool open(const QString &binary);

    // The first product with at least two in stock: its id and stock.
    std::pair<int, int> stockedProduct();
    int stockOf(int id);
    // How many sales the server has recorded (the first attempt and each replay).
    int salesRecorded() { return server.count(QStringLiteral("/payment/create 200")); }
    // The counter with one of product `id` in the cart, and the payment screen over it.
    Payment *payFor(int id);
};
