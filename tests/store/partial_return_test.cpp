// Partial returns: the whole sale refunded and the goods kept recorded as a new sale,
// with the old payment parts carried over, all or nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Most tests sell a fixed receipt with `sell`, take goods back with `partial_return` and then look
// at both sales, the stock and the payment parts. A return that goes through answers with an array
// of the new sale and the money given back; a refusal is plain text. Tests therefore assert
// `is_array()` before indexing.
class PartialReturn : public varokan::testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fixed clock, so that dates such as a gift card's expiry compare the same way on each
        // run.
        set_fake_now(local_time(2025, 3, 1, 12, 30, 15));
        open("market");
        shirt = store->add_product(product("Köynək", 10));
        socks = store->add_product(product("Corab", 4));
        sql("UPDATE products SET stock = 20");
        // The stock was set by SQL, past the products the store holds in memory; reloading brings
        // the two together. Tests below check both the row and `product_by_id`.
        store->reload_products();
        insert_shift(*store, "s1");
    }

    // 3 shirts with a line discount of 1.50 and 2 pairs of socks: 36.50.
    Record sell(const std::string& method = "Nəğd", const Record& extra = Record::object()) {
        // The figures agree with the lines below: 3 × 10 + 2 × 4 = 38.00, less 1.50 gives 36.50. A
        // test that changes a line has to change these too.
        Record all = {{"seller", "Əli"},
                      {"terminal", "Kassa 2"},
                      {"subtotal", 38.0},
                      {"line_discount", 1.5},
                      {"discount", 1.5}};
        // Keys in `extra` replace the defaults, which is how a test sets its own payment parts,
        // customer or bonus.
        all.update(extra);
        return store->add_sale(Record::array({{{"product_id", shirt},
                                               {"name", "Köynək"},
                                               {"price", 10.0},
                                               {"quantity", 3},
                                               {"discount", 1.5},
                                               {"net", 28.5}},
                                              {{"product_id", socks},
                                               {"name", "Corab"},
                                               {"price", 4.0},
                                               {"quantity", 2},
                                               {"net", 8.0}}}),
                               36.5, method, "Kassir Bir", "kassir1", "s1", all);
    }
    // One shirt back, at the till of Kassir İki.
    Record return_one_shirt(const Record& sale, const Record& new_sale_id = nullptr,
                            const Record& at = nullptr) {
        // Quantities are keyed by the position of the line in the receipt, as text: "0" is the
        // shirts. One of three shirts is worth 28.50 / 3 = 9.50, leaving 27.00. The new sale's id
        // and the time stay null unless a test needs to fix them.
        return store->partial_return(sale["id"], {{"0", 1}}, "Administrator", "", "Kassir İki",
                                     "kassir2", "s1", new_sale_id, at);
    }
    // Ordered by id, so the comparison also holds the order in which the entries were written.
    Record audit_rows() {
        return store->conn().query(
            "SELECT action, details FROM audit_log WHERE action IN "
            "('Qismən qaytarma', 'Satış qaytarıldı') ORDER BY id");
    }
    // Receipt numbers appear in upper case in reasons and the audit log. Ids need ASCII letters
    // alone, and bytes outside a to z are left as they are.
    static std::string upper(std::string text) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return text;
    }

    std::string shirt, socks;
};

