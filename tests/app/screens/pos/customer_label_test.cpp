// The customer label under the cart: the texts of the classic cart and of the other
// layouts, the fresh figures read from the store at each refresh, and the cart palette.
#include "app/screens/pos/cart_palette_scope.h"
#include "tests/app/screens/pos/line_dialog_fixture.h"

namespace varokan::app::pos_test {
namespace {

class CustomerLabel : public LineDialogTest {
  protected:
    void build(const std::string& layout) {
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        ASSERT_NE(page(), nullptr);
        ASSERT_NE(page()->cart_customer_label, nullptr);
    }
    // The label's whole text (what is shown is it, or its start cut to the label's room).
    std::string label() { return page()->cart_customer_text; }
    std::string shown() { return text_of(page()->cart_customer_label); }
    std::string color() { return page()->cart_customer_label->cget("text_color").get<std::string>(); }
};

TEST_F(CustomerLabel, TextsOfTheClassicCartAndOfTheOtherLayouts) {
    const std::string name25 = "Rəşad Əliyev Məmmədoğlu Q";  // 25 characters
    struct Case {
        std::string what;
        Record customer;  // of no id the store knows: shown as it is held
        std::string classic, other;
    };
    const Case cases[] = {
        {"retail", Record{{"id", "x1"}, {"name", name25}, {"bonus", 4.5}},
         "👤 Rəşad Əliyev Məmmədo  ·  bonus 4.50 ₼", name25 + "  •  bonus 4.50 ₼"},
        {"wholesale with debt", Record{{"id", "x2"}, {"name", "Nar"}, {"bonus", 1234.5}, {"wholesale", 1}, {"debt", 80}},
         "🏷 Nar  ·  bonus 1,234.50 ₼", "🏷 TOPDAN  Nar  •  bonus 1,234.50 ₼  •  borc 80.00 ₼"},
        {"debt of a cent", Record{{"id", "x3"}, {"name", "Nar"}, {"bonus", 0}, {"debt", 0.01}},
         "👤 Nar  ·  bonus 0.00 ₼", "Nar  •  bonus 0.00 ₼  •  borc 0.01 ₼"},
        {"debt of less than half a cent", Record{{"id", "x4"}, {"name", "Nar"}, {"bonus", 0}, {"debt", 0.004}},
         "👤 Nar  ·  bonus 0.00 ₼", "Nar  •  bonus 0.00 ₼"},
        {"no debt, no bonus", Record{{"id", "x5"}, {"name", "Nar"}}, "👤 Nar  ·  bonus 0.00 ₼", "Nar  •  bonus 0.00 ₼"},
    };
    for (const char* layout : {"", "col"}) {
        build(layout);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(layout) + ": " + c.what);
            till().cart_customer = c.customer;
            till()._pos_customer_label_refresh();
            EXPECT_EQ(label(), *layout ? c.other : c.classic);
            EXPECT_EQ(color(), window->look()._text());
        }
        till().cart_customer = nullptr;
        till()._pos_customer_label_refresh();
        EXPECT_EQ(label(), *layout ? "müştəri seçilməyib" : "👤 müştəri seçilməyib");
        EXPECT_EQ(color(), window->look()._muted());
    }
}

// The classic cart's header gives the label what the title and the count leave: a text
// longer than that is cut with "…" to its room, and a wider room shows more of it again.
TEST_F(CustomerLabel, ALongTextIsCutToItsRoomAndGrowsBackWithIt) {
    build("");
    till().cart_customer = Record{{"id", "x1"}, {"name", "Rəşad Əliyev Məmmədoğlu Q"}, {"bonus", 123456.5}};
    auto room = [&] { return std::stoi(ui::Tk::get().call({"winfo", "width", page()->cart_customer_label->path()})); };
    auto need = [&] { return std::stoi(ui::Tk::get().call({"winfo", "reqwidth", page()->cart_customer_label->path()})); };
    std::vector<std::string> seen;
    for (int cart_width : {300, 700}) {
        SCOPED_TRACE(cart_width);
        page()->cart_customer_label->configure(Record{{"width", 1}});
        till()._pos_customer_label_refresh();
        window->geometry(std::to_string(cart_width + 600) + "x700");
        loop::wait(100);
        const std::string full = label(), now = shown();
        seen.push_back(now);
        if (now != full) {
            ASSERT_GE(now.size(), 3u);
            EXPECT_EQ(now.substr(now.size() - 3), "…");
            EXPECT_EQ(full.rfind(now.substr(0, now.size() - 3), 0), 0u);
        }
        EXPECT_LE(need(), room() + 1);
    }
    EXPECT_LE(seen[0].size(), seen[1].size());
    EXPECT_NE(seen[0], label()) << "the narrow cart cuts it";
}

TEST_F(CustomerLabel, EachRefreshReadsTheCustomerAgain) {
    build("col");
    const Record made = store().add_customer("Səbinə Hüseynova", "0505550101");
    const Record c = store().get_customer(made.is_object() ? made["id"] : made);
    till().cart_customer = c;
    till()._refresh_cart();
    EXPECT_EQ(label(), "Səbinə Hüseynova  •  bonus 0.00 ₼");
    store().set_customer_bonus(c["id"], 7.25);
    till()._refresh_cart();
    EXPECT_EQ(label(), "Səbinə Hüseynova  •  bonus 7.25 ₼");
    EXPECT_EQ(till().cart_customer["bonus"], 7.25);  // the sale's customer is the fresh record
}

TEST_F(CustomerLabel, AGoneLabelEndsTheRefreshQuietly) {
    build("");
    page()->cart_customer_label->destroy();
    page()->cart_customer_label = nullptr;
    till().cart_customer = Record{{"id", "x1"}, {"name", "Nar"}};
    EXPECT_NO_THROW(till()._pos_customer_label_refresh());
}

TEST_F(CustomerLabel, DrawnInTheCartPaletteWhichIsPutBackAfterwards) {
    store().set_meta("cart_theme", "C");
    window->look().cart_theme_key.reset();
    build("");
    std::string cart_text;
    {
        CartPaletteScope palette(till().host());
        cart_text = window->look()._text();
    }
    const std::string window_text = window->look()._text();
    ASSERT_NE(cart_text, window_text);

    till().cart_customer = Record{{"id", "x1"}, {"name", "Nar"}};
    const std::optional<Record> before = window->state.pal;
    till()._pos_customer_label_refresh();
    EXPECT_EQ(color(), cart_text);
    EXPECT_EQ(window->state.pal, before);
    EXPECT_EQ(window->look()._text(), window_text);
}

}  // namespace
}  // namespace varokan::app::pos_test
