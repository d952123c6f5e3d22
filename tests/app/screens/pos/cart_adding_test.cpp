// Adding a product to the cart: the quantity asked for, the stock rule and its messages,
// growing the product's line, box lines in the way, the automatic discount, reservations,
// the expiry warning, the live record of a line and the gift card of the sale.
#include "store/pricing.h"
#include "tests/app/screens/pos/cart_fixture.h"
#include "tests/app/screens/pos/reserve_warning_answer.h"
#include "tests/app/screens/pos/slow_server_store.h"

namespace varokan::app::pos_test {
namespace {

using CartAdding = CartTest;

// Null, 0 and blank text mean that no quantity was given, and one piece is added. Other values are
// rounded to three decimals: "0.3333" gives 0.333, but 0.0004 rounds to nothing and is refused.
// Text must be a number as a whole, so "2x" fails.
TEST_F(CartAdding, TheQuantityAskedFor) {
    struct Case {
        Record qty;
        bool added;
        double quantity;
    };
    const Case cases[] = {
        {Record(), true, 1},   {0, true, 1},         {"", true, 1},     {"  ", true, 1},
        {2.5, true, 2.5},      {"1.5", true, 1.5},   {0.3333, true, 0.333}, {0.0004, false, 0},
        {-1, false, 0},        {"abc", false, 0},    {"2x", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty.dump());
        // Cleared for each row, since a second add of the same product would grow the first line
        // and change the expected quantity.
        window->cart.lines.clear();
        EXPECT_EQ(till()._add_to_cart(plov, c.qty), c.added);
        if (c.added) {
            ASSERT_EQ(window->cart.size(), 1u);
            EXPECT_DOUBLE_EQ(qty(plov), c.quantity);
        } else {
            EXPECT_TRUE(window->cart.empty());
        }
    }
}

// The limit applies to the whole line, not to one call: with 3 in stock, 2 and then 1 are accepted
// and the next piece is refused. A product with no stock at all gets a message of its own, with
// its name.
TEST_F(CartAdding, StockLimitsAndTheirMessages) {
    const std::string su = good("Su 0.5 L", 0.6, 3, {{"unit", "ədəd"}});
    EXPECT_TRUE(till()._add_to_cart(su, 2));
    EXPECT_TRUE(till()._add_to_cart(su));
    EXPECT_DOUBLE_EQ(qty(su), 3);
    EXPECT_FALSE(till()._add_to_cart(su));
    EXPECT_EQ(flash(), "✗ Stokda cəmi 3 ədəd var");
    EXPECT_DOUBLE_EQ(qty(su), 3);

    const std::string kefir = good("Kefir", 1.2, 2, {{"unit", "ədəd"}});
    EXPECT_FALSE(till()._add_to_cart(kefir, 2.5));
    EXPECT_EQ(flash(), "✗ Stokda cəmi 2 ədəd var");
    EXPECT_TRUE(line(kefir).is_null());

    const std::string gone = good("Ayran", 0.9, 0);
    EXPECT_FALSE(till()._add_to_cart(gone));
    EXPECT_EQ(flash(), "✗ Ayran — stok bitib");
    // The two refused products left no line behind; the one line is the first product's.
    EXPECT_EQ(window->cart.size(), 1u);
}

TEST_F(CartAdding, WithNegativeStockAllowedNothingIsRefused) {
    store().set_meta("allow_negative_stock", "1");
    const std::string gone = good("Ayran", 0.9, 0);
    // Clears what may already stand there, so an empty message at the end means that these two
    // adds gave none.
    clear_flash();
    EXPECT_TRUE(till()._add_to_cart(gone));
    EXPECT_TRUE(till()._add_to_cart(gone, 4));
    EXPECT_DOUBLE_EQ(qty(gone), 5);
    EXPECT_EQ(flash(), "");
}

// The discount rule is fixed when the line is made. The promotion is 10 percent at the first add
// and 0 at the second, yet the grown line of 3 pieces keeps the rule with 10.
TEST_F(CartAdding, TheSameProductGrowsOneLineAndKeepsItsFirstDiscount) {
    const std::string bread = good("Lavaş", 0.5, 50, {{"discount_eligible", 1}});
    till()._promo_pct = 10;
    ASSERT_TRUE(till()._add_to_cart(bread));
    const Record first_rule = line(bread)["disc"];
    ASSERT_TRUE(first_rule.is_object()) << line(bread).dump();
    EXPECT_EQ(first_rule["value"], Record(10.0));
    EXPECT_TRUE(first_rule["promo"].get<bool>());
    till()._promo_pct = 0;
    ASSERT_TRUE(till()._add_to_cart(bread, 2));
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_DOUBLE_EQ(qty(bread), 3);
    EXPECT_EQ(line(bread)["disc"], first_rule);
    // A new line always carries the key, null without an automatic discount.
    ASSERT_TRUE(till()._add_to_cart(milk));
    ASSERT_TRUE(line(milk).contains("disc"));
    EXPECT_TRUE(line(milk)["disc"].is_null());
    // The line's product is its own copy: the catalogue keeps its record.
    window->cart.lines[0].product.price = 9.99;
    EXPECT_DOUBLE_EQ(till()._mk_live(window->cart.lines[0])["price"].get<double>(), 0.5);
}

TEST_F(CartAdding, PiecesAreNotAddedToABoxLine) {
    const std::string su = good("Su Sirab 1.5 L", 1.0, 60, {{"box_qty", 6}});
    // The text "box" as the quantity asks for one whole box: 6 pieces, with mk_box set to 1. The
    // stock of 60 is ample, so the refusal below comes from the unit and not from the stock.
    ASSERT_TRUE(till()._add_to_cart(su, "box"));
    EXPECT_FALSE(till()._add_to_cart(su));
    EXPECT_EQ(flash(), "Su Sirab 1.5 L səbətdə qutu ilə var — ədədlə satmaq üçün sayına klikləyib «Ədəd» seçin");
    EXPECT_DOUBLE_EQ(qty(su), 6);
    EXPECT_EQ(line(su)["mk_box"], Record(1));
}

TEST_F(CartAdding, ExpiredGoodsAreAddedWithAWarning) {
    struct Case {
        int expiry_day;  // from today; 99: no expiry date
        bool warned;
    };
    // The expiry day itself still counts as good: yesterday warns, today does not. 99 is a marker
    // for a product without a date.
    for (const Case& c : {Case{-1, true}, Case{-400, true}, Case{0, false}, Case{3, false}, Case{99, false}}) {
        SCOPED_TRACE(c.expiry_day);
        const std::string e = day(c.expiry_day);
        const std::string pid =
            good("Qatıq", 1.1, 10, c.expiry_day == 99 ? Record::object() : Record{{"expiry", e}});
        clear_flash();
        ASSERT_TRUE(till()._add_to_cart(pid));
        // Turns year-month-day into the shown form by cutting at fixed places, so 2026-03-05
        // becomes 05.03.2026.
        const std::string shown = e.substr(8, 2) + "." + e.substr(5, 2) + "." + e.substr(0, 4);
        EXPECT_EQ(flash(), c.warned ? "⚠ Qatıq — son istifadə tarixi keçib (" + shown + ")" : "");
        // Growing the line never warns.
        clear_flash();
        ASSERT_TRUE(till()._add_to_cart(pid));
        EXPECT_EQ(flash(), "");
    }
}

// Starts with 18 of the milk held for one customer, which leaves 2 free: the first two tests sell
// 2 without a question and get the warning on one more.
class CartReservations : public CartTest {
  protected:
    // The customer is made first because the reservation stores the id, and the tests compare that
    // id with the cart's customer.
    void SetUp() override {
        CartTest::SetUp();
        aysel = varokan::text_of(store().add_customer("Aysel Məmmədova", "0501112233"));
        res = varokan::text_of(store().reserve_create(milk, 18, "Aysel Məmmədova", "", 0.0, "Nəğd", day(2), "",
                                                      aysel));
    }
    std::string aysel, res;
    // The holders each warning listed, by their customer lines; the warning then cancelled
    // (`take` false) or the sale made with its first reservation.
    std::vector<size_t> warned;
    // Call this before the add that is to raise the warning, as _add_to_cart() returns its result
    // after the answer. The number of entries in `warned` is the number of warnings; each entry is
    // the number of holders listed.
    void answer_warning(bool take) {
        when_warned(till(), [this, take](ReserveWarning& w) {
            warned.push_back(w.picks.size());
            (take ? w.picks.front() : w.cancel)->invoke();
        });
    }
};

TEST_F(CartReservations, WhatIsFreeSellsWithoutAQuestion) {
    EXPECT_TRUE(till()._add_to_cart(milk, 2));
    EXPECT_EQ(till()._res_warn_open, nullptr);
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_FALSE(line(milk).contains("res"));
}

// One warning with one holder is expected. After the cancel the earlier 2 pieces stay, and neither
// a reservation nor a customer is attached.
TEST_F(CartReservations, ARefusalChangesNothing) {
    ASSERT_TRUE(till()._add_to_cart(milk, 2));
    answer_warning(false);
    EXPECT_FALSE(till()._add_to_cart(milk));
    EXPECT_EQ(warned, std::vector<size_t>{1});
    EXPECT_DOUBLE_EQ(qty(milk), 2);
    EXPECT_FALSE(line(milk).contains("res"));
    EXPECT_TRUE(till().cart_customer.is_null());
}

TEST_F(CartReservations, SellingToTheHolderTakesTheReservationAndTheCustomer) {
    answer_warning(true);
    ASSERT_TRUE(till()._add_to_cart(milk, 3));
    EXPECT_EQ(line(milk)["res"], Record::array({res}));
    EXPECT_EQ(varokan::text_of(till().cart_customer["id"]), aysel);
    // The taken reservation no longer holds goods back from this cart.
    EXPECT_TRUE(till()._add_to_cart(milk, 10));
    EXPECT_EQ(warned, std::vector<size_t>{1});
    EXPECT_DOUBLE_EQ(qty(milk), 13);
}

// The reservation's holder fills an empty customer field but does not replace a customer chosen
// earlier.
TEST_F(CartReservations, ASaleWithACustomerKeepsIt) {
    const Record other{{"id", "c-9"}, {"name", "Rəşad"}};
    till().cart_customer = other;
    answer_warning(true);
    ASSERT_TRUE(till()._add_to_cart(milk, 3));
    EXPECT_EQ(till().cart_customer, other);
}

TEST_F(CartReservations, AddingByTheBoxMeetsTheSameCheck) {
    // Of 12 pieces 10 get reserved, so 2 are free and a box of 6 must raise the warning.
    const std::string su = good("Su Sirab 1.5 L", 1.0, 12, {{"box_qty", 6}});
    const std::string held = varokan::text_of(
        store().reserve_create(su, 10, "Aysel Məmmədova", "", 0.0, "Nəğd", day(2), "", aysel));
    answer_warning(false);
    EXPECT_FALSE(till()._add_to_cart(su, "box"));
    EXPECT_TRUE(line(su).is_null());
    ASSERT_EQ(warned.size(), 1u);
    // The second add has to be answered differently, so the reply is set again before it.
    answer_warning(true);
    ASSERT_TRUE(till()._add_to_cart(su, "box"));
    EXPECT_EQ(line(su)["res"], Record::array({held}));
    EXPECT_EQ(varokan::text_of(till().cart_customer["id"]), aysel);
}

// The live record comes from the catalogue: the line's own price is set to 0.5, yet 0.8 is
// returned. Once the product is deleted, the line's copy is used and gives 0.5.
TEST_F(CartAdding, TheLiveRecordOfALine) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    window->cart.lines[0].product.price = 0.5;  // the line's own price
    EXPECT_DOUBLE_EQ(till()._mk_live(window->cart.lines[0])["price"].get<double>(), 0.8);
    store().delete_product(plov);
    EXPECT_DOUBLE_EQ(till()._mk_live(window->cart.lines[0])["price"].get<double>(), 0.5);
}

TEST_F(CartAdding, TheGiftCardBelongsToTheSaleNotToItsList) {
    ASSERT_TRUE(till()._add_to_cart(plov, 3));
    ASSERT_TRUE(till()._add_to_cart(milk));
    const Record card{{"code", "G-100"}, {"balance", 20.0}};
    till()._cart_gift_take(card);
    // Asks the till again on each call, so one lambda serves for all the steps below.
    const auto active = [&] { return !till()._cart_gift_active().is_null(); };
    EXPECT_TRUE(active());
    till()._update_cart_qty(plov, -1);
    EXPECT_TRUE(active()) << "a quantity step";
    till()._remove_from_cart(milk);
    EXPECT_FALSE(active()) << "a removed line: the card is scanned again for the lines left";
    till()._cart_gift_take(card);
    // Set beforehand, so that a question asked by _clear_cart() is answered with yes.
    dialogs->answer = true;
    till()._clear_cart();
    EXPECT_FALSE(active()) << "an empty cart pays nothing";
    ASSERT_TRUE(till()._add_to_cart(tea));
    EXPECT_FALSE(active()) << "a cleared and refilled list is the next customer's sale";
    till()._cart_gift_take(card);
    EXPECT_EQ(till()._cart_gift_active()["code"], "G-100");

    // Another held sale opens empty and without the card; the card stays with its own sale.
    till()._pos_new_tab();
    EXPECT_FALSE(active()) << "the other sale opens without it";
    ASSERT_TRUE(till()._add_to_cart(plov));
    till()._cart_gift_take(Record{{"code", "G-200"}, {"balance", 5.0}});
    EXPECT_EQ(till()._cart_gift_active()["code"], "G-200") << "taken on the other sale";
    // Tab 0 is the sale the test began with. Its card comes back although another one was taken on
    // the second sale.
    till().held_sales()._pos_switch_tab(0);
    EXPECT_EQ(till()._cart_gift_active()["code"], "G-100") << "the first sale's own card";
}

// The subtotal is 5.5. The 10 percent cart discount is taken from it first (0.55), then the bonus
// of 0.5: 5.5 - 0.55 - 0.5 = 4.45.
TEST_F(CartAdding, TheTotalsOfTheCart) {
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    ASSERT_TRUE(till()._add_to_cart(tea));
    window->cart.discount = discount_rule_of(Record{{"type", "percent"}, {"value", 10}});
    till().cart_bonus = 0.5;
    const CartTotals t = till()._cart_totals();
    EXPECT_DOUBLE_EQ(t.subtotal, 5.5);
    EXPECT_DOUBLE_EQ(t.cart_discount, 0.55);
    EXPECT_DOUBLE_EQ(t.bonus_used, 0.5);
    EXPECT_DOUBLE_EQ(t.total, 4.45);
}


// On a LAN client a product the local list does not have yet is asked of the server
// without holding up the till, and comes into the cart when the list has arrived.
class CartAddingLan : public CartTest {
  protected:
    // Swaps the local store for a slow server store on the same database file. The path is read
    // first, because it comes from the store that is about to go, and the old store is released
    // before the new one opens the file.
    void SetUp() override {
        CartTest::SetUp();
        const std::string path = db().db_path();
        window->replace_store(nullptr);
        auto lan = std::make_unique<SlowServerStore>("market", path);
        // The plain pointer is taken before the move, after which `lan` is empty and the window
        // owns the store.
        server = lan.get();
        window->replace_store(std::move(lan));
    }
    // Runs the event loop in steps of 10 ms, so timers and answers are handled while the test
    // waits. The condition is tried once more after the last step, so a result that arrives just
    // then still counts.
    bool run_until(const std::function<bool()>& done, int ms = 3000) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (done()) return true;
            loop::run_for(10);
        }
        return done();
    }
    // Borrowed from the window, which owns the store; it is valid as long as that store is not
    // replaced.
    SlowServerStore* server = nullptr;
};