TEST_F(PartialReturn, KeepsTheRestAsANewSaleInThePayingShift) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 0}});
    const Record old = sell("Nəğd", {{"customer_id", "c1"}, {"customer_name", "Aysel"}});
    // With s1 still open there are two open shifts, so the shift passed in decides where the
    // return is booked.
    insert_shift(*store, "s2");
    // A quantity of 0 for the socks means that nothing of that line goes back.
    const Record result = store->partial_return(old["id"], {{"0", 1}, {"1", 0}}, "Administrator",
                                                "Ölçü uyğun deyil", "Kassir İki", "kassir2", "s2");
    ASSERT_TRUE(result.is_array()) << result.dump();
    const Record& fresh = result[0];
    EXPECT_EQ(result[1], 9.5);

    // The sale handed back equals the one read from the store, not just a sketch of it.
    EXPECT_EQ(fresh, store->get_sale(fresh["id"]));
    EXPECT_EQ(fresh["status"], "completed");
    // 36.50 less the 9.50 given back. The subtotal is 2 × 10 + 2 × 4 = 28, and the line discount
    // shrinks with the quantity: 1.50 × 2 / 3 = 1.00.
    EXPECT_EQ(fresh["total"], 27.0);
    EXPECT_EQ(fresh["subtotal"], 28.0);
    EXPECT_EQ(fresh["line_discount"], 1.0);
    EXPECT_EQ(fresh["discount"], 1.0);
    EXPECT_EQ(fresh["payment_method"], "Nəğd");
    EXPECT_EQ(fresh["cash_part"], 27.0);
    // Cashier and shift come from the return, while customer, seller and terminal are carried over
    // from the old sale.
    EXPECT_EQ(fresh["cashier"], "Kassir İki");
    EXPECT_EQ(fresh["cashier_username"], "kassir2");
    EXPECT_EQ(fresh["shift_id"], "s2");
    EXPECT_EQ(fresh["customer_id"], "c1");
    EXPECT_EQ(fresh["customer_name"], "Aysel");
    EXPECT_EQ(fresh["seller"], "Əli");
    EXPECT_EQ(fresh["terminal"], "Kassa 2");
    ASSERT_EQ(fresh["items"].size(), 2u);
    EXPECT_EQ(fresh["items"][0]["quantity"], 2.0);
    EXPECT_EQ(fresh["items"][0]["discount"], 1.0);
    EXPECT_EQ(fresh["items"][0]["net"], 19.0);
    EXPECT_EQ(fresh["items"][0]["cost"], 5.0);  // the cost of the day of the sale
    EXPECT_EQ(fresh["items"][1]["quantity"], 2);
    EXPECT_EQ(fresh["items"][1]["net"], 8.0);

    const Record refunded = store->get_sale(old["id"]);
    const std::string new_id = upper(fresh["id"]);
    EXPECT_EQ(refunded["status"], "refunded");
    EXPECT_EQ(refunded["refund_shift_id"], "s2");
    EXPECT_EQ(refunded["refunded_by"], "Administrator");
    EXPECT_EQ(refunded["refund_reason"],
              "Qismən qaytarma (Administrator): Ölçü uyğun deyil → yeni çek " + new_id);

    // Only the returned shirt is back in stock.
    EXPECT_EQ(stock_of(*store, shirt), 18);
    EXPECT_EQ(stock_of(*store, socks), 18);
    // The product held in memory has to follow the row.
    EXPECT_EQ(number_of((*store->product_by_id(shirt))["stock"]), 18);

    // The refund is logged before the new sale and for the whole 36.50, so its entry lacks the new
    // receipt's number. The stored refund reason does have it, and the second entry names both
    // receipts and the 9.50 that went back.
    const std::string old_id = upper(old["id"]);
    EXPECT_EQ(
        audit_rows(),
        Record::array(
            {{{"action", "Satış qaytarıldı"},
              {"details", "Çek " + old_id +
                              " — 36.50 ₼, səbəb: Qismən qaytarma (Administrator): Ölçü "
                              "uyğun deyil"}},
             {{"action", "Qismən qaytarma"},
              {"details", "Çek " + old_id + " → " + new_id + ", qaytarılan 9.50 ₼"}}}));
}

TEST_F(PartialReturn, WithoutCashierOrShiftTheOldCashierAndTheOnlyOpenShiftServe) {
    const Record old = sell();
    // Closing s1 leaves s3 as the one open shift. The return below names no shift, and both the
    // refund and the new sale land in s3.
    sql("UPDATE shifts SET status = 'closed'");
    insert_shift(*store, "s3");
    const Record result = store->partial_return(old["id"], {{"1", 2}}, "Administrator");
    ASSERT_TRUE(result.is_array()) << result.dump();
    EXPECT_EQ(result[0]["cashier"], "Kassir Bir");
    EXPECT_EQ(result[0]["cashier_username"], "kassir1");
    EXPECT_EQ(result[0]["shift_id"], "s3");
    EXPECT_EQ(store->get_sale(old["id"])["refund_shift_id"], "s3");
    // Without a reason the colon and the text after it are left out.
    EXPECT_EQ(store->get_sale(old["id"])["refund_reason"],
              "Qismən qaytarma (Administrator) → yeni çek " + upper(result[0]["id"]));
}

