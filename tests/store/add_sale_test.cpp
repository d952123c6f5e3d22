/*
 * Checks how the store records a sale: what it writes, what it refuses and what it undoes. Tests
 * build lines and an extra record of customer, bonus, credit and gift card fields, pass them to
 * add_sale, mostly through the fixture's helper, and then read the database back. Stock, customer
 * debt, bonus and gift card balances have to move together with the sale or not at all. A sale id
 * makes a repeated call return the stored sale, and the offline flag relaxes some checks for sales
 * a till has already made. Expected times and expiry results depend on a clock that stands at
 * 2025-03-01T12:30:15.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/errors.h"
#include "store/gift_card_use.h"
#include "store/text_fold.h"
#include "tests/store/store_fixture.h"
#include "tests/store/store_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Adds sale helpers to a store that already holds two products, bread with a stock of 10 and water
// with 100. Tests rely on those starting numbers.
class AddSale : public varokan::testing::BreadAndWaterTest {
  protected:
    // Leaving out the limit stores a null credit limit, which means unlimited credit and not a
    // limit of zero.
    void customer(const std::string& id, const std::string& name, double bonus,
                  Record limit = nullptr) {
        insert_customer(*store, id, name, {{"bonus", bonus}, {"credit_limit", limit}});
    }
    void gift_card(const std::string& code, double balance, const std::string& status = "sold",
                   const std::string& expires = "") {
        insert_gift_card(*store, code, 100, balance, {{"status", status}, {"expires", expires}});
    }

    Record line(const std::string& pid, const std::string& name, double price, double qty) {
        Record item = {{"name", name}, {"price", price}, {"quantity", qty}};
        // Without an id the key is left out altogether, which makes the store look the product up
        // by name.
        if (!pid.empty()) item["product_id"] = pid;
        return item;
    }
    // The lines come to 0.7 × 2 + 0.6 × 5 = 4.4, the default total of sell.
    Record two_lines() {
        return Record::array({line(bread, "Çörək", 0.7, 2), line(water, "Su", 0.6, 5)});
    }
    Record sell(const Record& extra, const std::string& method = "Nəğd", double total = 4.4,
                bool offline = false, const Record& shift_id = nullptr) {
        // The two nulls are the sale id and the time, so each call without them is a new sale and
        // cannot be taken for a replay.
        return store->add_sale(two_lines(), total, method, "Kassir Bir", "kassir1", shift_id, extra,
                               nullptr, nullptr, offline);
    }

    // Asserts that no trace of a sale is left: no sale, line, stock, card or bonus change.
    void expect_nothing_written() {
        // These counts hold because the callers have recorded no sale beforehand. Tests that
        // involve a bonus or a card compare those balances themselves.
        EXPECT_EQ(count("sales"), 0);
        EXPECT_EQ(count("sale_items"), 0);
        EXPECT_EQ(count("gift_card_moves"), 0);
        EXPECT_EQ(stock_of(*store, bread), 10);
        EXPECT_EQ(stock_of(*store, water), 100);
    }
};

// Adds nothing to the fixture; it gives the gift card tests a suite name of their own, so they can
// be run separately.
class AddSaleGiftCard : public AddSale {};

TEST_F(AddSale, RecordsTheSaleItsLinesAndStockAndReturnsItAsStored) {
    Record extra = {{"subtotal", 4.4},
                    {"seller", "  Əli  "},
                    {"terminal", "Kassa 1"},
                    {"cashier_bonus", 0.12},
                    {"credit_force", false}};
    // The total has three decimals on purpose: 4.405 must be stored as 4.41. No payment parts are
    // given, so the cash method alone puts the whole amount into cash_part.
    const Record sale =
        store->add_sale(two_lines(), 4.405, "Nəğd", "Kassir Bir", "kassir1", nullptr, extra);

    // The returned record must equal a fresh read, so callers can use it without loading the sale
    // again.
    EXPECT_EQ(sale, store->get_sale(sale["id"]));
    const std::string id = sale["id"];
    EXPECT_EQ(id.size(), 12u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // No time was passed, so this is the store's own clock, to the second.
    EXPECT_EQ(sale["created_at"], "2025-03-01T12:30:15");
    EXPECT_EQ(sale["total"], 4.41);
    EXPECT_EQ(sale["cash_part"], 4.41);
    EXPECT_EQ(sale["card_part"], 0);
    EXPECT_EQ(sale["status"], "completed");
    EXPECT_EQ(sale["cashier"], "Kassir Bir");
    EXPECT_EQ(sale["cashier_username"], "kassir1");
    EXPECT_EQ(sale["seller"], "Əli");
    EXPECT_EQ(sale["terminal"], "Kassa 1");
    EXPECT_EQ(sale["cashier_bonus"], 0.12);
    ASSERT_EQ(sale["items"].size(), 2u);
    EXPECT_EQ(sale["items"][0]["name"], "Çörək");
    // The line sent in carries no cost, so the store has to fill it in.
    EXPECT_EQ(sale["items"][0]["cost"], 0.35);
    // The net amount is price times quantity, 0.6 × 5.
    EXPECT_EQ(sale["items"][1]["net"], 3.0);

    EXPECT_EQ(stock_of(*store, bread), 8);
    EXPECT_EQ(stock_of(*store, water), 95);
    // The till's product list shows the new stock at once.
    EXPECT_EQ(number_of((*store->product_by_id(bread))["stock"]), 8);
    EXPECT_EQ(number_of((*store->product_by_id(water))["stock"]), 95);
}

TEST_F(AddSale, GivenIdAndTimeAreKeptAndAReplayIsAnsweredNotRecordedAgain) {
    const Record first =
        store->add_sale(two_lines(), 4.4, "Kart", "Kassir Bir", "kassir1", nullptr, nullptr,
                        "a1b2c3d4e5f6", "2025-02-28T18:00:00.250000", true);
    EXPECT_EQ(first["id"], "a1b2c3d4e5f6");
    EXPECT_EQ(first["created_at"], "2025-02-28T18:00:00.250000");
    EXPECT_EQ(first["card_part"], 4.4);

    // Lines, total, method and cashier all differ from the first call, and the id alone decides
    // that this is a replay. The nine loaves are therefore not taken from stock, which stays at 10
    // - 2 = 8.
    const Record again =
        store->add_sale(Record::array({line(bread, "Çörək", 0.7, 9)}), 99, "Nəğd", "Başqa", nullptr,
                        nullptr, nullptr, "a1b2c3d4e5f6", nullptr, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(count("sale_items"), 2);
    EXPECT_EQ(stock_of(*store, bread), 8);
}

TEST_F(AddSale, ASaleIdWithBlanksAroundItIsTheSameId) {
    const Record first = store->add_sale(two_lines(), 4.4, "Nəğd", "Kassir Bir", "kassir1", nullptr,
                                         nullptr, "  a1b2c3  ");
    EXPECT_EQ(first["id"], "a1b2c3");
    // Blanks and tabs are trimmed before the lookup; otherwise each spelling would be recorded as
    // another sale and take stock again.
    for (const char* again : {"a1b2c3", "\ta1b2c3 ", " a1b2c3"}) {
        EXPECT_EQ(
            store->add_sale(two_lines(), 4.4, "Nəğd", "Başqa", nullptr, nullptr, nullptr, again),
            first)
            << again;
    }
    EXPECT_EQ(count("sales"), 1);
    EXPECT_EQ(stock_of(*store, bread), 8);
}

TEST_F(AddSale, ABlankSaleIdGetsANewIdAsAMissingOneDoes) {
    // A set shows that the four generated ids differ. If blank ids were stored as they came, the
    // second blank sale would look like a replay of the first.
    std::set<std::string> ids;
    for (const Record& blank : {Record(nullptr), Record(""), Record("   "), Record("\t \n")}) {
        const Record sale = store->add_sale(two_lines(), 4.4, "Nəğd", "Kassir Bir", "kassir1",
                                            nullptr, nullptr, blank);
        const std::string id = text_of(sale["id"]);
        EXPECT_FALSE(trim(id).empty()) << blank.dump();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(count("sales"), 4);
}

TEST_F(AddSale, StockStopsAtZeroAndALineWithoutProductIsMatchedByName) {
    // A second product with the same name shows that a line without an id takes from both of them:
    // the other bread goes from 4 to 3.
    const std::string other_bread = store->add_product(product("Çörək", 0.9));
    set_stock(*store, bread, 1);
    set_stock(*store, other_bread, 4);
    // The last line names something that is not a product, and the sale is still recorded.
    store->add_sale(Record::array({line(bread, "Çörək", 0.7, 3), line(water, "Su", 0.6, -2),
                                   line("", "Çörək", 0.8, 1), line("", "Xidmət", 5, 1)}),
                    6.3, "Nəğd");
    EXPECT_EQ(stock_of(*store, bread), 0);  // 1 − 3 stops at 0, then the named line keeps it at 0
    EXPECT_EQ(stock_of(*store, other_bread), 3);
    EXPECT_EQ(stock_of(*store, water), 102);  // a negative line puts goods back
    EXPECT_EQ(number_of((*store->product_by_id(other_bread))["stock"]), 3);
}

// A store whose shop allows selling below zero.
class NegativeStockStore : public DataStore {
  public:
    using DataStore::DataStore;
    bool allow_negative_stock() override { return true; }
};

TEST_F(AddSale, StockMayGoBelowZeroWhenTheShopAllowsIt) {
    // The fixture's store lets go of the database file before a second store opens it.
    store->close();
    NegativeStockStore negative("market", db_file());
    // One line is matched by id and one by name, so both ways of lowering stock are covered: 10 -
    // 12 = -2 and 100 - 101 = -1.
    negative.add_sale(Record::array({line(bread, "Çörək", 0.7, 12), line("", "Su", 0.6, 101)}), 69,
                      "Nəğd");
    EXPECT_EQ(stock_of(negative, bread), -2);
    EXPECT_EQ(stock_of(negative, water), -1);
    negative.close();
}

TEST_F(AddSale, RefusesBeforeWritingAnything) {
    customer("c1", "Aysel Məmmədova", 5);
    customer("c2", "Rəşad Quliyev", 0, 34.39);
    // A payment of -30 is an opening debt of 30. With a limit of 34.39, a credit sale of 4.40
    // would make 34.40, one cent too much.
    sql("INSERT INTO customer_payments(id, customer_id, created_at, amount, method) "
        "VALUES ('op', 'c2', '2025-01-01T10:00:00', -30, 'İlkin borc')");
    gift_card("M1000000001", 10);
    gift_card("M1000000002", 100, "new");
    struct Case {
        Record extra;
        std::string method;
        bool offline;
        std::string message;
    };
    // Most amounts lie just past a boundary, such as a bonus of 5.01 against a balance of 5 or a
    // gift part of 10.01 against 10. In the offline case that reports 6.40, no cash part is given,
    // so cash covers the full 4.40 and the gift part of 2 comes on top.
    const std::vector<Case> cases = {
        {{{"customer_id", "nobody"}}, "Nəğd", false, "Müştəri tapılmadı"},
        {{{"bonus_used", 1}}, "Nəğd", false, "Bonusla ödəniş üçün müştəri seçilməlidir"},
        {{{"customer_id", "c1"}, {"bonus_used", 5.01}},
         "Nəğd",
         false,
         "Müştərinin bonus balansı kifayət deyil (5.00)"},
        {{{"customer_id", "c1"}, {"credit_part", -0.01}},
         "Qarışıq",
         false,
         "Nisyə məbləği səhvdir"},
        {{{"customer_id", "c1"}, {"credit_part", 4.41}}, "Qarışıq", false, "Nisyə məbləği səhvdir"},
        {Record::object(), "Nisyə", false, "Nisyə üçün müştəri seçilməlidir"},
        {{{"customer_id", "c2"}},
         "Nisyə",
         false,
         "Rəşad Quliyev: borc limiti 34.39 ₼ keçilir (indiki borc 30.00, nisyə 4.40)"},
        {{{"gift_part", 2}}, "Qarışıq", false, "Hədiyyə kartının kodu yoxdur"},
        {{{"gift_part", 2}, {"gift_code", "M1009999999"}},
         "Qarışıq",
         false,
         "Hədiyyə kartı tapılmadı"},
        {{{"gift_part", 2}, {"gift_code", "M1000000002"}},
         "Qarışıq",
         false,
         "Bu kart hələ satılmayıb"},
        {{{"gift_part", 10.01}, {"gift_code", "M1000000001"}},
         "Qarışıq",
         false,
         "Hədiyyə kartında kifayət qədər məbləğ yoxdur (qalıq 10.00 ₼)"},
        // Offline: a debt needs someone to owe it, and a gift part a card that exists.
        {Record::object(), "Nisyə", true, "Nisyə üçün müştəri seçilməlidir"},
        {{{"customer_id", "nobody"}}, "Nisyə", true, "Müştəri tapılmadı"},
        {{{"customer_id", "nobody"}, {"bonus_used", 1}},
         "Nəğd",
         true,
         "Bonusla ödəniş üçün müştəri seçilməlidir"},
        {{{"gift_part", 4.4}, {"gift_code", "M1009999999"}, {"cash_part", 0}, {"card_part", 0}},
         "Nəğd",
         true,
         "Hədiyyə kartı tapılmadı"},
        // Offline: the parts must account for the total.
        {{{"gift_part", 2}, {"gift_code", "M1000000001"}},
         "Nəğd",
         true,
         "Oflayn satışın ödəniş hissələrinin cəmi (6.40 ₼) çekin məbləğinə (4.40 "
         "₼) "
         "bərabər "
         "deyil"},
        {{{"cash_part", 1}, {"card_part", 1}},
         "Qarışıq",
         true,
         "Oflayn satışın ödəniş hissələrinin cəmi (2.00 ₼) çekin məbləğinə (4.40 "
         "₼) "
         "bərabər "
         "deyil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra.dump() + " " + c.method);
        // The message is compared word for word, including the amounts written into it, since it
        // is what the cashier reads.
        EXPECT_EQ(refusal([&] { sell(c.extra, c.method, 4.4, c.offline); }), c.message);
        // Checked after each case, so a partial write is reported under the case that caused it
        // and not a later one.
        expect_nothing_written();
        EXPECT_EQ(bonus_of(*store, "c1"), 5);
        EXPECT_EQ(gift_card_state(*store, "M1000000001")["balance"], 10);
    }
}

TEST_F(AddSale, CreditStaysWithinTheLimitUnlessForced) {
    customer("c1", "Aysel Məmmədova", 0, 10);
    const Record credit = {{"customer_id", "c1"}, {"customer_name", "Aysel Məmmədova"}};
    // Up to the limit and 0.004 beyond it passes.
    Record sale = store->add_sale(Record::array({line(bread, "Çörək", 10.004, 1)}), 10.004, "Nisyə",
                                  "Kassir Bir", nullptr, nullptr, credit);
    // The credit is rounded to cents before it is stored, so 10.004 leaves a debt of exactly 10.
    EXPECT_EQ(sale["credit_part"], 10);
    EXPECT_EQ(sale["cash_part"], 0);
    EXPECT_EQ(store->customer_debt("c1"), 10);

    // The debt already equals the limit, so one more cent is enough for a refusal.
    EXPECT_EQ(refusal([&] { sell(credit, "Nisyə", 0.01); }),
              "Aysel Məmmədova: borc limiti 10.00 ₼ keçilir (indiki borc 10.00, nisyə 0.01)");
    Record forced = credit;
    forced["credit_force"] = true;
    EXPECT_EQ(sell(forced, "Nisyə", 4.4)["credit_part"], 4.4);
    // The forced sale adds to the debt like any other: 10 + 4.4 = 14.4.
    EXPECT_EQ(store->customer_debt("c1"), 14.4);

    // No limit: any credit; an offline replay is not held to the limit either.
    sql("UPDATE customers SET credit_limit = NULL WHERE id = 'c1'");
    // The credit follows the total passed in, not the sum of the lines, so the debt rises by 100
    // to 114.4.
    sell(credit, "Nisyə", 100);
    sql("UPDATE customers SET credit_limit = 0 WHERE id = 'c1'");
    EXPECT_EQ(sell(credit, "Nisyə", 4.4, true)["credit_part"], 4.4);
    // 114.4 + 4.4 = 118.8, so the offline sale went through with the limit set to 0.
    EXPECT_EQ(store->customer_debt("c1"), 118.8);

    // Debts that reach the limit exactly pass, though 0.20 + 0.10 in binary is a hair over 0.30.
    customer("c2", "Rauf", 0, 0.3);
    const Record small = {{"customer_id", "c2"}, {"customer_name", "Rauf"}};
    sell(small, "Nisyə", 0.2);
    EXPECT_EQ(sell(small, "Nisyə", 0.1)["credit_part"], 0.1);
    // The stored debts may add up to 0.30000000000000004, so the comparison allows for the last
    // binary digits.
    EXPECT_DOUBLE_EQ(number_of(store->customer_debt("c2")), 0.3);
}

// Going over the limit is an administrator's decision: the store asks its own acting user,
// never the cashier name a caller passes with the sale.
TEST_F(AddSale, OnlyAnAdministratorActingOnTheStoreSellsOverTheLimit) {
    // add_user returns null on success. The asserts stop the test here, because a missing account
    // would make later refusals prove nothing.
    ASSERT_TRUE(store->add_user("kassa1", "pass11", "Kassir", "Leyla Kassir").is_null());
    ASSERT_TRUE(store->add_user("oper1", "pass11", "Operator", "Rauf Operator").is_null());
    ASSERT_TRUE(store->add_user("admin2", "pass11", "Admin", "Aysel Admin").is_null());
    customer("c1", "Aysel Məmmədova", 0, 10);
    const std::string over = "Aysel Məmmədova: borc limiti 10.00 ₼ keçilir (indiki borc 0.00, nisyə 12.00)";
    struct Case {
        std::string actor, named_cashier;
        bool force;
        std::string refused;  // empty: recorded
    };
    // The accepted case has to stay last: it leaves a sale and a debt behind, while the refused
    // cases before it expect empty tables and a debt of 0.00. The case of an administrator without
    // the force flag shows that the role alone is not enough.
    const std::vector<Case> cases = {
        {"kassa1", "kassa1", true, over},
        {"kassa1", "admin2", true, over},
        {"oper1", "admin2", true, over},
        {"unknown", "admin2", true, over},
        {"admin2", "kassa1", false, over},
        {"admin2", "kassa1", true, ""},
    };
    const Record line12 = Record::array({line(bread, "Çörək", 12, 1)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actor + " as " + c.named_cashier);
        // Sets who is acting on the store, apart from the cashier name that the sale carries.
        store->set_actor(c.actor, "");
        Record extra = {{"customer_id", "c1"}, {"credit_force", c.force}};
        const auto sell_on_credit = [&] {
            store->add_sale(line12, 12, "Nisyə", "Kassir", c.named_cashier, nullptr, extra);
        };
        if (c.refused.empty()) {
            sell_on_credit();
            EXPECT_EQ(store->customer_debt("c1"), 12);
        } else {
            EXPECT_EQ(refusal(sell_on_credit), c.refused);
            expect_nothing_written();
        }
    }
}

TEST_F(AddSale, BonusMovesByEarnedLessUsed) {
    customer("c1", "Aysel", 3.5);
    sell({{"customer_id", "c1"}, {"bonus_used", 2.004}, {"bonus_earned", 0.333}});
    // 3.5 + 0.333 - 2.004 = 1.829, which is kept as 1.83.
    EXPECT_EQ(bonus_of(*store, "c1"), 1.83);
    // No customer: the bonus fields are stored but no balance moves.
    const Record sale = sell({{"bonus_earned", 1}});
    EXPECT_EQ(sale["bonus_earned"], 1);
    EXPECT_EQ(bonus_of(*store, "c1"), 1.83);
}

TEST_F(AddSaleGiftCard, APartIsTakenFromTheCardWithARedeemMove) {
    insert_shift(*store, "sh1");
    gift_card("M1001234567", 30);
    // The code is typed in small letters with blanks around it and must still find the card. The
    // gift part of 4.004 becomes 4.00, which together with 0.4 in cash makes the total of 4.4.
    const Record sale = sell({{"gift_code", "  m1001234567 "},
                              {"gift_part", 4.004},
                              {"cash_part", 0.4},
                              {"card_part", 0}},
                             "Qarışıq", 4.4, false, "sh1");
    EXPECT_EQ(sale["gift_part"], 4);
    // The card keeps 30 - 4 = 26 and stays sold, because money is left on it.
    EXPECT_EQ(gift_card_state(*store, "M1001234567"),
              (Record{{"balance", 26.0}, {"status", "sold"}}));
    const Record move = store->conn().query_one("SELECT * FROM gift_card_moves");
    EXPECT_EQ(move["code"], "M1001234567");
    EXPECT_EQ(move["kind"], "redeem");
    EXPECT_EQ(move["amount"], 4);
    EXPECT_EQ(move["method"], "");
    EXPECT_EQ(move["sale_id"], sale["id"]);
    EXPECT_EQ(move["shift_id"], "sh1");
    EXPECT_EQ(move["user"], "Kassir Bir");
    // The move carries the time of its sale, so the two records can be matched by time as well as
    // by sale id.
    EXPECT_EQ(move["created_at"], sale["created_at"]);

    // The last 0.004 counts as spent.
    gift_card("M1000000002", 4.404);
    // 4.404 - 4.4 leaves 0.004, less than half a cent. The balance is set to 0 and the card
    // becomes used, so no remainder too small to spend keeps it open.
    sell({{"gift_code", "M1000000002"}, {"gift_part", 4.4}, {"cash_part", 0}, {"card_part", 0}},
         "Nəğd");
    EXPECT_EQ(gift_card_state(*store, "M1000000002"),
              (Record{{"balance", 0.0}, {"status", "used"}}));
}

// The look for a stored sale comes before the refusals: a sale sent again after it took
// the whole card is answered with the stored sale, not refused for the empty card.
TEST_F(AddSaleGiftCard, AReplayIsAnsweredEvenWhenTheCardItEmptiedWouldNowRefuseIt) {
    gift_card("M1001234567", 4.4);
    const Record extra = {
        {"gift_code", "M1001234567"}, {"gift_part", 4.4}, {"cash_part", 0}, {"card_part", 0}};
    const Record first =
        store->add_sale(two_lines(), 4.4, "Nəğd", "Kassir Bir", "kassir1", nullptr, extra, "g1");
    const Record again =
        store->add_sale(two_lines(), 4.4, "Nəğd", "Kassir Bir", "kassir1", nullptr, extra, "g1");
    EXPECT_EQ(again, first);
    EXPECT_EQ(count("gift_card_moves"), 1);
    EXPECT_EQ(gift_card_state(*store, "M1001234567"),
              (Record{{"balance", 0.0}, {"status", "used"}}));
}

TEST_F(AddSaleGiftCard, AnOfflineReplayTakesFromACardTheTillAccepted) {
    // Expired and short on the server's clock, yet accepted by the till when it was sold.
    gift_card("M1001234567", 3, "sold", "2025-02-01");
    // The parts add up to the total, so the offline check of the sum passes. The card holds 3 and
    // is charged 4.4, and its balance stops at 0 instead of going to -1.4.
    sell({{"gift_code", "M1001234567"}, {"gift_part", 4.4}, {"cash_part", 0}, {"card_part", 0}},
         "Nəğd", 4.4, true);
    EXPECT_EQ(gift_card_state(*store, "M1001234567"),
              (Record{{"balance", 0.0}, {"status", "used"}}));
    EXPECT_EQ(count("gift_card_moves"), 1);
}

TEST_F(AddSaleGiftCard, UsabilityIsJudgedInOrder) {
    struct Case {
        Record card;
        std::string reason;
    };
    // Several cards have more than one thing wrong, which fixes the order of the checks: a new
    // card that is also empty and expired is reported as not sold, and a void one that is expired
    // as void. A balance of 0.004 counts as empty and 0.005 does not. The expiry date is the last
    // valid day, so a card expiring on the clock's own date still works.
    const std::vector<Case> cases = {
        {nullptr, "Hədiyyə kartı tapılmadı"},
        {{{"status", "new"}, {"balance", 0}, {"expires", "2020-01-01"}}, "Bu kart hələ satılmayıb"},
        {{{"status", "void"}, {"balance", 5}, {"expires", "2020-01-01"}}, "Bu kart ləğv edilib"},
        {{{"status", "used"}, {"balance", 0}, {"expires", ""}},
         "Kartın məbləği tam istifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.004}, {"expires", ""}},
         "Kartın məbləği tam istifadə olunub"},
        {{{"status", "sold"}, {"balance", 0.005}, {"expires", ""}}, ""},
        {{{"status", "sold"}, {"balance", 5}, {"expires", "2025-03-01"}}, ""},
        {{{"status", "sold"}, {"balance", 5}, {"expires", "2025-02-28"}},
         "Kartın müddəti bitib (28.02.2025)"},
    };
    for (const Case& c : cases) EXPECT_EQ(gift_usable_error(c.card), c.reason) << c.card.dump();
}

TEST_F(AddSaleGiftCard, FoundByTheCodeAsTheCashierTypesIt) {
    gift_card("M1001234567", 30);
    // Blanks inside the code are dropped as well as those around it, and small letters are raised.
    EXPECT_EQ(store->gift_get(" m100 123 4567 ")["code"], "M1001234567");
    EXPECT_TRUE(store->gift_get("M1001234568").is_null());
    EXPECT_TRUE(store->gift_get(nullptr).is_null());
}

TEST_F(AddSale, OfflineReplayDropsWhatThisDatabaseDoesNotKnow) {
    insert_shift(*store, "sh1");
    // An unknown customer is dropped from a cash sale because nothing is owed, but the name stays
    // for the record. The shift is kept because this database has it.
    Record known =
        sell({{"customer_id", "nobody"}, {"customer_name", "Kamran"}}, "Nəğd", 4.4, true, "sh1");
    EXPECT_EQ(known["shift_id"], "sh1");
    EXPECT_TRUE(known["customer_id"].is_null());
    EXPECT_EQ(known["customer_name"], "Kamran");
    // The shift id is unknown here, so it is cleared while the sale is kept.
    EXPECT_TRUE(sell(Record::object(), "Nəğd", 4.4, true, "till-shift")["shift_id"].is_null());
    // Online the shift is kept as given.
    EXPECT_EQ(sell(Record::object(), "Nəğd", 4.4, false, "till-shift")["shift_id"], "till-shift");
    // Parts within a cent of the total pass; a cent more is refused.
    EXPECT_EQ(sell({{"cash_part", 2.2}, {"card_part", 2.19}}, "Qarışıq", 4.4, true)["card_part"],
              2.19);
    // 2.2 + 2.18 = 4.38 is two cents short of 4.40, while the 4.39 above is one cent short and
    // passes.
    EXPECT_EQ(refusal([&] { sell({{"cash_part", 2.2}, {"card_part", 2.18}}, "Qarışıq", 4.4, true); }),
              "Oflayn satışın ödəniş hissələrinin cəmi (4.38 ₼) çekin məbləğinə (4.40 ₼) bərabər "
              "deyil");
}

// Makes the database fail at different writes of one sale and checks that the transaction takes
// back whatever came before. The sale touches stock, a bonus and a gift card, so a write left
// outside the transaction would show up.
TEST_F(AddSale, AFailureAtAnyStepLeavesNothingOfTheSale) {
    customer("c1", "Aysel", 5);
    gift_card("M1001234567", 30);
    const Record extra = {
        {"customer_id", "c1"}, {"bonus_earned", 0.5}, {"gift_code", "M1001234567"},
        {"gift_part", 4.4},    {"cash_part", 0},      {"card_part", 0}};
    // Temporary triggers abort a chosen write with an error. The last one waits for the water
    // line, the second of the sale, so an earlier change to the bread has to be undone.
    const std::vector<std::string> triggers = {
        "CREATE TEMP TRIGGER fail BEFORE UPDATE ON customers "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
        "CREATE TEMP TRIGGER fail BEFORE INSERT ON gift_card_moves "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
        "CREATE TEMP TRIGGER fail BEFORE UPDATE OF stock ON products WHEN OLD.name = 'Su' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END",
    };
    for (const std::string& trigger : triggers) {
        SCOPED_TRACE(trigger);
        store->conn().exec(trigger);
        EXPECT_THROW(sell(extra, "Nəğd"), DbError);
        // The triggers share one name, so this one must go before the next is created, and the
        // final sale needs the table free of it.
        store->conn().exec("DROP TRIGGER fail");
        expect_nothing_written();
        EXPECT_EQ(bonus_of(*store, "c1"), 5);
        EXPECT_EQ(gift_card_state(*store, "M1001234567"),
                  (Record{{"balance", 30.0}, {"status", "sold"}}));
        // Reads the product as the till sees it, so a lowered stock must not linger there after
        // the rollback.
        EXPECT_EQ(number_of((*store->product_by_id(bread))["stock"]), 10);
    }
    // A bad line after good ones: the good ones are undone too.
    Record items = two_lines();
    // This line has no quantity, and it comes last so that two valid lines precede it.
    items.push_back({{"name", "Paket"}, {"price", 0.1}});
    EXPECT_ANY_THROW(store->add_sale(items, 4.5, "Nəğd"));
    expect_nothing_written();
    // And the sale goes through once nothing stands in its way.
    sell(extra, "Nəğd");
    // The bonus grows by the 0.5 earned, from 5 to 5.5, and the card falls by 4.4, from 30 to
    // 25.6. Any leftover from the failed attempts would change these numbers.
    EXPECT_EQ(bonus_of(*store, "c1"), 5.5);
    EXPECT_EQ(gift_card_state(*store, "M1001234567")["balance"], 25.6);
}

}  // namespace
