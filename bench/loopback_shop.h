// What the LAN benchmarks share: a shop's catalogue (ShopCatalogue) served by the real LAN
// server on the loopback, both made on a window thread of their own as on the server
// computer, the server started on a free port without discovery. A raw connection to it is
// in loopback_client.h.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "shop_catalogue.h"
#include "tests/net/window_thread.h"

namespace varokan::bench {

struct LoopbackShop {
    testing::WindowThread window;
    net::MainThreadInvoker invoker{
        [this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<ShopCatalogue> shop;
    std::unique_ptr<net::LanServer> server;

    // The catalogue as ShopCatalogue makes it (`name` names its folder); `prepare` runs on
    // its store on the window thread before the server is made; `join_code` pairs a till.
    LoopbackShop(const std::string& name, int products, int picked, int offset, double stock,
                 const std::string& join_code,
                 const std::function<void(DataStore&)>& prepare = {}) {
        invoker.call([&] {
            shop = std::make_unique<ShopCatalogue>(name, products, picked, offset, stock);
            if (prepare) prepare(*shop->store);
            net::LanServerOptions options;
            options.bind_address = "127.0.0.1";
            options.port = 0;  // any free port
            options.discovery_port = -1;
            options.join_code = join_code;
            options.data_folder = shop->dir.string();
            server = std::make_unique<net::LanServer>(*shop->store, invoker, std::move(options));
            return Record();
        });
        server->start();
    }
    ~LoopbackShop() {
        server->stop();
        invoker.call([&] {
            server.reset();
            shop.reset();
            return Record();
        });
    }
    LoopbackShop(const LoopbackShop&) = delete;
    LoopbackShop& operator=(const LoopbackShop&) = delete;
};

}  // namespace varokan::bench
