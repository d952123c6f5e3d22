// Another shop's computer for window tests: its own market store on a database file of the
// test's folder, behind a real LAN server on 127.0.0.1 that a client store of the window
// reaches with the join code. The store lives on a thread of its own, as on that computer
// it lives on its window thread; `on_shop` runs work there.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "store/data_store.h"
#include "tests/net/window_thread.h"

namespace varokan::testing {

class LoopbackShop {
  public:
    static constexpr const char* JOIN = "482913";

    explicit LoopbackShop(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        on_shop([&] {
            store = std::make_unique<DataStore>("market", (folder / "shop.db").string());
            return Record();
        });
        net::LanServerOptions o;
        o.bind_address = "127.0.0.1";
        o.port = 0;
        o.join_code = JOIN;
        o.data_folder = folder.string();
        on_shop([&] {
            server = std::make_unique<net::LanServer>(*store, invoker, o);
            return Record();
        });
        server->start();
    }
    ~LoopbackShop() {
        server->stop();
        on_shop([&] {
            server.reset();
            store.reset();
            return Record();
        });
    }
    int port() const { return server->port(); }
    Record on_shop(const std::function<Record()>& fn) { return invoker.call(fn); }
    // Runs `fn` on the shop's store, on the shop's thread.
    Record with_store(const std::function<Record(DataStore&)>& fn) {
        return invoker.call([&] { return fn(*store); });
    }
    // The rows `sql` reads from the shop's database.
    Records rows(const std::string& sql) {
        const Record all = on_shop([&] {
            Record out = Record::array();
            for (const Record& r : store->conn().query(sql)) out.push_back(r);
            return out;
        });
        return Records(all.begin(), all.end());
    }

    // Runs one statement on the shop's database, as if that computer had written the row.
    void sql(const std::string& statement, const Params& params = {}) {
        on_shop([&] {
            store->conn().run(statement, params);
            return Record();
        });
    }

  private:
    WindowThread thread_;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { thread_.post(std::move(fn)); }};
    std::unique_ptr<DataStore> store;
    std::unique_ptr<net::LanServer> server;
};

}  // namespace varokan::testing
