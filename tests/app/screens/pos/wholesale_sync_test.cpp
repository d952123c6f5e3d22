// The wholesale and last-price sync of the cart: which price a wholesale buyer's line takes,
// the retail price kept and given back, the switches read once, and the lines it must
// never touch (a hand-set price, a box line).
#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

class WholesaleSync : public LineDialogTest {
  protected:
    void add_goods() override {
        PosTest::add_goods();
        using varokan::testing::add_product_with;
        rice = add_product_with(db(), Record{{"name", "Düyü"}, {"price", 3.0}, {"wholesale_price", 2.5}},
                                Record{{"stock", 500}});
        salt = add_product_with(db(), Record{{"name", "Duz"}, {"price", 0.9}}, Record{{"stock", 500}});
    }
    void SetUp() override {
        LineDialogTest::SetUp();
        buyer = customer("Topdan Əli", true);
        other = customer("Topdan Vəli", true);
        retail = customer("Pərakəndə Ayan", false);
    }
    Record customer(const std::string& name, bool wholesale) {
        static int phone = 0;
        const Record made = store().add_customer(name, "05055500" + std::to_string(10 + phone++), "", wholesale ? 1 : 0);
        return store().get_customer(made.is_object() ? made["id"] : made);
    }
    // A completed sale of `qty` of `pid` at `price` to customer `c`, `bonus` of it paid
    // with the customer's bonus, made by the till as the cashier would.
    void sold(const Record& c, const std::string& pid, double price, double qty, double bonus = 0) {
        const SaleCart kept_cart = window->cart;
        const Record kept_customer = till().cart_customer;
        window->cart.lines.clear();
        CartLine& l = put_line(pid, qty);
        l.product.price = price;
        if (bonus > 0) store().set_customer_bonus(c["id"], bonus);
        till().cart_customer = c;
        till().cart_bonus = bonus;
        till().checkout()._record_sale(store().open_shift_for("admin1"), std::nullopt);
        window->cart = kept_cart;
        till().cart_customer = kept_customer;
        till().cart_bonus = 0;
    }
    void choose(const Record& c) { till().cart_customer = c; }
    Record line(size_t i) { return to_record(window->cart.lines[i]); }
    double price(size_t i) { return line(i)["product"]["price"].get<double>(); }
    std::string ws(size_t i) { return line(i).contains("ws") ? line(i)["ws"].get<std::string>() : "(none)"; }
    std::string rice, salt;
    Record buyer, other, retail;
};

TEST_F(WholesaleSync, TheSwitchesAreReadOnceWithTheirDefaults) {
    till()._ws_flags.reset();
    till()._ws_sync();
    EXPECT_EQ(till()._ws_flags, std::make_pair(false, false));
    EXPECT_TRUE(till()._ws_use_last);
    EXPECT_FALSE(till()._price_edit);

    for (const char* key : {"pos_show_cost", "pos_show_wholesale", "pos_price_edit"}) store().set_meta(key, "1");
    store().set_meta("ws_last_price", "0");
    till()._ws_sync();  // not read again until emptied
    EXPECT_EQ(till()._ws_flags, std::make_pair(false, false));
    till()._ws_flags.reset();
    till()._ws_sync();
    EXPECT_EQ(till()._ws_flags, std::make_pair(true, true));
    EXPECT_FALSE(till()._ws_use_last);
    EXPECT_TRUE(till()._price_edit);
}

TEST_F(WholesaleSync, ABuyerPaysTheLastPriceElseTheWholesaleElseTheRetailPrice) {
    sold(buyer, rice, 2.4, 5);
    struct Case {
        std::string last_price;  // the ws_last_price switch
        double rice_price;
        std::string rice_ws;
    };
    // "" stands for the switch never stored.
    for (const Case& c : {Case{"1", 2.4, "son"}, Case{"", 2.4, "son"}, Case{"0", 2.5, "topdan"}}) {
        SCOPED_TRACE("ws_last_price '" + c.last_price + "'");
        if (c.last_price.empty()) {
            db().conn().run("DELETE FROM meta WHERE key = 'ws_last_price'");
        } else {
            store().set_meta("ws_last_price", c.last_price);
        }
        till()._ws_flags.reset();
        window->cart.lines.clear();
        put_line(rice, 2);
        put_line(salt, 1);
        choose(buyer);
        till()._ws_sync();
        EXPECT_DOUBLE_EQ(price(0), c.rice_price);
        EXPECT_EQ(ws(0), c.rice_ws);
        EXPECT_EQ(line(0)["retail"], 3.0);
        // Never bought, no wholesale price: the retail price, marked as looked at.
        EXPECT_DOUBLE_EQ(price(1), 0.9);
        EXPECT_EQ(ws(1), "");
        EXPECT_EQ(line(1)["retail"], 0.9);
        choose(nullptr);
        till()._ws_sync();
    }
}

