// The terminal fixture with what paying needs: a dish on the menu, a cashier and a manager
// with their PINs, the front-office shift open on the server, and a bill of the table held
// by this terminal (opened on the server, and kept as this terminal's own local copy).
#pragma once

#include <string>

#include "net/client_store.h"
#include "tests/net/terminal_fixture.h"

namespace varokan::testing {

inline constexpr const char* PAY_CASHIER = "Rəşad Həsənov";
inline constexpr const char* PAY_CASHIER_PIN = "3816";
inline constexpr const char* PAY_MANAGER_PIN = "4729";

class TerminalPayTest : public TerminalTest {
  protected:
    void SetUp() override {
        TerminalTest::SetUp();
        on_server([&](restaurant::RestoranStore& rs) {
            cashier_id = rs.rs_save_staff(PAY_CASHIER, "cashier", PAY_CASHIER_PIN);
            rs.rs_save_staff("Kamran Quliyev", "manager", PAY_MANAGER_PIN);
            plov = rs.add_product({{"name", "Plov"}, {"unit", "porsiya"}});
            rs.conn().run(
                "UPDATE products SET rs_kind = 'dish', rs_menu = 1, price = 8.5, "
                "category = 'Əsas yeməklər', rs_station = 'kitchen' WHERE id = ?",
                {plov});
            rs.reload_products();
            return Record();
        });
    }

    // The front-office shift opened on the server by the manager, with 50 ₼ in the drawer.
    Record open_shift_on_server() {
        return on_server([&](restaurant::RestoranStore& rs) {
            return rs.rs_open_fo_shift(rs.rs_staff_login(PAY_MANAGER_PIN), 50);
        });
    }
    // A staff member signed in on this terminal, as the front office hands the record on:
    // with the terminal's id, which the bill locks name.
    Record on_terminal(Record staff) {
        staff["term"] = terminal->rs_term();
        return staff;
    }
    Record cashier() { return on_terminal(terminal->rs_staff_login(PAY_CASHIER_PIN)); }
    Record manager() { return on_terminal(terminal->rs_staff_login(PAY_MANAGER_PIN)); }

    // A bill of the table with `portions` of plov, opened and filled on the server by the
    // waiter through the terminal, locked to this terminal, and held here as its own copy.
    std::string held_bill(double portions = 2) {
        const Record w = on_terminal(waiter());
        const std::string oid = terminal->rs_open_order(table, w);
        terminal->rs_add_item(oid, plov, w, portions);
        (void)terminal->rs_lock_order(oid, terminal->rs_term(), w["name"], false, w);
        Record copy = server_bill(oid);
        copy["mine"] = true;
        std::lock_guard hold(terminal->_rs_lock);
        terminal->_rs["orders"][oid] = copy;
        terminal->_rs_save();
        return oid;
    }
    // The bill as the server's order store gives it.
    Record server_bill(const std::string& oid) {
        return on_server([&](restaurant::RestoranStore& rs) { return rs.rs_order(oid); });
    }
    Records server_rows(const std::string& sql, const Params& params = {}) {
        return on_server([&](restaurant::RestoranStore& rs) {
                   return Record(rs.conn().query(sql, params));
               })
            .get<Records>();
    }
    // Sends the terminal's queue until nothing error-free waits in it.
    void send_queue() {
        terminal->link().ping();
        for (int i = 0; i < 200 && terminal->_rs_pending(); ++i) {
            terminal->flush();
            if (terminal->_rs_pending()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        ASSERT_FALSE(terminal->_rs_pending()) << "the queue was not sent";
    }
    bool held(const std::string& oid) {
        std::lock_guard hold(terminal->_rs_lock);
        return terminal->_rs["orders"].contains(oid);
    }
    Record held_copy(const std::string& oid) {
        std::lock_guard hold(terminal->_rs_lock);
        return terminal->_rs["orders"].value(oid, Record());
    }

    // The message of a refused payment of the cashier on hand ("" when it was taken).
    std::string refusal(const std::string& oid, const Record& method,
                        const Record& card_part = nullptr) {
        try {
            terminal->rs_pay(oid, cashier_on_hand, method, nullptr, card_part);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    int64_t queued_payments() {
        int64_t n = 0;
        for (const net::QueuedCall& c : terminal->box().pending()) n += c.name == "rs_pay";
        return n;
    }

    std::string cashier_id, plov;
    Record cashier_on_hand;
};

// The same with the front-office shift open on the server and known to the terminal.
class TerminalPayment : public TerminalPayTest {
  protected:
    void SetUp() override {
        TerminalPayTest::SetUp();
        open_shift_on_server();
        terminal->_rs_after_shift();
    }
};

}  // namespace varokan::testing
