// The entry of the sale screen: the layout grid of each layout, the cart width setting,
// the shift-closed panel, the page cache and the kiosk user's fresh pages.
#include "app/screens/pos/pos_layouts.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

TEST(PosLayouts, GridOfEachLayout) {
    struct Row {
        std::string key;
        int prod, sash, cart;
        std::optional<int> act, rail;
        int ncol, c0, top, body, keys;
        bool right;
    };
    const Row rows[] = {
        {"", 2, 1, 0, {}, {}, 3, 0, 0, 1, 2, false},
        {"col", 0, 1, 2, 3, {}, 4, 0, 0, 1, 2, true},
        {"dock", 0, 1, 2, {}, {}, 3, 0, 0, 1, 2, true},
        {"big", 3, 2, 1, {}, 0, 4, 1, 1, 2, 3, false},
        {"wide", 2, 1, 0, {}, {}, 3, 0, 0, 1, 2, false},
    };
    for (const Row& r : rows) {
        const PosGrid g = pos_grid(r.key);
        EXPECT_EQ(g.prod_col, r.prod) << r.key;
        EXPECT_EQ(g.sash_col, r.sash) << r.key;
        EXPECT_EQ(g.cart_col, r.cart) << r.key;
        EXPECT_EQ(g.act_col, r.act) << r.key;
        EXPECT_EQ(g.rail_col, r.rail) << r.key;
        EXPECT_EQ(g.ncol, r.ncol) << r.key;
        EXPECT_EQ(g.c0, r.c0) << r.key;
        EXPECT_EQ(g.top_row, r.top) << r.key;
        EXPECT_EQ(g.body_row, r.body) << r.key;
        EXPECT_EQ(g.keys_row, r.keys) << r.key;
        EXPECT_EQ(g.sash_cart_right, r.right) << r.key;
    }
    EXPECT_FALSE(is_pos_layout("wide"));
    EXPECT_TRUE(is_pos_layout(""));
}

TEST(PosLayouts, CartWidthIsAWholeNumberClampedTo300To640) {
    const std::pair<Record, int> cases[] = {
        {"450", 450}, {"1000", 640}, {"100", 300}, {"520", 520}, {" 360 ", 360},
        {"abc", 450}, {"", 450},     {"12.5", 450}, {Record(), 450}, {Record(700), 640},
    };
    for (const auto& [stored, width] : cases) EXPECT_EQ(cart_width_of(stored), width) << stored.dump();
}

class SaleTillEntry : public PosTest {};

TEST_F(SaleTillEntry, WithoutAShiftTheClosedPanelShowsAndNothingIsCached) {
    open_pos();
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(window->_cached_page("pos"), nullptr);
    ASSERT_TRUE(till()._pos_tabs);
    EXPECT_EQ(till()._pos_tabs->size(), 1u);
    EXPECT_FALSE(till()._pos_alive());
}

TEST_F(SaleTillEntry, SecondVisitShowsTheCachedPageAgain) {
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    ui::Widget* first = page()->pos_container;
    EXPECT_EQ(window->_cached_page("pos"), first);
    EXPECT_TRUE(till()._pos_alive());
    window->_navigate("blank");
    loop::settle();
    EXPECT_FALSE(till()._pos_alive());
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->pos_container, first);
}

TEST_F(SaleTillEntry, AKioskUserGetsAFreshPageOnEveryVisit) {
    window->kiosk_user = true;
    open_shift();
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(window->_cached_page("pos"), nullptr);
    const std::string first = page()->pos_container->path();
    open_pos();
    ASSERT_NE(page(), nullptr);
    EXPECT_NE(page()->pos_container->path(), first);
}

}  // namespace
}  // namespace varokan::app::pos_test
