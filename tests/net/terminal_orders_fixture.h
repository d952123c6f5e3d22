// The terminal fixture with what the tests of local copies, the floor and the order settings
// add: a dish on the server's menu, a second table and a second hall, the waiter's staff
// record as the front office passes it (with this terminal's id), a manager, an order opened online and
// held by this terminal, another terminal's lock, and the local copies read back.
#pragma once

#include <string>
#include <vector>

#include "store/errors.h"

#include "tests/net/terminal_fixture.h"

namespace varokan::testing {

inline constexpr const char* ORDERS_MANAGER = "Kamran Quliyev";
inline constexpr const char* ORDERS_MANAGER_PIN = "7272";

// The text of the ValidationError `fn` raises, "(no refusal)" when it raises none.
template <class Fn>
std::string refusal_text(Fn&& fn) {
    try {
        fn();
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "(no refusal)";
}

class TerminalOrdersTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        on_server([&](restaurant::RestoranStore& rs) {
            plov = rs.add_product({{"name", "Plov"}, {"unit", "porsiya"}});
            rs.conn().run("UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = 8.5 WHERE id = ?",
                          {plov});
            rs.reload_products();
            table2 = rs.rs_save_table(hall, "Stol 2");
            terrace = rs.rs_save_hall("Terras");
            terrace_table = rs.rs_save_table(terrace, "T1");
            rs.rs_save_staff(ORDERS_MANAGER, "manager", ORDERS_MANAGER_PIN);
            return Record();
        });
    }

    // The waiter's staff session as the front office passes it: with this terminal's id.
    Record staff() {
        if (staff_.is_null()) {
            staff_ = waiter();
            staff_["term"] = terminal->rs_term();
        }
        return staff_;
    }
    // The manager's staff session on this terminal, with its id.
    Record manager_staff() {
        Record s = terminal->rs_staff_login(ORDERS_MANAGER_PIN);
        s["term"] = terminal->rs_term();
        return s;
    }
    // An order opened online on `table_id`, locked by this terminal and read, so that this
    // terminal holds its copy as its own.
    std::string own_order(const std::string& table_id) {
        const std::string oid = terminal->rs_open_order(table_id, staff());
        EXPECT_TRUE(terminal->rs_lock_order(oid, terminal->rs_term(), TERMINAL_WAITER, false, staff())
                        .is_null());
        (void)terminal->rs_order(oid);
        return oid;
    }
    // `qty` portions of plov on order `oid`, added on the server; the line's id.
    std::string line_on_server(const std::string& oid, double qty = 1) {
        return text_of(on_server([&](restaurant::RestoranStore& rs) {
            Record s = rs.rs_staff_login(TERMINAL_WAITER_PIN);
            s["term"] = terminal->rs_term();
            return Record(rs.rs_add_item(oid, plov, s, qty));
        }));
    }
    // Another terminal takes the lock of order `oid` on the server, once this one let it go.
    void locked_elsewhere(const std::string& oid, const std::string& name = "Bar terminalı") {
        on_server([&](restaurant::RestoranStore& rs) {
            rs.rs_unlock_order(oid, terminal->rs_term());
            return rs.rs_lock_order(oid, "0123456789ab", name);
        });
    }
    // The held local copy of `oid` (a copy of it), null when none is held.
    Record held(const std::string& oid) {
        std::lock_guard hold(terminal->_rs_lock);
        const Record& orders = terminal->_rs["orders"];
        return orders.contains(oid) ? orders.at(oid) : Record();
    }
    // What the box holds under "rs_local" now.
    Record saved() { return terminal->box().kv_get("rs_local"); }
    // The outbox rows of operation `name`, oldest first.
    std::vector<net::QueuedCall> queued(const std::string& name) {
        std::vector<net::QueuedCall> rows;
        for (net::QueuedCall& c : terminal->box().pending())
            if (c.name == name) rows.push_back(std::move(c));
        return rows;
    }

    std::string plov, table2, terrace, terrace_table;

  private:
    Record staff_;
};

}  // namespace varokan::testing
