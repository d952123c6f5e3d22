// Another shop of the network for the transfer tests: its own store file served by a real
// LAN server on 127.0.0.1 with its own window thread, and server links through which this
// till reaches it as a paired computer does; the links can lose the replies of the
// deliveries after the other shop booked them, refuse them unbooked, or lose the question
// whether a transfer was booked (always, or only after a delivery on the same link).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "app/lifecycle/known_servers.h"
#include "net/lan_server.h"
#include "net/main_thread_invoker.h"
#include "net/network_config.h"
#include "net/remote_store.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "tests/net/window_thread.h"
#include "tests/store/store_fixture.h"

namespace varokan::testing {

inline constexpr const char* OTHER_SHOP = "Gənclik";
inline constexpr const char* OTHER_CODE = "482913";
inline constexpr const char* OTHER_PASSWORD = "parol-123";

// What the links do to the calls that reach the other shop.
struct LinkFaults {
    std::atomic<int> lose_replies{0};   // transfer_in replies lost after booking
    std::atomic<int> refuse{0};         // transfer_in refused without booking
    std::atomic<bool> lose_questions{false};  // transfer_booked never answered
    // transfer_booked never answered once a transfer_in was tried on the same link: the
    // question after a delivery, while the check before it is answered
    std::atomic<bool> lose_late_questions{false};
    std::atomic<int> deliveries{0};     // transfer_in calls that reached the links
};

class FaultyRemote : public net::RemoteStore {
  public:
    FaultyRemote(const net::RemoteTarget& t, std::shared_ptr<net::PairingBook> book,
                 std::shared_ptr<LinkFaults> faults)
        : RemoteStore(t, std::move(book), net::LinkTimes{1, 2, 0.2}), faults_(std::move(faults)) {}

  protected:
    Record forward(const std::string& name, std::vector<net::CallArg> args) override {
        if (name == "transfer_in") {
            ++faults_->deliveries;
            delivered_ = true;
            if (faults_->refuse > 0) {
                --faults_->refuse;
                throw std::runtime_error("bağlantı qırıldı");
            }
        }
        if (name == "transfer_booked" && (faults_->lose_questions || (delivered_ && faults_->lose_late_questions)))
            throw std::runtime_error("cavab yoxdur");
        Record r = RemoteStore::forward(name, std::move(args));
        if (name == "transfer_in" && faults_->lose_replies > 0) {
            --faults_->lose_replies;
            throw std::runtime_error("cavab itdi");
        }
        return r;
    }

  private:
    std::shared_ptr<LinkFaults> faults_;
    std::atomic<bool> delivered_{false};
};

class FaultyLinks : public app::ServerLinks {
  public:
    explicit FaultyLinks(std::shared_ptr<LinkFaults> faults) : faults_(std::move(faults)) {}
    std::unique_ptr<StoreInterface> _plain_remote_open(const net::RemoteTarget& t) override {
        return std::make_unique<FaultyRemote>(t, book_, faults_);
    }

  private:
    std::shared_ptr<LinkFaults> faults_;
    std::shared_ptr<net::PairingBook> book_ = std::make_shared<net::MemoryPairingBook>();
};

// The network file of this till as a client of its own server with the other shop in its
// shop list: that shop's server on this computer at `port`, paired with `code`.
inline void list_other_shop(int port, const std::string& code) {
    const Record entry{{"name", OTHER_SHOP}, {"host", "127.0.0.1"}, {"port", port}, {"token", code}};
    net::save_config(Record{{"role", "client"}, {"stores", Record::array({entry})}});
}

class OtherShop {
  public:
    OtherShop() {
        on_window([&] {
            store = open_store("market", (folder.path() / "varokan_market.db").string());
            store->set_meta("business_name", OTHER_SHOP);
            // The installation's administrator, as in every shop, with a password of its own.
            store->set_actor("admin1", "Administrator");
            const Record changed = store->change_password("admin1", OTHER_PASSWORD);
            EXPECT_FALSE(changed.is_string()) << text_of(changed);
            net::LanServerOptions o;
            o.bind_address = "127.0.0.1";
            o.port = 0;
            o.join_code = OTHER_CODE;
            o.data_folder = folder.path().string();
            o.discovery_port = -1;
            server = std::make_unique<net::LanServer>(*store, invoker, o);
            return Record();
        });
        server->start();
    }
    ~OtherShop() {
        stop();
        on_window([&] {
            server.reset();
            if (store) store->close();
            store.reset();
            return Record();
        });
    }
    // The shop's computer goes off.
    void stop() {
        if (server) server->stop();
    }
    Record on_window(const std::function<Record()>& fn) { return invoker.call(fn); }
    void list_in_network_file() const { list_other_shop(server->port(), OTHER_CODE); }

    TempDir folder;
    WindowThread window;
    net::MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<DataStore> store;
    std::unique_ptr<net::LanServer> server;
};

}  // namespace varokan::testing
