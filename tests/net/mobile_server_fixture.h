// A phone till server over a temporary market store with two cashiers who have phone PINs,
// its window thread, and the calls a phone makes: pairing, PIN login and POSTs, in process
// or over the loopback.
#pragma once

#include <httplib.h>

#include <memory>

#include "net/main_thread_invoker.h"
#include "net/mobile_server.h"
#include "store/data_store.h"
#include "store/phone_devices.h"
#include "tests/net/window_thread.h"
#include "tests/store/store_fixture.h"

namespace varokan::net {

class MobileServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::init_store_module();
        invoker.call([&] {
            store = open_store("market", dir.file("varokan_market.db"));
            store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            store->add_user("kassa2", "pass11", "Kassir", "Nigar Kassir");
            set_mobile_pin(*store, "kassa1", "1111");
            set_mobile_pin(*store, "kassa2", "2222");
            store->set_meta("net_token", "123456");
            return Record();
        });
        server = std::make_unique<MobileServer>(*store, invoker, 0);
        server->set_clock([this] { return clock; });
    }
    void TearDown() override {
        server.reset();
        invoker.call([&] {
            store.reset();
            return Record();
        });
    }
    MobileReply post(const std::string& path, const Record& body, const std::string& ip = "10.0.0.5") {
        return server->handle_post(path, body.dump(), ip);
    }
    std::string pair(const std::string& ip = "10.0.0.5") {
        const MobileReply r = post("/api/pair", {{"code", "12-34 56"}, {"info", "Android"}}, ip);
        EXPECT_EQ(r.status, 200) << r.body;
        return field(r.body, "dev");
    }
    MobileReply login(const std::string& dev, const std::string& user, const std::string& pin) {
        return post("/api/login", {{"dev", dev}, {"username", user}, {"pin", pin}});
    }
    Texts audit_of(const std::string& action) {
        const Record rows = invoker.call([&] { return store->list_audit(); });
        Texts out;
        for (const Record& r : rows)
            if (field(r, "action") == action) out.push_back(field(r, "details"));
        return out;
    }

    // A phone paired and logged in as `user`: the body fields every later request carries.
    Record phone_as(const std::string& user, const std::string& pin) {
        const std::string dev = pair();
        const MobileReply in = login(dev, user, pin);
        EXPECT_EQ(in.status, 200) << in.body;
        return Record{{"dev", dev}, {"token", field(in.body, "token")}};
    }
    // A POST over the loopback to the started server, as the phone's page sends it.
    MobileReply post_http(const std::string& path, const Record& phone, Record body) {
        for (auto& [k, v] : phone.items()) body[k] = v;
        httplib::Client client("127.0.0.1", server->port());
        client.set_read_timeout(90);
        auto r = client.Post(path, body.dump(), "application/json");
        if (!r) return {0, Record()};
        return {r->status, Record::parse(r->body, nullptr, false)};
    }
    Record on_window(const std::function<Record()>& fn) { return invoker.call(fn); }
    // A product of `fields` (testing::product's with these over it) with `stock` in stock, as
    // goods received earlier left it; its id. Window thread.
    std::string stocked(const std::string& name, double price, double stock, const Record& fields = Record::object()) {
        Record p = testing::product(name, price);
        for (auto& [k, v] : fields.items()) p[k] = v;
        const std::string id = store->add_product(p);
        store->conn().run("UPDATE products SET stock = ? WHERE id = ?", {stock, id});
        store->reload_products();
        return id;
    }

    testing::TempDir dir;
    testing::WindowThread window;
    MainThreadInvoker invoker{[this](std::function<void()> fn) { window.post(std::move(fn)); }};
    std::unique_ptr<DataStore> store;
    std::unique_ptr<MobileServer> server;
    double clock = 1'800'000'000;
};

}  // namespace varokan::net