TEST_F(CartAddingLan, AMissingProductIsFetchedWithoutFreezingTheTill) {
    // A copy of the list with one more product. The local list does not change until
    // server->answer() delivers the copy.
    Records next = *store().products();
    Record fresh = next[0];
    fresh["id"] = "new-on-server";
    fresh["name"] = "Pendir Atena";
    fresh["stock"] = 5;
    next.push_back(fresh);
    // Any version other than the current one would do; the till records it in _pos_seen_pver,
    // which the tests check.
    const int64_t ver = store().products_ver() + 7;

    const auto start = std::chrono::steady_clock::now();
    // False here means not added yet. The answer is given further down, so a till that waited for
    // the server would go past the 500 ms.
    EXPECT_FALSE(till()._add_to_cart("new-on-server"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_TRUE(run_until([&] { return server->asked_off_window(); }));
    EXPECT_FALSE(till()._add_to_cart("new-on-server"));  // one request at a time
    EXPECT_TRUE(window->cart.empty());

    server->answer(next, ver);
    // No further add is made: the arrival of the list puts the product in the cart. The second
    // request above was dropped, so the quantity is 1 and not 2.
    ASSERT_TRUE(run_until([&] { return !line("new-on-server").is_null(); }));
    EXPECT_EQ(till()._pos_seen_pver, ver);
    EXPECT_DOUBLE_EQ(qty("new-on-server"), 1);
    EXPECT_TRUE(server->read_on_window_only());
}

TEST_F(CartAddingLan, AProductTheServerDoesNotHaveEitherIsNotAdded) {
    const int64_t ver = store().products_ver() + 3;
    EXPECT_FALSE(till()._add_to_cart("nowhere"));
    server->answer(*store().products(), ver);
    // Waits for the new list to be taken in, as an empty cart before that moment would prove
    // nothing. The extra 100 ms then lets a late add show itself.
    ASSERT_TRUE(run_until([&] { return till()._pos_seen_pver == ver; }));
    loop::run_for(100);
    EXPECT_TRUE(window->cart.empty());
}

}  // namespace
}  // namespace varokan::app::pos_test