TEST_F(PartialReturn, ThePaymentPartsCarryOverReducedToTheNewTotal) {
    // The cases with a debt part name this customer.
    insert_customer(*store, "c1", "Aysel", {{"bonus", 0}});
    struct Case {
        std::string method;
        Record parts;
        std::array<double, 4> kept;  // cash, card, credit, prepaid of the new sale
    };
    // The 9.50 given back comes off the debt first, then cash, then card or prepaid. Cash 6.50 and
    // card 30: cash is used up and the other 3.00 leaves 27 on the card. Cash 31.50 and debt 5:
    // the debt goes and 4.50 comes off the cash.
    const std::vector<Case> cases = {
        {"Qarışıq", {{"cash_part", 6.5}, {"card_part", 30}}, {0, 27, 0, 0}},
        {"Qarışıq", {{"cash_part", 20}, {"card_part", 16.5}}, {10.5, 16.5, 0, 0}},
        {"Kartdan karta", {{"cash_part", 0}, {"card_part", 36.5}}, {0, 27, 0, 0}},
        {"Kart", Record::object(), {0, 27, 0, 0}},
        {"Nisyə", {{"customer_id", "c1"}}, {0, 0, 27, 0}},
        {"Qarışıq",
         {{"customer_id", "c1"}, {"cash_part", 10}, {"card_part", 0}, {"credit_part", 26.5}},
         {10, 0, 17, 0}},
        {"Qarışıq",
         {{"customer_id", "c1"}, {"cash_part", 31.5}, {"card_part", 0}, {"credit_part", 5}},
         {27, 0, 0, 0}},
        {"Nəğd", {{"cash_part", 6.5}, {"card_part", 0}, {"prepaid_part", 30}}, {0, 0, 0, 27}},
    };
    // The stock is not reset between cases. Each one keeps 2 shirts and 2 pairs of socks, so the
    // eight together take 16 of the 20 of each product.
    for (const Case& c : cases) {
        const Record old = sell(c.method, c.parts);
        const Record result = return_one_shirt(old);
        ASSERT_TRUE(result.is_array()) << result.dump();
        const Record& fresh = result[0];
        const Record kept = {fresh["cash_part"], fresh["card_part"], fresh["credit_part"],
                             fresh["prepaid_part"]};
        EXPECT_EQ(kept, Record(c.kept)) << c.method << " " << c.parts.dump();
        // The payment word is carried over even when a mixed payment has shrunk to a single part.
        EXPECT_EQ(fresh["payment_method"], c.method);
        EXPECT_EQ(result[1], 9.5);
    }
}

// Rows stored before new sales had to name a known payment word (an import, an older
// till) keep their parts; the kept goods' sale is labelled cash and is not refused.
TEST_F(PartialReturn, AnOldSaleWithAWordNoLongerTakenCanStillBeReturned) {
    const Record old = sell("Nəğd", {{"cash_part", 36.5}, {"card_part", 0}});
    // Only the stored row gets the odd word; the sale itself was made with a known one.
    sql("UPDATE sales SET payment_method = 'Köçürmə' WHERE id = '" + text_of(old["id"]) + "'");
    const Record result = return_one_shirt(old);
    ASSERT_TRUE(result.is_array()) << result.dump();
    EXPECT_EQ(result[0]["payment_method"], "Nəğd");
    EXPECT_EQ(result[0]["cash_part"], 27.0);
    EXPECT_EQ(result[1], 9.5);
}

