// The cart panel's refresh as a whole: the extras an emptied sale drops, the highlight of
// the line just added or changed, the pencil of an editable price, the customer display
// that follows the cart, and a failing redraw that still gives the palette back and
// serves the display before its error reaches the caller.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "tests/app/screens/pos/cart_fixture.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// A till with a customer display: it notes what it was asked to draw, and can be made to
// fail the drawing.
class DisplayTill : public SaleTill {
  public:
    using SaleTill::SaleTill;
    bool _cd_alive() override { return display_open; }
    void _cd_draw(const Record& state) override {
        drawn.push_back(state);
        if (fail) throw std::runtime_error("the display is gone");
    }
    bool display_open = true;
    bool fail = false;
    Records drawn;
};

class CartPanel : public CartTest {
  protected:
    CartPanel() {
        pos_test_till = [](AppContext& ctx, TillHost& host) { return std::make_unique<DisplayTill>(ctx, host); };
    }
    ~CartPanel() override { pos_test_till = nullptr; }
    void TearDown() override {
        ui::set_appearance_mode("light");
        CartTest::TearDown();
    }
    DisplayTill& shown() { return dynamic_cast<DisplayTill&>(till()); }
    CartRow& row(const std::string& pid) { return page()->_cart_rows.at(pid); }
    std::string bg(const std::string& pid) { return tk_opt(row(pid).frame, "-bg"); }
    std::string tint() { return till().ctx().look()._tint(till().ctx().look()._accent(), 0.22); }
};

TEST_F(CartPanel, AnEmptiedSaleDropsItsDiscountBonusAndGiftCard) {
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    till()._cart_gift_take(Record{{"code", "G-1"}, {"balance", 5.0}});
    window->cart.discount = discount_rule_of(Record{{"type", "percent"}, {"value", 5}});
    till().cart_bonus = 0.5;
    window->cart.lines.clear();
    till()._refresh_cart();
    EXPECT_TRUE(!window->cart.discount);
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_TRUE(till().till_state().cart_gift.is_null());
    // The next sale does not pay from the last customer's card.
    ASSERT_TRUE(till()._add_to_cart(milk));
    EXPECT_TRUE(till()._cart_gift_active().is_null());
}

TEST_F(CartPanel, TheEmptyCartTextIsMadeOnceAndAPendingHighlightWaits) {
    till()._refresh_cart();
    till()._refresh_cart();
    ASSERT_NE(page()->cart_empty_label, nullptr);
    int labels = 0;
    for (const auto& child : page()->cart_scroll->children())
        labels += child->kind() == "label";
    EXPECT_EQ(labels, 1);
    EXPECT_EQ(tk_text(page()->cart_empty_label), "Səbət boşdur\n\nBarkodu oxudun və ya\nməhsula klikləyin");
    EXPECT_EQ(tk_opt(page()->cart_empty_label, "-fg"), till().ctx().look()._muted());

    till().till_state().cart_flash_pid = plov;
    till()._refresh_cart();
    EXPECT_EQ(till().till_state().cart_flash_pid, plov) << "nothing to highlight in an empty cart";
    // A product the cart does not hold: consumed, nothing highlighted.
    ASSERT_TRUE(till()._add_to_cart(milk));
    loop::wait(1600);
    till().till_state().cart_flash_pid = tea;
    till()._refresh_cart();
    EXPECT_FALSE(till().till_state().cart_flash_pid.has_value());
    EXPECT_EQ(bg(milk), row(milk).bg);
}

TEST_F(CartPanel, ALaterHighlightRestoresTheEarlierRowAtOnce) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    EXPECT_EQ(bg(plov), tint());
    loop::wait(700);
    ASSERT_TRUE(till()._add_to_cart(milk));
    EXPECT_EQ(bg(plov), row(plov).bg) << "the first row gets its colour back at once";
    EXPECT_EQ(bg(milk), tint());
    loop::wait(1000);  // the first timer would have ended by now: it was cancelled
    EXPECT_EQ(bg(milk), tint());
    ASSERT_TRUE(till()._add_to_cart(milk));  // the same row again: the time counts anew
    loop::wait(1000);
    EXPECT_EQ(bg(milk), tint());
    loop::wait(700);
    EXPECT_EQ(bg(milk), row(milk).bg);
}

TEST_F(CartPanel, AnEditablePriceCarriesThePencil) {
    struct Case {
        const char* what;
        const char* ws;
        bool editable;
        std::string calc;
        bool blue;
    };
    const Case cases[] = {
        {"plain, fixed", "", false, " × 0.80 ₼", false},
        {"plain, editable", "", true, " × 0.80 ₼  ✎", true},
        {"last price, editable", "son", true, " × 0.80 ₼  · son qiymət  ✎", true},
        {"typed, editable", "manual", true, " × 0.80 ₼  · ✎ dəyişdirilib  ✎", true},
    };
    ASSERT_TRUE(till()._add_to_cart(plov));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window->cart.lines[0].rest["ws"] = c.ws;
        till()._price_edit = c.editable;
        // The rows alone: the price sync of a full redraw reads the switch from the shop.
        till().cart_panel()._refresh_cart_impl();
        EXPECT_EQ(tk_text(row(plov).calc), c.calc);
        EXPECT_EQ(tk_opt(row(plov).calc, "-fg"), c.blue ? std::string(COLOR_BLUE) : till().ctx().look()._muted());
    }
    store().set_meta("pos_price_edit", "1");
    window->cart.lines[0].rest["ws"] = "";
    till()._refresh_cart();  // the shop's switch turned on refills the row
    EXPECT_EQ(tk_text(row(plov).calc), " × 0.80 ₼  ✎");
}

