// Refunding a whole sale, and deleting a sale for good (the administrator's deletion and
// the service tool under it).
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/sale_writer.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Fixture for refunds and deletions, built on a store whose bread starts at 10 and water at 100.
// The helpers sell a fixed basket, so a test can work out stock from those numbers: one sell()
// leaves 8 breads and 95 waters.
class Refund : public varokan::testing::BreadAndWaterTest {
  protected:
    // Stock as product_by_id reports it. Tests check it beside stock_of to prove that a refund or
    // deletion shows up there too, without a reload in the test.
    double listed_stock(const std::string& id) {
        return number_of((*store->product_by_id(id))["stock"]);
    }
    Record line(const std::string& pid, const std::string& name, double price, double qty) {
        return {{"product_id", pid}, {"name", name}, {"price", price}, {"quantity", qty}};
    }
    // 2 breads and 5 waters, 4.40 in all.
    Record sell(const Record& extra = nullptr, const Record& shift_id = nullptr,
                const std::string& method = "Nəğd") {
        // 2 × 0.70 + 5 × 0.60 = 4.40. The total is passed as a fixed figure, so a test that splits
        // the payment in `extra` has to keep its parts adding up to 4.40.
        return store->add_sale(
            Record::array({line(bread, "Çörək", 0.7, 2), line(water, "Su", 0.6, 5)}), 4.4, method,
            "Kassir Bir", "kassir1", shift_id, extra);
    }
    // Ordered by id so that the rows can be compared as one array, in the order in which the
    // refunds were made.
    Record audit_rows(const std::string& action) {
        return store->conn().query("SELECT details FROM audit_log WHERE action = ? ORDER BY id",
                                   {action});
    }
};

TEST_F(Refund, RefundsACompletedSaleOnceAndPutsItsGoodsBack) {
    insert_shift(*store, "s1");
    const Record sale = sell(nullptr, "s1");
    EXPECT_EQ(stock_of(*store, bread), 8);

    // Reason, shift and time are all given here, so the stored values must be these and not the
    // defaults. No row exists for shift "s2": the id is recorded as passed.
    EXPECT_TRUE(store->refund_sale(sale["id"], "Administrator", "Xarab mal", "s2",
                                   "2025-03-02T09:15:00.500000"));
    const Record after = store->get_sale(sale["id"]);
    EXPECT_EQ(after["status"], "refunded");
    EXPECT_EQ(after["refunded_at"], "2025-03-02T09:15:00.500000");
    EXPECT_EQ(after["refunded_by"], "Administrator");
    EXPECT_EQ(after["refund_reason"], "Xarab mal");
    EXPECT_EQ(after["refund_shift_id"], "s2");
    EXPECT_EQ(stock_of(*store, bread), 10);
    EXPECT_EQ(stock_of(*store, water), 100);
    EXPECT_EQ(listed_stock(bread), 10);  // the till's list is reloaded

    // A refunded or unknown sale is left alone.
    EXPECT_FALSE(store->refund_sale(sale["id"], "Administrator"));
    EXPECT_FALSE(store->refund_sale("yoxdur", "Administrator"));
    // A second return of the goods would show as 12 breads, and a rewritten sale as a new
    // refunded_at.
    EXPECT_EQ(stock_of(*store, bread), 10);
    EXPECT_EQ(store->get_sale(sale["id"])["refunded_at"], "2025-03-02T09:15:00.500000");
}

