// The terminal fixture with a menu: a kitchen dish made of rice by its recipe, a bar drink
// of its own stock and a raw material, two stations, a second table, a manager beside the
// waiter, and both staff sessions made for this terminal; `warm` lets the terminal read
// what it needs to open bills while the server is away.
#pragma once

#include "tests/net/terminal_fixture.h"

namespace varokan::testing {

inline constexpr const char* TERMINAL_MANAGER = "Kamran Əliyev";
inline constexpr const char* TERMINAL_MANAGER_PIN = "7272";
// Kilograms of rice one portion of plov takes, and what the server starts with.
inline constexpr double PLOV_RICE = 0.2;
inline constexpr double RICE_STOCK = 10;
inline constexpr double TEA_STOCK = 100;

class TerminalLinesTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        on_server([&](restaurant::RestoranStore& rs) {
            rs.rs_save_staff(TERMINAL_MANAGER, "manager", TERMINAL_MANAGER_PIN);
            table2 = rs.rs_save_table(hall, "Stol 2");
            rs.rs_save_stations(Record::array({{{"id", "kitchen"}, {"name", "Mətbəx"}},
                                               {{"id", "bar"}, {"name", "Bar"}}}));
            rs.conn().run("INSERT OR REPLACE INTO meta (key, value) VALUES ('rs_service_pct', '10')");
            rice = menu_product(rs, "Düyü", "raw", 0, RICE_STOCK, "kitchen");
            plov = menu_product(rs, "Plov", "dish", 8.5, 0, "kitchen");
            tea = menu_product(rs, "Çay", "goods", 1.5, TEA_STOCK, "bar");
            rs.conn().run(
                "INSERT INTO rs_recipe_items (product_id, ingredient_id, qty_gross, qty_net, sort) "
                "VALUES (?, ?, ?, ?, 0)",
                {plov, rice, PLOV_RICE, PLOV_RICE});
            rs.reload_products();
            return Record();
        });
        ASSERT_TRUE(eventually([&] { return knows_product(tea); })) << "the menu did not arrive";
        aysel = for_terminal(waiter());
        kamran = for_terminal(terminal->rs_staff_login(TERMINAL_MANAGER_PIN));
    }

    // A product of the server's list with its restaurant kind, price, stock and station.
    static std::string menu_product(restaurant::RestoranStore& rs, const std::string& name,
                                    const std::string& kind, double price, double stock,
                                    const std::string& station) {
        const std::string id = rs.add_product({{"name", name}, {"price", price}, {"unit", "ədəd"}});
        rs.conn().run("UPDATE products SET rs_kind = ?, stock = ?, rs_station = ? WHERE id = ?",
                      {kind, stock, station, id});
        rs.reload_products();
        return id;
    }
    bool knows_product(const std::string& id) {
        (void)terminal->rs_halls();  // a reply names the server's product version
        terminal->wait_products_synced();
        const ProductList list = terminal->products();
        if (!list) return false;
        for (const Record& p : *list)
            if (text_of(member(p, "id")) == id) return true;
        return false;
    }
    // A staff session as the front office passes it: with this terminal's id.
    Record for_terminal(Record staff) {
        EXPECT_TRUE(staff.is_object()) << staff.dump();
        staff["term"] = terminal->rs_term();
        return staff;
    }
    // The reads an offline opening needs, kept while the server answers.
    void warm() {
        (void)terminal->rs_tables(nullptr);
        (void)terminal->rs_settings();
        (void)terminal->rs_station_map();
        (void)terminal->rs_floor(hall);
    }

    // The terminal's queued calls, oldest first.
    std::vector<net::QueuedCall> queued() { return terminal->box().pending(); }
    // A copy of the terminal's local bill `oid` (null when it holds none).
    Record local_bill(const std::string& oid) {
        std::lock_guard<std::recursive_mutex> hold(terminal->_rs_lock);
        return terminal->_rs["orders"].contains(oid) ? terminal->_rs["orders"][oid] : Record();
    }
    // One column of the server's row of bill `oid`, or of the line with that uid.
    Record bill_field(const std::string& oid, const std::string& column) {
        return on_server([&](restaurant::RestoranStore& rs) {
            return rs.conn().scalar("SELECT " + column + " FROM rs_orders WHERE id = ?", {oid});
        });
    }
    Record line_field(const std::string& uid, const std::string& column) {
        return on_server([&](restaurant::RestoranStore& rs) {
            return rs.conn().scalar("SELECT " + column + " FROM rs_order_items WHERE uid = ?", {uid});
        });
    }
    double server_stock(const std::string& pid) {
        return number_of(on_server([&](restaurant::RestoranStore& rs) {
            return rs.conn().scalar("SELECT stock FROM products WHERE id = ?", {pid});
        }));
    }
    // Waits until the terminal has sent every queued call.
    void wait_sent() {
        ASSERT_TRUE(eventually([&] { return queued().empty(); })) << "the queue was not sent";
    }

    std::string table2, rice, plov, tea;
    Record aysel, kamran;
};

}  // namespace varokan::testing
