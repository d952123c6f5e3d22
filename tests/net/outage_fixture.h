// The shop of the outage tests: a market database with one product (tea at 2.00, 50 in
// stock, stock allowed below zero) and a cashier, served by a real server process, tills in
// a data folder of their own, and the server's database read back once the server is killed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "net/remote_store.h"
#include "store/editions.h"
#include "tests/net/outage_processes.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

inline std::string server_db(const std::string& folder) { return folder + "/varokan_market.db"; }

class OfflineOutageTest : public ::testing::Test {
  protected:
    static constexpr const char* CODE = OUTAGE_JOIN_CODE;

    void SetUp() override {
        init_store_module(true);
        // The shop's database, made before its server first starts.
        set_data_dir(shop.path().string());
        {
            auto store = open_store("market", server_db(shop.path().string()));
            store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
            tea = store->add_product(product("Çay", 2.0));
            set_stock(*store, tea, 50);
            // The shop lets stock go below zero, so the count shows every unit sold.
            store->set_meta("allow_negative_stock", "1");
        }
        set_data_dir(tills.path().string());
        server.start();
    }
    void TearDown() override { server.kill(); }

    net::RemoteTarget target(const std::string& host = "127.0.0.1") const {
        return net::RemoteTarget{"market", host, server.port(), CODE, 5, true};
    }
    std::unique_ptr<net::RemoteStore> open_till(const std::string& host, const std::string& user,
                                                const std::string& password) {
        auto till = std::make_unique<net::RemoteStore>(target(host), book, net::LinkTimes{1, 2, 0.6});
        till->authenticate(user, password);
        return till;
    }
    static void lose_link(net::RemoteStore& till) {
        EXPECT_THROW(till.completed_sales(), net::ServerUnavailable);
        ASSERT_TRUE(till.offline());
    }
    Record sell_tea(net::RemoteStore& till, double quantity, const Record& extra = nullptr,
                    const Record& shift_id = nullptr) {
        const Record line{{"product_id", tea}, {"name", "Çay"}, {"price", 2.0}, {"quantity", quantity}};
        return till.add_sale(Record::array({line}), 2.0 * quantity, "Nəğd", "Leyla Kassir",
                             till.user_name(), shift_id, extra);
    }
    // Sends the queue until only refused rows are left (another pass may be running).
    static void send_all(net::RemoteStore& till) {
        till.link().ping();
        for (int i = 0; i < 300; ++i) {
            till.flush();
            const auto [pending, failed] = till.pending_counts();
            if (pending == failed) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the queue was not sent";
    }
    double till_tea(net::RemoteStore& till) {
        for (const Record& p : *till.products())
            if (text_of(p["id"]) == tea) return p["stock"].get<double>();
        return -1e9;
    }
    // The server's database as the server left it.
    struct ShopBook {
        std::multiset<std::string> sale_ids;
        std::map<std::string, std::string> status;  // sale id -> its status
        std::map<std::string, double> sold;         // sale id -> the quantity of its lines
        double tea_stock = 0;
        Record shift;                         // the summary of the first shift asked for
        std::map<std::string, Record> shifts;  // shift id -> its summary, of each asked for
        std::map<std::string, Texts> actors;  // audit action -> the users it was done as
    };
    ShopBook read_shop(const std::string& shift_id = "") {
        return read_shop(shift_id.empty() ? Texts{} : Texts{shift_id});
    }
    ShopBook read_shop(const Texts& shift_ids) {
        server.kill();
        set_data_dir(shop.path().string());
        ShopBook book;
        {
            auto store = open_store("market", server_db(shop.path().string()));
            for (const Record& row : store->conn().query("SELECT id, status FROM sales")) {
                book.sale_ids.insert(text_of(row["id"]));
                book.status[text_of(row["id"])] = text_of(row["status"]);
            }
            for (const Record& row : store->conn().query(
                     "SELECT sale_id, SUM(quantity) AS q FROM sale_items GROUP BY sale_id"))
                book.sold[text_of(row["sale_id"])] = number_of(row["q"]);
            book.tea_stock =
                store->conn().scalar("SELECT stock FROM products WHERE id = ?", {tea}).get<double>();
            for (const Record& row : store->conn().query("SELECT action, username FROM audit_log ORDER BY id"))
                book.actors[text_of(row["action"])].push_back(text_of(row["username"]));
            for (const std::string& id : shift_ids) {
                const Record shift = store->conn().query_one("SELECT * FROM shifts WHERE id = ?", {id});
                book.shifts[id] = shift.is_null() ? Record() : store->shift_summary(shift);
            }
            if (!shift_ids.empty()) book.shift = book.shifts[shift_ids.front()];
        }
        set_data_dir(tills.path().string());
        return book;
    }

    TempDir shop, tills;
    ServerProcess server{shop.path().string()};
    std::shared_ptr<net::MemoryPairingBook> book = std::make_shared<net::MemoryPairingBook>();
    std::string tea;
};

}  // namespace varokan::testing