TEST_F(CartPanel, TheCustomerDisplayFollowsTheCartOnlyWhenItChanged) {
    shown().drawn.clear();
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    ASSERT_EQ(shown().drawn.size(), 1u);
    const Record& state = shown().drawn.back();
    EXPECT_EQ(state["lines"][0]["name"], "Çörək");
    EXPECT_EQ(state["lines"][0]["sum"], 1.6);
    EXPECT_EQ(state["total"], 1.6);
    till()._refresh_cart();  // nothing new to show
    EXPECT_EQ(shown().drawn.size(), 1u);
    till()._cd_push(true);
    EXPECT_EQ(shown().drawn.size(), 2u);
    window->cart.discount = discount_rule_of(Record{{"type", "percent"}, {"value", 10}});
    till()._refresh_cart();
    ASSERT_EQ(shown().drawn.size(), 3u);
    EXPECT_EQ(shown().drawn.back()["discount"], 0.16);
    EXPECT_EQ(shown().drawn.back()["rule"], "10%");

    shown().display_open = false;
    ASSERT_TRUE(till()._add_to_cart(milk));
    EXPECT_EQ(shown().drawn.size(), 3u) << "no window, nothing drawn";
}

TEST_F(CartPanel, AFailingDisplayNeverFailsTheRedraw) {
    shown().fail = true;
    EXPECT_NO_THROW(till()._add_to_cart(plov));
    EXPECT_EQ(text_of(page()->cart_count_label), "1 çeşid");
    shown().fail = false;
    const size_t tries = shown().drawn.size();
    till()._refresh_cart();
    EXPECT_EQ(shown().drawn.size(), tries + 1) << "what failed to show is shown at the next redraw";
    till()._refresh_cart();
    EXPECT_EQ(shown().drawn.size(), tries + 1);
}

TEST_F(CartPanel, AFailingRedrawGivesThePaletteBackAndServesTheDisplayFirst) {
    store().set_meta("cart_theme", "C");
    build("col");
    const std::optional<Record> before = till().host().palette();
    ASSERT_TRUE(till()._add_to_cart(plov));
    shown().drawn.clear();
    // The subtotal label is gone under the panel's feet: the pass fails there.
    ui::Tk::get().call({"destroy", page()->cart_subtotal_label->path()});
    window->cart.lines[0].quantity = 3;
    EXPECT_ANY_THROW(till()._refresh_cart());
    EXPECT_EQ(till().host().palette(), before);
    EXPECT_EQ(shown().drawn.size(), 1u);
    EXPECT_EQ(text_of(page()->cart_count_label), "1 çeşid") << "the steps before the failure stand";
}

TEST_F(CartPanel, ARowDestroyedFromOutsideIsBuiltAgainAtTheBottom) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    ASSERT_TRUE(till()._add_to_cart(milk));
    window->scheduled.clear();
    ui::Tk::get().call({"destroy", row(milk).frame->path()});
    till()._refresh_cart();
    EXPECT_TRUE(row(milk).frame->exists());
    EXPECT_EQ(tk_text(row(milk).name), "Süd 1 L");
    EXPECT_EQ(window->times_scheduled("_cart_scroll_bottom"), 1);
}

class CartPanelPictures : public CartPanel {};

TEST_F(CartPanelPictures, DiscountAndBonusRowsLightAndDark) {
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock"}) {
            ui::set_appearance_mode(mode);
            build(layout);
            ASSERT_TRUE(till()._add_to_cart(plov, 3));
            ASSERT_TRUE(till()._add_to_cart(milk));
            ASSERT_TRUE(till()._add_to_cart(tea, 2));
            window->cart.lines[1].disc = discount_rule_of(Record{{"type", "percent"}, {"value", 10}});
            window->cart.discount = discount_rule_of(Record{{"type", "amount"}, {"value", 1}});
            varokan::testing::insert_customer(db(), std::string("c-") + mode + layout, "Aysel Məmmədova",
                                              Record{{"bonus", 4}});
            till().cart_customer = store().get_customer(std::string("c-") + mode + layout);
            till().cart_bonus = 2.0;
            till()._refresh_cart();
            loop::wait(1700);  // past the highlight
            loop::screenshot(std::string("cart_panel_") + (*layout ? layout : "classic") + "_" + mode,
                             page()->_pos_cart_frame->path());
        }
}

}  // namespace
}  // namespace varokan::app::pos_test
