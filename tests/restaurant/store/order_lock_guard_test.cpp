// Every write on a bill (its lines, its header, paying it at the till) is refused to a
// terminal that does not hold the bill's fresh lock, and goes through once a manager has
// taken the bill over on their terminal.
#include <gtest/gtest.h>

#include <functional>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class OrderLockGuard : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        plov = dish("Plov", 8.5);
        kamran = staff("Kamran", "manager");
        // The guard compares this terminal id with the one that holds the lock, so Kamran writes
        // as M while the bills are locked for T.
        kamran["term"] = "M";
    }
    // The bill's lines and header, lock columns left out.
    std::string snapshot(const std::string& oid) {
        Record order = store->conn().query_one("SELECT * FROM rs_orders WHERE id = ?", {oid});
        // A takeover rewrites these columns by itself. Left in, they would make the final
        // comparison differ even if the write had done nothing.
        for (const char* c : {"lock_term", "lock_name", "lock_at"}) order.erase(c);
        return order.dump() +
               Record(store->conn().query("SELECT * FROM rs_order_items WHERE order_id = ? "
                                          "ORDER BY id",
                                          {oid}))
                   .dump();
    }

    std::string plov;
    Record kamran;
};

TEST_F(OrderLockGuard, ASecondTerminalIsRefusedAndAManagerWhoTookTheBillIsLetThrough) {
    using Write = std::function<void(const std::string& oid, const std::string& unsent,
                                     const std::string& sent, const Record& who)>;
    restaurant::RestoranStore& s = rs();
    // Each entry fits one store call to a common signature and picks the line it can work on:
    // quantity and note need an unsent line, and the void gets a sent one. That way the lock is
    // the only reason for a refusal.
    const std::vector<std::pair<const char*, Write>> writes = {
        {"rs_add_item", [&](auto& oid, auto&, auto&, auto& who) { s.rs_add_item(oid, plov, who); }},
        {"rs_set_item_qty", [&](auto&, auto& unsent, auto&,
                                auto& who) { s.rs_set_item_qty(unsent, 3, nullptr, who); }},
        {"rs_set_item_note",
         [&](auto&, auto& unsent, auto&, auto& who) {
             s.rs_set_item_note(unsent, "acısız", nullptr, who);
         }},
        {"rs_send", [&](auto& oid, auto&, auto&, auto& who) { s.rs_send(oid, who); }},
        {"rs_void_item",
         [&](auto&, auto&, auto& sent, auto& who) { s.rs_void_item(sent, 1, "səhv", who); }},
        {"rs_set_order",
         [&](auto& oid, auto&, auto&, auto& who) {
             s.rs_set_order(oid, 4, "qeyd", 10, true, nullptr, who);
         }},
        {"rs_pay", [&](auto& oid, auto&, auto&, auto& who) { s.rs_pay(oid, who, "Nağd"); }},
    };
    s.rs_open_fo_shift(kamran, 0);
    for (const auto& [name, write] : writes) {
        // Every write gets its own bill, since a payment closes the bill and the other calls
        // change its lines.
        const std::string oid = bill({{"table_name", "Masa 3"}});
        const std::string unsent = bill_line(oid, {{"product_id", plov}});
        const std::string sent = bill_line(oid, {{"sent", 1}, {"qty", 2}});
        s.rs_lock_order(oid, "T", "Aysel · Kassa");
        const std::string before = snapshot(oid);
        try {
            write(oid, unsent, sent, kamran);
            ADD_FAILURE() << name << " let a terminal without the lock write";
        } catch (const ValidationError& e) {
            // rfind with start 0 can match only at the beginning, so this is a prefix check and
            // the rest of the message stays free. The age is 0 because the lock was taken at the
            // same fixed time.
            EXPECT_EQ(std::string(e.what()).rfind(
                          "Bu hesab hazırda başqa terminalda açıqdır: Aysel · Kassa (0 saniyə", 0),
                      0u)
                << name << ": " << e.what();
        }
        // A refusal must leave no trace, neither in the header nor in the lines.
        EXPECT_EQ(snapshot(oid), before) << name;

        s.rs_lock_order(oid, "M", "Kamran", true, kamran);
        // The same call with the same arguments now has to change the bill, which shows that the
        // lock alone caused the refusal before.
        write(oid, unsent, sent, kamran);
        EXPECT_NE(snapshot(oid), before) << name;
    }
}

}  // namespace

namespace {

// Money a terminal took while offline is booked even when another terminal holds the bill.
TEST_F(OrderLockGuard, AnOfflinePaymentIsNeverRefusedForTheLock) {
    restaurant::RestoranStore& s = rs();
    s.rs_open_fo_shift(kamran, 0);
    const std::string oid = bill({{"table_name", "Masa 3"}});
    bill_line(oid, {{"product_id", plov}, {"sent", 1}});
    s.rs_lock_order(oid, "T", "Aysel · Kassa");
    // Kamran works on M and does not take the bill over from T. Unlike the refused payment in the
    // test above, this one brings its own sale id and time and sets the last argument to true.
    const Record paid = s.rs_pay(oid, kamran, "Nağd", nullptr, nullptr, nullptr, "a1b2c3d4e5f6",
                                 "2025-03-01T12:00:00", nullptr, true);
    EXPECT_EQ(paid["status"], "paid");
    // The sale is stored under the id that came with the payment.
    EXPECT_EQ(count("sales WHERE id = 'a1b2c3d4e5f6'"), 1);
}

}  // namespace