// With no shift passed, the refund is booked on the open shift if exactly one is open. With none
// or several open the choice would be ambiguous, so the shift of the sale is taken, which may be
// closed or null.
TEST_F(Refund, PaysOutOfTheOnlyOpenShiftElseTheSalesOwnShift) {
    struct Case {
        std::vector<std::string> open_shifts;
        Record sale_shift;
        Record expected;
    };
    const std::vector<Case> cases = {
        {{}, "old", "old"},
        {{"only"}, "old", "only"},
        {{"a", "b"}, "old", "old"},
        {{"a", "b"}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // Shifts left over from the previous case would change how many are open. "old" is put
        // back as closed, so it can be the shift of the sale without counting as an open one.
        sql("DELETE FROM shifts");
        insert_shift(*store, "old", {{"status", "closed"}});
        for (const std::string& id : c.open_shifts) insert_shift(*store, id);
        const Record sale = sell(nullptr, c.sale_shift);
        // The fallback is asked before the refund, and the refund must then record the same shift,
        // so the two cannot drift apart.
        EXPECT_EQ(store->refund_shift_fallback(sale), c.expected);
        ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
        const Record after = store->get_sale(sale["id"]);
        EXPECT_EQ(after["refund_shift_id"], c.expected) << c.open_shifts.size();
        // No time was passed, so the refund is stamped with the fixture's fixed clock; a missing
        // reason is stored as empty text, not null.
        EXPECT_EQ(after["refunded_at"], "2025-03-01T12:30:15");
        EXPECT_EQ(after["refund_reason"], "");
    }
}

// A line of -3 waters raises stock from 100 to 103 when sold, so its refund has to subtract 3. The
// total is 0.70 - 3 × 0.60 = -1.10. Refund code that used the absolute quantity would end at 106.
TEST_F(Refund, LinesOfNegativeQuantityTakeTheirGoodsOutAgain) {
    const Record sale = store->add_sale(
        Record::array({line(bread, "Çörək", 0.7, 1), line(water, "Su", 0.6, -3)}), -1.1, "Nəğd");
    EXPECT_EQ(stock_of(*store, water), 103);
    ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
    EXPECT_EQ(stock_of(*store, bread), 10);
    EXPECT_EQ(stock_of(*store, water), 100);
}

// The card pays 3.00 and cash 1.40 of the 4.40. That empties M1 and turns it "used", so the refund
// must restore the status to "sold" as well as the balance, or the returned money would sit on a
// card marked as spent.
TEST_F(Refund, GivesGiftCardAmountsBackWithAMoveOfTheirOwn) {
    insert_shift(*store, "s1");
    insert_gift_card(*store, "M1", 50, 3.0);   // emptied by the sale
    insert_gift_card(*store, "M2", 50, 20.0);  // partly used; not touched by this sale
    const Record sale =
        sell({{"gift_code", "M1"}, {"gift_part", 3.0}, {"cash_part", 1.4}, {"card_part", 0}}, "s1");
    EXPECT_EQ(store->conn().scalar("SELECT status FROM gift_cards WHERE code = 'M1'"), "used");

    ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator", "", "s1"));
    const Record card = store->conn().query_one(
        "SELECT balance, status FROM gift_cards "
        "WHERE code = 'M1'");
    EXPECT_EQ(card["balance"], 3.0);
    EXPECT_EQ(card["status"], "sold");
    // The return is a separate move of kind 'back' that carries the sale, the refund's shift and
    // the user. The whole row is compared, so the empty method is part of the expectation.
    const Record back = store->conn().query_one(
        "SELECT code, created_at, amount, method, sale_id, shift_id, user FROM gift_card_moves "
        "WHERE kind = 'back'");
    EXPECT_EQ(back, Record({{"code", "M1"},
                            {"created_at", "2025-03-01T12:30:15"},
                            {"amount", 3.0},
                            {"method", ""},
                            {"sale_id", sale["id"]},
                            {"shift_id", "s1"},
                            {"user", "Administrator"}}));
    EXPECT_EQ(store->conn().scalar("SELECT balance FROM gift_cards WHERE code = 'M2'"), 20.0);
}

TEST_F(Refund, ReversesTheCustomersBonusButNeverBelowZero) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 5}});
    const Record sale = sell({{"customer_id", "c1"}, {"bonus_used", 2}, {"bonus_earned", 0.44}});
    // 5 - 2 used + 0.44 earned = 3.44. The refund undoes both parts: 3.44 + 2 - 0.44 = 5.
    EXPECT_DOUBLE_EQ(bonus_of(*store, "c1"), 3.44);
    ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
    EXPECT_DOUBLE_EQ(bonus_of(*store, "c1"), 5);

    // The earned bonus was spent meanwhile: the balance stops at 0.
    const Record second = sell({{"customer_id", "c1"}, {"bonus_earned", 3}});
    // Taking back the 3 earned from a balance of 1 would give -2, which is cut to 0.
    sql("UPDATE customers SET bonus = 1 WHERE id = 'c1'");
    ASSERT_TRUE(store->refund_sale(second["id"], "Administrator"));
    EXPECT_DOUBLE_EQ(bonus_of(*store, "c1"), 0);
}

TEST_F(Refund, OnlyASuccessfulRefundIsAudited) {
    // Written with write_sale to get a known id of 16 characters: the audit text shows its first
    // 12 in upper case, ABCDEF012345. The sale made by add_sale appears below with its whole id.
    store->conn().transaction([&] {
        write_sale(store->conn(),
                   {{"id", "abcdef0123456789"},
                    {"created_at", "2025-03-01T10:00:00"},
                    {"total", 12.5},
                    {"payment_method", "Nəğd"},
                    {"items", Record::array({line(bread, "Çörək", 0.7, 1)})}},
                   false);
    });
    const Record plain = sell();
    ASSERT_TRUE(store->refund_sale("abcdef0123456789", "Administrator", "Müştəri imtina etdi"));
    ASSERT_TRUE(store->refund_sale(plain["id"], "Administrator"));
    EXPECT_FALSE(store->refund_sale(plain["id"], "Administrator", "yenə"));
    EXPECT_FALSE(store->refund_sale("yoxdur", "Administrator"));

    const std::string plain_id = plain["id"];
    std::string upper = plain_id;
    // The cast to unsigned char is needed because std::toupper is undefined for negative char
    // values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Exactly two rows are expected, so the two failed refunds left none. The amount has two
    // decimals, and the reason part is dropped when no reason was given.
    EXPECT_EQ(audit_rows("Satış qaytarıldı"),
              Record::array({{{"details",
                               "Çek ABCDEF012345 — 12.50 ₼, səbəb: Müştəri imtina etdi"}},
                             {{"details", "Çek " + upper + " — 4.40 ₼"}}}));
}

