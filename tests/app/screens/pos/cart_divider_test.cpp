// The cart column divider: the width is kept for this computer in its network file (the
// rest of the file kept), read back at the next build, with the shop's older setting as the
// start of a computer that keeps none; a drag without the cart frame measures on the page.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "net/network_config.h"
#include "tests/app/screens/pos/pos_fixture.h"

namespace varokan::app::pos_test {
namespace {

using varokan::testing::run_sql;

class CartDivider : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
    }
    void write_network(const Record& cfg) {
        std::ofstream(dir.path() / "network.json") << cfg.dump();
        window->shell_choice()._lay_cache.reset();
    }
    void rebuild() {
        window->_invalidate_views();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
};

TEST_F(CartDivider, TheWidthComesFromThisComputerElseFromTheShopsOlderSetting) {
    struct Case {
        Record kept;  // null: the network file has no width
        Record shop;  // null: no shop setting
        int width;
    };
    const Case cases[] = {
        {nullptr, nullptr, 450}, {nullptr, "520", 520}, {380, "520", 380},
        {"abc", "520", 450},     {1000, nullptr, 640},  {"310", nullptr, 310},
        {120, nullptr, 300},     {nullptr, "12.5", 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept.dump() + " / " + c.shop.dump());
        Record cfg{{"pos_layout", "col"}};
        if (!c.kept.is_null()) cfg["pos_cart_w2"] = c.kept;
        write_network(cfg);
        run_sql(db(), "DELETE FROM meta WHERE key = 'pos_cart_w2'");
        if (!c.shop.is_null()) store().set_meta("pos_cart_w2", c.shop);
        rebuild();
        EXPECT_EQ(till().cart_panel()._cart_width, c.width);
    }
}

TEST_F(CartDivider, ReleasingKeepsTheWidthForThisComputerAndTheNextBuildOpensWithIt) {
    write_network(Record{{"pos_layout", "col"}, {"host", "192.168.1.20"}, {"tile_size", "L"}});
    rebuild();
    till().cart_panel()._sash_release(ui::Event{});  // no move: the width in force is written anyway
    Record cfg = net::load_config();
    EXPECT_EQ(cfg.value("pos_cart_w2", Record()), 450);
    EXPECT_EQ(cfg.value("host", Record()), "192.168.1.20") << "the rest of the file stays";
    EXPECT_EQ(cfg.value("tile_size", Record()), "L");

    ui::Frame* cart = page()->_pos_cart_frame;
    ui::Event e;
    e.x_root = cart->root_x() + cart->width() - cart->px(520);  // cart right of the divider
    till().cart_panel()._sash_drag(e);
    ASSERT_EQ(till().cart_panel()._cart_width, 520);
    till().cart_panel()._sash_release(ui::Event{});
    EXPECT_EQ(net::load_config().value("pos_cart_w2", Record()), 520);
    EXPECT_EQ(store().get_meta("pos_cart_w2", "none"), "none") << "not a shop setting";
    rebuild();
    EXPECT_EQ(till().cart_panel()._cart_width, 520);
}

TEST_F(CartDivider, AFileThatIsNotSettingsIsLeftAloneAndTheTillSaysSo) {
    set_layout("");
    rebuild();
    std::ofstream(dir.path() / "network.json") << "{ yarımçıq";
    till().cart_panel()._sash_release(ui::Event{});
    std::ifstream in(dir.path() / "network.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{ yarımçıq");
    EXPECT_EQ(text_of(page()->scan_msg), "Səbətin eni bu kompüterdə yadda saxlanmadı");
}

TEST_F(CartDivider, WithoutTheCartFrameTheDragIsMeasuredOnThePage) {
    struct Case {
        std::string layout;
        int wanted;
    };
    for (const Case& c : {Case{"", 500}, Case{"col", 360}}) {
        SCOPED_TRACE(c.layout);
        set_layout(c.layout);
        rebuild();
        ui::Frame* box = page()->pos_container;
        const int col = till().cart_panel()._cart_col;
        page()->_pos_cart_frame = nullptr;  // as a layout without its own cart frame
        ui::Event e;
        e.x_root = col == 0 ? box->root_x() + box->px(c.wanted)
                            : box->root_x() + box->width() - box->px(c.wanted);
        till().cart_panel()._sash_drag(e);
        EXPECT_EQ(till().cart_panel()._cart_width, c.wanted);
    }
}

TEST_F(CartDivider, ADragWhileTheSaleScreenIsNotShownChangesNothing) {
    set_layout("");
    rebuild();
    ui::Frame* cart = page()->_pos_cart_frame;
    ui::Event e;
    e.x_root = cart->root_x() + cart->px(600);
    window->_navigate("blank");
    loop::settle();
    till().cart_panel()._sash_drag(e);
    EXPECT_EQ(till().cart_panel()._cart_width, 450);
}

}  // namespace
}  // namespace varokan::app::pos_test