TEST_F(PartialReturn, OddCentsStillAddUpToTheNewTotal) {
    const Record old = store->add_sale(Record::array({{{"product_id", shirt},
                                                       {"name", "Köynək"},
                                                       {"price", 1.0},
                                                       {"quantity", 3},
                                                       {"net", 2.67}},
                                                      {{"product_id", socks},
                                                       {"name", "Corab"},
                                                       {"price", 1.0},
                                                       {"quantity", 7},
                                                       {"net", 6.22}}}),
                                       8.89, "Qarışıq", "Kassir Bir", "kassir1", "s1",
                                       {{"cash_part", 4.45}, {"card_part", 4.44}});
    // Each kept line is rounded by itself: 2.67 × 2 / 3 = 1.78 and 6.22 × 4 / 7 = 3.554…, which is
    // 3.55. The money back is the old total less the new one, 8.89 - 5.33 = 3.56.
    const Record result = store->partial_return(old["id"], {{"0", 1}, {"1", 3}}, "Administrator");
    ASSERT_TRUE(result.is_array()) << result.dump();
    const Record& fresh = result[0];
    EXPECT_EQ(fresh["total"], 5.33);  // 1.78 + 3.55
    // 4.45 - 3.56 = 0.89. The card part is untouched, and 0.89 + 4.44 gives exactly the new total.
    EXPECT_EQ(fresh["cash_part"], 0.89);
    EXPECT_EQ(fresh["card_part"], 4.44);
    EXPECT_EQ(result[1], 3.56);
}

TEST_F(PartialReturn, AKeptGiftCardPartIsTakenFromTheCardAgain) {
    struct Case {
        Record return_qty;
        double gift_kept, cash_kept, balance_after;
        std::string status_after;
    };
    const std::vector<Case> cases = {
        {{{"0", 1}}, 20, 7, 0, "used"},                // 9.50 back, all of it in cash
        {{{"0", 2}, {"1", 2}}, 9.5, 0, 10.5, "sold"},  // 27.00 back: 16.50 cash, 10.50 card
    };
    for (const Case& c : cases) {
        // Each case starts from a new M1 with 20.00 on it, which the sale spends in full.
        sql("DELETE FROM gift_cards");
        insert_gift_card(*store, "M1", 50, 20);
        const Record old =
            sell("Nəğd",
                 {{"gift_code", "M1"}, {"gift_part", 20}, {"cash_part", 16.5}, {"card_part", 0}});
        const Record result = store->partial_return(old["id"], c.return_qty, "Administrator");
        ASSERT_TRUE(result.is_array()) << result.dump();
        EXPECT_EQ(result[0]["gift_part"], c.gift_kept);
        EXPECT_EQ(result[0]["cash_part"], c.cash_kept);
        // The refund puts 20 back and the new sale takes its own part again. 20 - 20 leaves 0 and
        // the card is used up; 20 - 9.50 leaves 10.50 and the card can be spent again.
        EXPECT_EQ(gift_card_state(*store, "M1"),
                  Record({{"balance", c.balance_after}, {"status", c.status_after}}));
        // Both moves are recorded, the redeeming under the new sale and the giving back under the
        // old one, so the card's history explains its balance.
        EXPECT_EQ(count("gift_card_moves WHERE kind = 'redeem' AND sale_id = ? AND amount = ?",
                        {result[0]["id"], c.gift_kept}),
                  1);
        EXPECT_EQ(count("gift_card_moves WHERE kind = 'back' AND sale_id = ?", {old["id"]}), 1);
    }
}