TEST_F(WholesaleSync, TheRetailPricesComeBackWhenTheBuyerGoes) {
    for (const Record& gone : {Record(nullptr), retail}) {
        SCOPED_TRACE(gone.dump());
        window->cart.lines.clear();
        put_line(rice, 2);
        choose(buyer);
        till()._ws_sync();
        ASSERT_EQ(ws(0), "topdan");
        choose(gone);
        till()._ws_sync();
        EXPECT_DOUBLE_EQ(price(0), 3.0);
        EXPECT_FALSE(line(0).contains("retail"));
        EXPECT_FALSE(line(0).contains("ws"));
    }
}

TEST_F(WholesaleSync, AnotherBuyerKeepsTheFirstRetailPriceAndTakesTheirOwnLastPrices) {
    sold(other, rice, 2.2, 1);
    put_line(rice, 2);
    choose(buyer);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.5);
    choose(other);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.2);
    EXPECT_EQ(ws(0), "son");
    EXPECT_EQ(line(0)["retail"], 3.0);
    const SaleCart before = window->cart;
    till()._ws_sync();  // the same buyer again: nothing moves
    EXPECT_EQ(window->cart, before);
    choose(nullptr);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 3.0);
}

TEST_F(WholesaleSync, AHandSetPriceAndABoxLineAreNeverTouched) {
    CartLine& hand = put_line(rice, 1);
    hand.product.price = 2.9;
    hand.rest["retail"] = 3.0;
    hand.rest["ws"] = "manual";
    CartLine& box = put_line(rice, 12);
    box.rest["mk_box"] = 1;
    box.rest["mk_price"] = 3.0;
    box.rest["mk_name"] = "Düyü";
    box.fiscal = Record{{"qty", 1}, {"price", 33.0}};
    box.product.price = 2.75;
    const SaleCart before = window->cart;
    choose(buyer);
    till()._ws_sync();
    EXPECT_EQ(window->cart, before);
    choose(nullptr);
    till()._ws_sync();
    EXPECT_EQ(window->cart, before);
}

TEST_F(WholesaleSync, ALineAddedForTheBuyerIsPricedAtTheNextRedraw) {
    choose(buyer);
    till()._ws_sync();
    put_line(rice, 1);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.5);
    EXPECT_EQ(line(0)["retail"], 3.0);
}

// A purchase paid with bonus was charged its price: the bonus is a way of paying, so the
// next sale of the product to the buyer is not free.
TEST_F(WholesaleSync, ALastPurchasePaidWithBonusKeepsItsPrice) {
    sold(buyer, milk, 2.2, 2, 4.4);  // wholly paid with bonus
    put_line(milk, 1);
    choose(buyer);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.2);
    EXPECT_EQ(ws(0), "son");
}

// A product the buyer last got for nothing (given away) has no last price to sell at.
TEST_F(WholesaleSync, ALastPriceOfNothingIsNotUsed) {
    sold(buyer, rice, 0.0, 1);
    put_line(rice, 1);
    choose(buyer);
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.5);
    EXPECT_EQ(ws(0), "topdan");
}

TEST_F(WholesaleSync, TheBuyersLastPricesAreReadOncePerBuyer) {
    put_line(rice, 1);
    choose(buyer);
    till()._ws_sync();
    EXPECT_EQ(till()._ws_cid, varokan::text_of(buyer["id"]));
    sold(buyer, rice, 2.1, 1);  // bought meanwhile: the map already loaded stays
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.5);
    choose(retail);
    till()._ws_sync();
    EXPECT_EQ(till()._ws_cid, std::nullopt);
    choose(buyer);  // chosen again: read again
    till()._ws_sync();
    EXPECT_DOUBLE_EQ(price(0), 2.1);
}

TEST_F(WholesaleSync, AProductPriceThatIsNoNumberStopsTheSync) {
    CartLine& l = put_line(rice, 1);
    l.product.record["wholesale_price"] = "iki";
    choose(buyer);
    EXPECT_THROW(till()._ws_sync(), std::runtime_error);
}

}  // namespace
}  // namespace varokan::app::pos_test
