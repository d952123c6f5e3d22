/*
 * Opens the store and builds the LAN server over it in one call on the window thread, then starts
 * the server from the constructing thread.
 */
#include "tests/net/served_store.h"

#include "store/editions.h"

namespace varokan::testing {

ServedStore::ServedStore(const std::string& folder, int port, const std::string& join_code)
    : invoker_([this](std::function<void()> fn) { window_.post(std::move(fn)); }) {
    net::LanServerOptions options;
    options.bind_address = "127.0.0.1";
    options.port = port;
    options.join_code = join_code;
    options.data_folder = folder;
    invoker_.call([&] {
        store_ = open_store("market", folder + "/varokan_market.db");
        server_ = std::make_unique<net::LanServer>(*store_, invoker_, options);
        return Record();
    });
    server_->start();
}

ServedStore::~ServedStore() {
    // The server stops first, and is released before the store it was built on.
    server_->stop();
    invoker_.call([&] {
        server_.reset();
        store_.reset();
        return Record();
    });
}

}  // namespace varokan::testing