TEST_F(PartialReturn, KeepsTheSellerAndCustomerBonusOfTheKeptGoods) {
    struct Case {
        double balance_before_return;
        double balance_after;
    };
    // Earned 3.65 on 36.50; 27.00 kept earns 2.70 of it.
    const std::vector<Case> cases = {
        {13.65, 12.70},
        {1.0, 0.05},  // the customer had spent most of it: only what is left is taken off
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new customer for each case, so the bonus of one does not reach the next.
        const std::string cid = "c" + std::to_string(++n);
        insert_customer(*store, cid, "Aysel", {{"bonus", 10}});
        const Record old =
            sell("Nəğd", {{"customer_id", cid}, {"bonus_earned", 3.65}, {"cashier_bonus", 3.65}});
        // Sets the balance after the sale has booked its own bonus, so the starting 10 plays no
        // part.
        sql("UPDATE customers SET bonus = ? WHERE id = ?", {c.balance_before_return, cid});
        const Record result = return_one_shirt(old);
        ASSERT_TRUE(result.is_array()) << result.dump();
        // The seller's bonus shrinks with the total: 3.65 × 27 / 36.50 = 2.70.
        EXPECT_EQ(result[0]["cashier_bonus"], 2.7);
        // The balance falls by the difference, 3.65 - 2.70 = 0.95: 13.65 becomes 12.70 and 1.00
        // becomes 0.05. Taking off the whole 3.65 with a floor at zero and then adding 2.70 would
        // leave 2.70 in the second case.
        EXPECT_NEAR(bonus_of(*store, cid), c.balance_after, 1e-9);
    }
}

TEST_F(PartialReturn, RefusalsChangeNothing) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 10}});
    const Record old = sell();
    const Record bonus_paid = sell("Nəğd", {{"customer_id", "c1"}, {"bonus_used", 1}});
    const Record refunded = sell();
    ASSERT_TRUE(store->refund_sale(refunded["id"], "Administrator"));
    // Taken after all three sales and the refund, as the figure the refusals must leave alone.
    const double shirts = stock_of(*store, shirt);

    struct Case {
        Record sale_id;
        Record return_qty;
        std::string refusal;
    };
    // Zero, negative and null quantities are passed over before the line number is looked at, so
    // "7" with 0 is no wrong line, while "2" with 1 is. When nothing remains to be returned, that
    // is the refusal.
    const std::vector<Case> cases = {
        {"yoxdur", {{"0", 1}}, "Bu çek artıq qaytarılıb və ya tapılmadı"},
        {refunded["id"], {{"0", 1}}, "Bu çek artıq qaytarılıb və ya tapılmadı"},
        {old["id"], {{"2", 1}}, "Səhv sətir"},
        {old["id"], {{"-1", 1}}, "Səhv sətir"},
        {old["id"], {{"x", 1}}, "Səhv sətir"},
        {old["id"], {{"0", 3.001}}, "Köynək: çekdə cəmi 3"},
        {old["id"], {{"0", 0}, {"7", 0}, {"1", -1}, {"2", nullptr}}, "Qaytarılacaq mal seçilməyib"},
        {old["id"], Record::object(), "Qaytarılacaq mal seçilməyib"},
        {bonus_paid["id"],
         {{"0", 1}},
         "Bonusla ödənilmiş çekdən qismən qaytarma olmur — çeki tam qaytarın"},
    };
    // The cases share one sale, so a return that wrongly went through would also upset the cases
    // after it.
    for (const Case& c : cases)
        EXPECT_EQ(store->partial_return(c.sale_id, c.return_qty, "Administrator"), c.refusal)
            << c.return_qty.dump();
    EXPECT_EQ(store->get_sale(old["id"])["status"], "completed");
    EXPECT_EQ(store->get_sale(bonus_paid["id"])["status"], "completed");
    EXPECT_EQ(stock_of(*store, shirt), shirts);
    // The three sales made above and no new one.
    EXPECT_EQ(count("sales"), 3);
}

