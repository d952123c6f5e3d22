// The product-version sync: the fresh records a cart line takes (and the price and name it
// keeps), the live cart and the held sales brought up to date after goods changed through
// another connection, one timer chain at a time, and a LAN client's store asked off the
// window thread.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/screens/pos/cart_fresh_products.h"
#include "store/errors.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/screens/pos/slow_server_store.h"

namespace varokan::app::pos_test {
namespace {

const Record MILK{{"id", "m1"}, {"name", "Süd 1 L"}, {"price", 2.35}, {"stock", 20}, {"barcode", "476"}};

Record line_with(const Record& product, const Record& extra = Record::object()) {
    Record line{{"product", product}, {"quantity", 2}, {"disc", nullptr}};
    for (const auto& item : extra.items()) line[item.key()] = item.value();
    return line;
}

TEST(CartFreshProducts, WhatALineTakesAndWhatItKeeps) {
    Record now = MILK;
    now["price"] = 2.55;
    now["stock"] = 14;
    Record hand = MILK;
    hand["price"] = 2.0;
    Record box = MILK;
    box["name"] = "Süd 1 L (2 qutu)";
    box["price"] = 2.1;
    struct Case {
        const char* what;
        Record line;
        double price;
        std::string name;
    };
    const Case cases[] = {
        {"plain line", line_with(MILK), 2.55, "Süd 1 L"},
        {"price typed at the till", line_with(hand, {{"ws", "manual"}, {"retail", 2.35}}), 2.0, "Süd 1 L"},
        {"wholesale price", line_with(hand, {{"ws", "topdan"}, {"retail", 2.35}}), 2.0, "Süd 1 L"},
        {"box line", line_with(box, {{"mk_box", 2}, {"mk_price", 2.35}, {"mk_name", "Süd 1 L"},
                                     {"fiscal", {{"qty", 2}, {"price", 25.2}}}}),
         2.1, "Süd 1 L (2 qutu)"},
    };
    for (const Case& c : cases) {
        const Record fresh = fresh_product_of(cart_line_of(c.line), now);
        EXPECT_EQ(fresh["price"], c.price) << c.what;
        EXPECT_EQ(fresh["name"], c.name) << c.what;
        EXPECT_EQ(fresh["stock"], 14) << c.what;  // the rest is the catalogue's
    }
}

TEST(CartFreshProducts, LinesChangeInPlaceOnlyWhenTheirRecordDiffers) {
    Record now = MILK;
    now["stock"] = 3;
    const Records list{now, Record{{"id", "t1"}, {"name", "Çay"}, {"price", 3.9}}};
    Record gone{{"id", "x9"}, {"name", "Arxivdə"}, {"price", 1.0}};
    Cart lines = cart_of(Record::array({line_with(MILK), line_with(list[1]), line_with(gone), Record{{"quantity", 1}}}));
    std::unordered_set<std::string> ids;
    add_line_ids(lines, ids);
    EXPECT_EQ(ids, (std::unordered_set<std::string>{"m1", "t1", "x9"}));
    const ProductIndex index = index_products(list, ids);
    EXPECT_EQ(index.size(), 2u);  // x9 is no longer among the active goods
    EXPECT_TRUE(index_products(list, {}).empty());
    EXPECT_TRUE(put_fresh_products(lines, index));
    EXPECT_EQ(lines[0].product.record["stock"], 3);
    EXPECT_EQ(lines[0].quantity, 2);  // the line's own fields stay
    EXPECT_EQ(to_record(lines[1].product), list[1]);
    EXPECT_EQ(to_record(lines[2].product), gone);  // no longer active: the line keeps what it has
    // Nothing differs any more: no change is reported.
    EXPECT_FALSE(put_fresh_products(lines, index));
    Cart none;
    EXPECT_FALSE(put_fresh_products(none, index));
}

class PosSync : public PosTest {
  protected:
    Record product(const std::string& pid) {
        for (const Record& p : *store().products())
            if (varokan::text_of(p["id"]) == pid) return p;
        return Record();
    }
    // Changes a product through a second connection, as another program window does.
    void change_elsewhere(const std::string& pid, const Record& patch) {
        std::unique_ptr<DataStore> other = open_store("market", db().db_path());
        other->update_product(pid, patch);
        other->close();
    }
    double price_in(const SaleCart& cart, size_t i) { return cart.lines[i].product.price; }
};

TEST_F(PosSync, APriceChangedElsewhereReachesTheCartAndTheHeldSales) {
    open_shift();
    open_pos();
    Record hand = product(tea);
    hand["price"] = 3.5;
    till().cart().lines = cart_of(Record::array({line_with(product(milk)),
                                   line_with(hand, {{"ws", "manual"}, {"retail", 3.9}})}));
    till().held_sales()._pos_store_tab();
    HeldSale with_milk;
    with_milk.cart.lines = cart_of(Record::array({line_with(product(milk))}));
    till().held_sales()._pos_tabs->push_back(with_milk);
    till().held_sales()._pos_tabs->push_back(HeldSale{});  // a held sale without lines
    change_elsewhere(milk, {{"price", 2.55}});
    change_elsewhere(tea, {{"price", 4.1}});
    const int64_t before = store().products_ver();

    till()._pos_sync();

    EXPECT_GT(store().products_ver(), before);
    EXPECT_EQ(till()._pos_seen_pver, store().products_ver());
    EXPECT_DOUBLE_EQ(price_in(till().cart(), 0), 2.55);
    EXPECT_DOUBLE_EQ(price_in(till().cart(), 1), 3.5);  // typed at the till: the line's own
    EXPECT_EQ(to_record(till().cart().lines[1])["ws"], "manual");
    EXPECT_DOUBLE_EQ(price_in((*till().held_sales()._pos_tabs)[1].cart, 0), 2.55);
    EXPECT_TRUE((*till().held_sales()._pos_tabs)[2].cart.empty());
    // The line holds a copy, not the store's record.
    CartLine& line = till().cart().lines[0];
    line.product.name = "Dəyişdi";
    line.product.record["name"] = "Dəyişdi";
    EXPECT_EQ(product(milk)["name"], "Süd 1 L");
}

TEST_F(PosSync, AWriteElsewhereBeforeTheScreenOpensIsShownAtOnce) {
    change_elsewhere(milk, {{"price", 2.45}});  // the store has not looked since it opened
    window->checks()._ext_sync();  // elsewhere the general check notes where the database stands
    change_elsewhere(milk, {{"price", 2.65}});
    open_shift();
    open_pos();
    EXPECT_DOUBLE_EQ(number_of(product(milk)["price"]), 2.65);
    EXPECT_EQ(till()._pos_seen_pver, store().products_ver());
}

TEST_F(PosSync, NothingChangedElsewhereLeavesTheVersionAlone) {
    open_shift();
    open_pos();
    const int64_t seen = till()._pos_seen_pver;
    EXPECT_EQ(seen, store().products_ver());
    till()._pos_sync();
    EXPECT_EQ(till()._pos_seen_pver, seen);
}

TEST_F(PosSync, OneChainRunsAndItStopsWhenTheScreenIsLeft) {
    open_shift();
    open_pos();
    EXPECT_TRUE(till()._pos_sync_on);
    EXPECT_EQ(window->times_scheduled("_pos_sync"), 1);
    // Away and back before the first run: the pending run carries the chain on.
    window->_navigate("blank");
    loop::settle();
    open_pos();
    EXPECT_EQ(window->times_scheduled("_pos_sync"), 1);
    // A run that finds the screen live schedules the next one, 3 s later.
    till()._pos_sync();
    EXPECT_EQ(window->scheduled.back(), (std::pair<std::string, int>{"_pos_sync", 3000}));
    // Away: the next run ends the chain and schedules nothing.
    window->_navigate("blank");
    loop::settle();
    till()._pos_sync();
    EXPECT_FALSE(till()._pos_sync_on);
    EXPECT_EQ(window->times_scheduled("_pos_sync"), 2);
    // Coming back starts a new chain with a first run 4 s later.
    open_pos();
    EXPECT_TRUE(till()._pos_sync_on);
    EXPECT_EQ(window->times_scheduled("_pos_sync"), 3);
}

TEST_F(PosSync, LoggingOutStopsTheChain) {
    open_shift();
    open_pos();
    window->set_signed_in_user(Record());
    till()._pos_sync();
    EXPECT_FALSE(till()._pos_sync_on);
}

class PosSyncLan : public PosSync {
  protected:
    void SetUp() override {
        PosSync::SetUp();
        const std::string path = db().db_path();
        window->replace_store(nullptr);
        auto lan = std::make_unique<SlowServerStore>("market", path);
        server = lan.get();
        window->replace_store(std::move(lan));
    }
    SlowServerStore* server = nullptr;
};

TEST_F(PosSyncLan, TheServerIsAskedOffTheWindowThreadAndItsGoodsTakenOverAfter) {
    open_shift();
    open_pos();
    till().cart().lines = cart_of(Record::array({line_with(product(milk))}));
    Records next = *store().products();
    for (Record& p : next)
        if (varokan::text_of(p["id"]) == milk) p["price"] = 2.55;
    const int64_t ver = store().products_ver() + 1;

    const auto start = std::chrono::steady_clock::now();
    till()._pos_sync();
    // The window thread did not wait for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_TRUE(run_until([&] { return server->asked_off_window(); }));
    loop::run_for(150);
    EXPECT_DOUBLE_EQ(price_in(till().cart(), 0), 2.35);  // nothing before the reply

    server->answer(next, ver);
    EXPECT_TRUE(run_until([&] { return till()._pos_seen_pver == ver; }, 3000, 5));
    EXPECT_DOUBLE_EQ(price_in(till().cart(), 0), 2.55);
    EXPECT_EQ(window->scheduled.back().first, "_pos_sync");
    EXPECT_TRUE(server->read_on_window_only());
}

TEST_F(PosSyncLan, AFailedRequestChangesNothingAndTheNextRunIsScheduled) {
    open_shift();
    open_pos();
    const int64_t seen = till()._pos_seen_pver;
    const int runs = window->times_scheduled("_pos_sync");
    server->answer({}, seen + 5, true);
    till()._pos_sync();
    EXPECT_TRUE(run_until([&] { return window->times_scheduled("_pos_sync") > runs; }, 3000, 5));
    EXPECT_EQ(till()._pos_seen_pver, seen);
    EXPECT_TRUE(till()._pos_sync_on);
}

}  // namespace
}  // namespace varokan::app::pos_test