// ---- deleting a sale ----

TEST_F(Refund, DeleteSaleRemovesTheSaleAndGivesStockBackOnlyForAStandingSale) {
    // A sale takes 2 of 10 breads. Deleting a standing sale gives them back or leaves 8, as
    // `restore` says. After a refund they are already back, so the result is 10 either way;
    // restoring again would give 12.
    struct Case {
        bool refunded;
        bool restore;
        double bread_after;
    };
    const std::vector<Case> cases = {
        {false, true, 10}, {false, false, 8}, {true, true, 10}, {true, false, 10}};
    for (const Case& c : cases) {
        // The case without restoring ends at 8, so each round starts again from 10.
        sql("UPDATE products SET stock = 10 WHERE id = ?", {bread});
        const Record sale = sell();
        if (c.refunded) {
            ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
        }

        // std::nullopt means success; a failure comes back as the text to show, as for the unknown
        // id below.
        EXPECT_EQ(store->delete_sale(sale["id"], c.restore), std::nullopt);
        EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
        EXPECT_EQ(count("sale_items WHERE sale_id = ?", {sale["id"]}), 0);
        EXPECT_EQ(stock_of(*store, bread), c.bread_after) << c.refunded << c.restore;
        EXPECT_EQ(listed_stock(bread), c.bread_after);
    }
    EXPECT_EQ(store->delete_sale("yoxdur"), "Satış tapılmadı");
}

TEST_F(Refund, AdminDeleteRefusesAStandingSaleThatMovedDebtBonusOrAGiftCard) {
    const std::string refusal =
        "Bu çekdə nisyə, bonus və ya hədiyyə kartı var — əvvəl «Qaytar» edin (borc və bonus "
        "düzgün geri alınsın), sonra silin.";
    insert_customer(*store, "c1", "Aysel", {{"bonus", 10}});
    insert_gift_card(*store, "M1", 50, 10);
    // One sale for each kind of movement: debt, bonus used, bonus earned, gift card. Each is tried
    // alone, so dropping any one of the checks makes a round fail. In the gift card sale 1.00 +
    // 3.40 makes up the 4.40.
    const std::vector<Record> extras = {
        {{"customer_id", "c1"}, {"credit_part", 4.4}, {"cash_part", 0}, {"card_part", 0}},
        {{"customer_id", "c1"}, {"bonus_used", 1}},
        {{"customer_id", "c1"}, {"bonus_earned", 0.1}},
        {{"gift_code", "M1"}, {"gift_part", 1}, {"cash_part", 3.4}, {"card_part", 0}},
    };
    for (const Record& extra : extras) {
        const Record sale = sell(extra, nullptr, extra.contains("credit_part") ? "Nisyə" : "Nəğd");
        EXPECT_EQ(store->admin_delete_sale(sale["id"]), refusal) << extra.dump();
        // A refusal must leave the sale in place, since the same sale is refunded and deleted
        // next.
        EXPECT_FALSE(store->get_sale(sale["id"]).is_null());

        // Once refunded, the debt and bonus are settled and the sale may go.
        ASSERT_TRUE(store->refund_sale(sale["id"], "Administrator"));
        const double bread_before = stock_of(*store, bread);
        EXPECT_EQ(store->admin_delete_sale(sale["id"]), std::nullopt);
        EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
        EXPECT_EQ(stock_of(*store, bread), bread_before);  // its stock went back at the refund
    }
    EXPECT_EQ(store->admin_delete_sale("yoxdur"), "Çek tapılmadı");
}

// The administrator's deletion takes no restore flag: for a standing sale without debt, bonus or
// gift card it returns the goods itself, 8 to 10 breads and 95 to 100 waters.
TEST_F(Refund, AdminDeleteOfAPlainSaleGivesItsGoodsBack) {
    const Record sale = sell();
    EXPECT_EQ(store->admin_delete_sale(sale["id"]), std::nullopt);
    EXPECT_TRUE(store->get_sale(sale["id"]).is_null());
    EXPECT_EQ(stock_of(*store, bread), 10);
    EXPECT_EQ(stock_of(*store, water), 100);
}

}  // namespace