TEST_F(PartialReturn, ReturningEverythingIsAPlainRefund) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 10}});
    // Part of this sale was paid with bonus, which rules out a partial return but not a full one.
    const Record old = sell("Nəğd", {{"customer_id", "c1"}, {"bonus_used", 1}});
    // A quantity a hair above the line's still counts as the whole line.
    const Record result = store->partial_return(old["id"], {{"0", 3.0000000005}, {"1", 2}},
                                                "Administrator", "", "", nullptr, "s1");
    // Nothing is kept, so there is no new sale: null stands in its place, next to the full amount.
    EXPECT_EQ(result, Record::array({nullptr, 36.5}));
    const Record refunded = store->get_sale(old["id"]);
    EXPECT_EQ(refunded["status"], "refunded");
    EXPECT_EQ(refunded["refund_reason"], "Çekdən tam qaytarma");
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(stock_of(*store, shirt), 20);
    EXPECT_EQ(count("audit_log WHERE action = 'Qismən qaytarma'"), 0);

    const Record second = sell();
    store->partial_return(second["id"], {{"0", 3}, {"1", 2}}, "Administrator", "Zay mal");
    // A reason given by the caller is stored as it is, without the partial return's prefix or a
    // new receipt number.
    EXPECT_EQ(store->get_sale(second["id"])["refund_reason"], "Zay mal");
}

TEST_F(PartialReturn, AFailingNewSaleLeavesTheOldSaleStanding) {
    insert_gift_card(*store, "M1", 50, 20);
    const Record old = sell(
        "Nəğd", {{"gift_code", "M1"}, {"gift_part", 20}, {"cash_part", 16.5}, {"card_part", 0}});
    // Makes the insert of the new sale fail. The trigger looks for one id, which the test passes
    // in as the new sale's.
    sql("CREATE TRIGGER no_new_sale BEFORE INSERT ON sales WHEN NEW.id = 'badbadbadbad' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");

    // A database error is thrown on to the caller and not turned into a refusal text.
    EXPECT_THROW(return_one_shirt(old, "badbadbadbad"), DbError);

    const Record after = store->get_sale(old["id"]);
    EXPECT_EQ(after["status"], "completed");
    EXPECT_TRUE(after["refunded_at"].is_null());
    EXPECT_EQ(stock_of(*store, shirt), 17);
    EXPECT_EQ(stock_of(*store, socks), 18);
    // The stock in memory must be undone along with the rows.
    EXPECT_EQ(number_of((*store->product_by_id(shirt))["stock"]), 17);
    // As the first sale left it: its 20.00 spent and nothing put back.
    EXPECT_EQ(gift_card_state(*store, "M1"), Record({{"balance", 0.0}, {"status", "used"}}));
    EXPECT_EQ(count("gift_card_moves WHERE kind = 'back'"), 0);
    EXPECT_EQ(audit_rows(), Record::array());
    EXPECT_EQ(count("sales"), 1);
}

TEST_F(PartialReturn, ANewSaleTheStoreRefusesIsReturnedAsTheRefusal) {
    insert_gift_card(*store, "M1", 50, 20);
    const Record old = sell(
        "Nəğd", {{"gift_code", "M1"}, {"gift_part", 20}, {"cash_part", 16.5}, {"card_part", 0}});
    // Expired before the fixed clock's 1 March. The kept goods still need their 20.00 from this
    // card, so the new sale is refused when it redeems it.
    sql("UPDATE gift_cards SET expires = '2025-02-01'");

    const Record result = return_one_shirt(old);
    ASSERT_TRUE(result.is_string()) << result.dump();
    // Compares the beginning of the text, as the refusal may go on after these words.
    EXPECT_EQ(result.get<std::string>().rfind("Kartın müddəti bitib", 0), 0u) << result;
    // The refund made on the way is undone too, although nothing was thrown.
    EXPECT_EQ(store->get_sale(old["id"])["status"], "completed");
    EXPECT_EQ(stock_of(*store, shirt), 17);
    EXPECT_EQ(gift_card_state(*store, "M1")["balance"], 0.0);
    EXPECT_EQ(count("sales"), 1);
}

TEST_F(PartialReturn, AReplayedReturnIsAnsweredNotDoneTwice) {
    const Record old = sell();
    // The caller fixes the id and the time. The id lets a repeat be recognised, and the time
    // replaces the clock's 12:30:15 on both the new sale and the refund.
    const Record first = return_one_shirt(old, "0123456789ab", "2025-03-01T11:00:00.250000");
    ASSERT_TRUE(first.is_array()) << first.dump();
    EXPECT_EQ(first[0]["id"], "0123456789ab");
    EXPECT_EQ(first[0]["created_at"], "2025-03-01T11:00:00.250000");
    EXPECT_EQ(store->get_sale(old["id"])["refunded_at"], "2025-03-01T11:00:00.250000");

    // By now the old sale is refunded, which would normally be refused; the known new id brings
    // the first answer back instead.
    const Record again = return_one_shirt(old, "0123456789ab", "2025-03-01T11:00:00.250000");
    EXPECT_EQ(again, first);
    // One old and one new sale, with stock and audit entries booked once.
    EXPECT_EQ(count("sales"), 2);
    EXPECT_EQ(stock_of(*store, shirt), 18);
    EXPECT_EQ(count("audit_log WHERE action = 'Qismən qaytarma'"), 1);
    EXPECT_EQ(count("audit_log WHERE action = 'Satış qaytarıldı'"), 1);
}

TEST_F(PartialReturn, AKeptLineOfNegativeQuantityStaysBooked) {
    // The receipt totals 10 - 4 = 6, the socks being goods taken in.
    const Record old = store->add_sale(
        Record::array(
            {{{"product_id", shirt}, {"name", "Köynək"}, {"price", 10.0}, {"quantity", 1}},
             {{"product_id", socks}, {"name", "Corab"}, {"price", 4.0}, {"quantity", -1}}}),
        6, "Nəğd", "Kassir Bir", "kassir1", "s1");
    const Record result = store->partial_return(old["id"], {{"0", 1}}, "Administrator");
    ASSERT_TRUE(result.is_array()) << result.dump();
    ASSERT_EQ(result[0]["items"].size(), 1u);
    EXPECT_EQ(result[0]["items"][0]["quantity"], -1);
    // Keeping just the line of -1 gives a total of -4.00, so the money back is 6 - (-4) = 10, the
    // full price of the shirt.
    EXPECT_EQ(result[0]["total"], -4.0);
    EXPECT_EQ(result[0]["cash_part"], -4.0);
    EXPECT_EQ(result[1], 10.0);
    EXPECT_EQ(stock_of(*store, shirt), 20);
    EXPECT_EQ(stock_of(*store, socks), 21);  // the socks taken back without a receipt stay in stock
}

TEST_F(PartialReturn, KeptDebtIsNotRefusedByALimitLoweredSince) {
    insert_customer(*store, "c1", "Aysel", {{"bonus", 0}});
    const Record old = sell("Nisyə", {{"customer_id", "c1"}});
    // Lowered after the sale. The 27.00 still owed is part of the 36.50 already granted, so the
    // new sale must not be measured against the new limit.
    sql("UPDATE customers SET credit_limit = 0 WHERE id = 'c1'");
    const Record result = return_one_shirt(old);
    ASSERT_TRUE(result.is_array()) << result.dump();
    EXPECT_EQ(result[0]["credit_part"], 27.0);
    // The refunded sale's debt is gone and the new sale's counts alone; adding both would give
    // 63.50.
    EXPECT_EQ(store->customer_debt("c1"), 27.0);
}

// The debt the customer keeps was granted with the first sale, whoever takes the goods back.
TEST_F(PartialReturn, KeptDebtStandsWhenACashierTakesTheGoodsBack) {
    // `add_user` answers null when the user was added.
    ASSERT_TRUE(store->add_user("kassir2", "pass11", "Kassir", "Kassir İki").is_null());
    store->set_meta("cashier_return", "1");
    insert_customer(*store, "c1", "Aysel", {{"bonus", 0}});
    const Record old = sell("Nisyə", {{"customer_id", "c1"}});
    sql("UPDATE customers SET credit_limit = 0 WHERE id = 'c1'");
    // From here on the store acts for the cashier, so the return below runs under that user and
    // not under the one who made the sale.
    store->set_actor("kassir2", "Kassir İki");
    const Record result = return_one_shirt(old);
    ASSERT_TRUE(result.is_array()) << result.dump();
    EXPECT_EQ(result[0]["credit_part"], 27.0);
    EXPECT_EQ(store->customer_debt("c1"), 27.0);
}

}  // namespace
