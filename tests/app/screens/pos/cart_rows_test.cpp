// The rows of the cart list: what a row shows of its line, that rows are rewritten only
// when their line changed and kept for the next lines, the flash of a line just added,
// the row's buttons, and the scroll position as rows come and go.
#include "app/look/colors.h"
#include "app/look/look.h"
#include "tests/app/screens/pos/cart_fixture.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Changes the cart, lets the panel redraw and reads the row widgets back from Tk. Changes go
// through the till's own calls or straight into window->cart.lines; the latter show only after
// _refresh_cart, or _refresh_cart_impl where the price sync must stay out. Rows are found by
// product id in _cart_rows, and the row of a line that left waits in _cart_spare_rows for the next
// new line, so one frame can serve several products in turn. The flash and the scrolling end on
// timers, so those tests wait on the event loop before they look.
class CartRows : public CartTest {
  protected:
    // at() throws for a product without a row, so a missing row fails the test instead of adding
    // an empty entry to the page's map.
    CartRow& row(const std::string& pid) { return page()->_cart_rows.at(pid); }
    std::vector<std::string> texts(const CartRow& r) {
        return {tk_text(r.name), tk_text(r.qty), tk_text(r.calc), tk_text(r.sum), tk_text(r.stock)};
    }
    // The optional parts of a row exist even when they are not shown, so existence proves nothing.
    // Tk names no geometry manager for a widget that is not packed.
    bool placed(ui::Widget* w) { return ui::Tk::get().call({"winfo", "manager", w->path()}) == "pack"; }
    // The buttons of the controls line, in building order: −, +, 🗑, ％ (labels among them).
    std::vector<ui::Widget*> controls(const CartRow& r) {
        // The pointers are borrowed: the row keeps its widgets, and the vector is good only as
        // long as they live.
        std::vector<ui::Widget*> out;
        for (const auto& c : r.controls->children()) out.push_back(c.get());
        return out;
    }
    void click(ui::Widget* w) {
        // The loop settles before the click so that the row is laid out, and again after it so
        // that work the handler put off is done before the caller checks.
        loop::settle();
        ui::Tk::get().call({"event", "generate", w->path(), "<Button-1>"});
        loop::settle();
    }
    ui::ScrollableFrame* scroll() { return dynamic_cast<ui::ScrollableFrame*>(page()->cart_scroll); }
};

TEST_F(CartRows, WhatARowShows) {
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    EXPECT_EQ(texts(row(plov)), (std::vector<std::string>{"Çörək", "2", " × 0.80 ₼", "1.60 ₼", "stok 50"}));
    EXPECT_FALSE(placed(row(plov).disc));
    EXPECT_FALSE(placed(row(plov).info));
    EXPECT_FALSE(placed(row(plov).code));

    // A discount shows its own line above the controls.
    window->cart.lines[0].disc = discount_rule_of(Record{{"type", "percent"}, {"value", 10}, {"promo", true}});
    till()._refresh_cart();
    // Ten percent of 2 × 0.80 is 0.16; the promo member of the rule adds "aksiya".
    EXPECT_EQ(tk_text(row(plov).disc), "％ −0.16 ₼ (10% aksiya)");
}

TEST_F(CartRows, TheLineTable) {
    const std::string rice = good("Düyü", 2.4, 1, {{"weighed", 1}, {"unit", "kq"}, {"cost", 1.9}});
    struct Case {
        const char* name;
        Record change;  // members put into the line
        bool cost, wholesale;
        std::string calc, info;
    };
    // The first flag brings the purchase price into the info line, the second the wholesale and
    // retail prices. The rice has no wholesale price, hence the dash. The retail figure is the
    // line's "retail" member, 2.60, and falls back to the price, 2.40, where the line has none.
    const Case cases[] = {
        {"plain", Record::object(), false, false, " kq × 2.40 ₼", ""},
        {"last price", {{"ws", "son"}, {"retail", 2.6}}, false, false, " kq × 2.40 ₼  · son qiymət", ""},
        {"typed", {{"ws", "manual"}, {"retail", 2.6}}, false, false, " kq × 2.40 ₼  · ✎ dəyişdirilib", ""},
        {"both prices", {{"ws", "topdan"}, {"retail", 2.6}}, true, true, " kq × 2.40 ₼  · topdan",
         "alış 1.90 ₼   ·   topdan —   ·   satış 2.60 ₼"},
        {"wholesale only", Record::object(), false, true, " kq × 2.40 ₼", "topdan —   ·   satış 2.40 ₼"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->cart.lines.clear();
        ASSERT_TRUE(till()._add_to_cart(rice));
        for (auto it = c.change.begin(); it != c.change.end(); ++it) window->cart.lines[0].rest[it.key()] = it.value();
        till()._ws_flags = std::make_pair(c.cost, c.wholesale);
        // The rows alone: the price sync of a full redraw would take the price sources set
        // by hand here back to retail, as there is no wholesale buyer.
        till().cart_panel()._refresh_cart_impl();
        const CartRow& r = row(rice);
        EXPECT_EQ(tk_text(r.calc), c.calc);
        // Two blanks and a dot occur in calc only when a price source is named there, and such a
        // line is blue instead of muted.
        const bool marked = c.calc.find("  ·") != std::string::npos;
        EXPECT_EQ(tk_opt(r.calc, "-fg"), marked ? std::string(COLOR_BLUE) : till().ctx().look()._muted());
        EXPECT_EQ(placed(r.info), !c.info.empty());
        if (!c.info.empty()) {
            EXPECT_EQ(tk_text(r.info), c.info);
        }
    }
}

TEST_F(CartRows, ABoxLineAndAShortLine) {
    const std::string su = good("Su", 1.0, 20, {{"box_qty", 6}, {"box_price", 5.4}});
    ASSERT_TRUE(till()._add_to_cart(su, "box"));
    ASSERT_TRUE(till()._mk_set(0, "box", 2));
    // Two boxes at 5.40 make 10.80; the piece price of 1.00 plays no part, as 12 pieces would cost
    // 12.00.
    EXPECT_EQ(tk_text(row(su).qty), "2 qt");
    EXPECT_EQ(tk_text(row(su).calc), " × 5.40 ₼ / qutu");
    EXPECT_EQ(tk_text(row(su).sum), "10.80 ₼");
    EXPECT_EQ(tk_text(row(su).name), "Su (2 qutu)");

    // The line holds more than is left to sell (sold elsewhere meanwhile).
    window->cart.lines[0].product.record["stock"] = 11.0;
    // The warning compares pieces, not boxes: two boxes of 6 are 12, one more than the 11 in
    // stock.
    till()._refresh_cart();
    EXPECT_EQ(tk_text(row(su).stock), "stok 11 ⚠");
    EXPECT_EQ(tk_opt(row(su).stock, "-fg"), COLOR_RED);
    // Short of 12 by a rounding error only, which must not raise the warning.
    window->cart.lines[0].product.record["stock"] = 12.0 - 1e-10;
    till()._refresh_cart();
    EXPECT_EQ(tk_text(row(su).stock).find("⚠"), std::string::npos);
}

TEST_F(CartRows, RowsAreRewrittenOnlyWhenTheirLineChanged) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    ASSERT_TRUE(till()._add_to_cart(milk));
    const std::string plov_frame = row(plov).frame->path();
    // A mark the update would overwrite: an untouched row keeps it.
    ui::Tk::get().call({row(plov).sum->path(), "configure", "-text", "untouched"});
    // Both calls redraw the cart, one with a new line and one with a changed one, while the
    // bread's line stays as it was.
    ASSERT_TRUE(till()._add_to_cart(tea));
    ASSERT_TRUE(till()._add_to_cart(milk));
    EXPECT_EQ(tk_text(row(plov).sum), "untouched");
    EXPECT_EQ(row(plov).frame->path(), plov_frame);
    EXPECT_EQ(tk_text(row(milk).qty), "2");

    // A row of a line that left is kept aside and taken up by the next new line.
    dialogs->answer = true;
    till()._remove_from_cart(plov);
    EXPECT_EQ(page()->_cart_spare_rows.size(), 1u);
    const std::string su = good("Su", 0.6, 9);
    ASSERT_TRUE(till()._add_to_cart(su));
    EXPECT_EQ(row(su).frame->path(), plov_frame);
    EXPECT_EQ(tk_text(row(su).name), "Su");
    // The row taken up again goes to the bottom with its new line, not back to the place the bread
    // had.
    EXPECT_EQ(page()->_cart_row_order, (std::vector<std::string>{milk, tea, su}));
    const std::string slaves = ui::Tk::get().call({"pack", "slaves", scroll()->inner()});
    // pack slaves lists the paths from top to bottom, so the smaller offset in the text is the
    // higher row.
    EXPECT_LT(slaves.find(row(tea).frame->path()), slaves.find(plov_frame));
}

TEST_F(CartRows, AnotherHeldSaleReordersTheRows) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    ASSERT_TRUE(till()._add_to_cart(milk));
    // The second sale holds the same two goods in the opposite order.
    till()._pos_new_tab();
    ASSERT_TRUE(till()._add_to_cart(milk));
    ASSERT_TRUE(till()._add_to_cart(plov));
    const std::string slaves = ui::Tk::get().call({"pack", "slaves", scroll()->inner()});
    EXPECT_LT(slaves.find(row(milk).frame->path()), slaves.find(row(plov).frame->path()));
    // Both products already have rows at this switch, so none is added or dropped; the change of
    // order alone has to make the panel pack them anew.
    till().held_sales()._pos_switch_tab(0);
    const std::string back = ui::Tk::get().call({"pack", "slaves", scroll()->inner()});
    EXPECT_LT(back.find(row(plov).frame->path()), back.find(row(milk).frame->path()));
}

TEST_F(CartRows, TheLineJustAddedFlashes) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    const CartRow& r = row(plov);
    EXPECT_NE(tk_opt(r.frame, "-bg"), r.bg);
    EXPECT_EQ(tk_opt(r.sum, "-bg"), tk_opt(r.frame, "-bg"));
    // The redraw that paints the row also uses up the pending id; left set, it would start the
    // flash again at the next redraw.
    EXPECT_FALSE(till().till_state().cart_flash_pid.has_value());
    EXPECT_EQ(window->times_scheduled("_cart_flash_end"), 1);
    loop::wait(1600);
    EXPECT_EQ(tk_opt(r.frame, "-bg"), r.bg);
    // The − and + buttons keep the page background through the paint.
    const std::vector<ui::Widget*> c = controls(r);
    // Painting by hand with a colour of the test's own separates the widgets that follow the paint
    // from those that keep their background.
    till().cart_panel()._cart_row_paint(r, "#123456");
    EXPECT_NE(tk_opt(c[0], "-bg"), "#123456");
    EXPECT_EQ(tk_opt(c[0], "-text"), "−");
    EXPECT_EQ(tk_opt(r.stock, "-bg"), "#123456");
}

// A row put aside in the middle of its flash comes back in its resting colour.
TEST_F(CartRows, ARowTakenUpAgainCarriesNoFlash) {
    ASSERT_TRUE(till()._add_to_cart(plov));
    till()._remove_from_cart(plov);
    loop::wait(1600);
    // The line is put in directly because _add_to_cart would start a flash of its own and hide one
    // left over from the bread.
    window->cart.lines = cart_of(Record::array({Record{{"product", till()._mk_live(cart_line_of(Record{{"product", {{"id", milk}}}}))},
                                         {"quantity", 1},
                                         {"disc", nullptr}}}));
    till()._refresh_cart();
    EXPECT_EQ(tk_opt(row(milk).frame, "-bg"), row(milk).bg);
    EXPECT_EQ(tk_opt(row(milk).name, "-bg"), row(milk).bg);
}

TEST_F(CartRows, TheRowButtonsActOnTheirOwnLine) {
    ASSERT_TRUE(till()._add_to_cart(plov, 2));
    ASSERT_TRUE(till()._add_to_cart(milk));
    // Fetched once for all the clicks: a quantity change rewrites the row in place, so the widgets
    // stay the same.
    const std::vector<ui::Widget*> c = controls(row(plov));
    ASSERT_GE(c.size(), 5u);
    click(c[2]);  // +
    EXPECT_DOUBLE_EQ(qty(plov), 3);
    click(c[0]);  // −
    EXPECT_DOUBLE_EQ(qty(plov), 2);
    // Set before the click, since the question is answered while the click is being handled.
    dialogs->answer = true;
    ui::Widget* bin = nullptr;
    for (ui::Widget* w : c)
        if (tk_text(w) == "🗑") bin = w;
    ASSERT_NE(bin, nullptr);
    click(bin);
    EXPECT_TRUE(line(plov).is_null());
    EXPECT_DOUBLE_EQ(qty(milk), 1);
}

TEST_F(CartRows, TheScrollFollowsTheRows) {
    std::vector<std::string> goods;
    // Enough rows to outgrow the visible part; in a list that fits, the top and the end would be
    // the same place.
    for (int i = 0; i < 25; ++i) goods.push_back(good("Mal " + std::to_string(i), 1.0, 50));
    for (const std::string& g : goods) ASSERT_TRUE(till()._add_to_cart(g));
    loop::wait(100);
    EXPECT_NEAR(scroll()->view().second, 1.0, 1e-6) << "a new line scrolls to the end";
    scroll()->scroll_to(0.3);
    // Read back instead of taken as 0.3, so the later check compares with the place the list
    // really took.
    const double top = scroll()->view().first;
    till()._update_cart_qty(goods[3], 1);
    loop::wait(100);
    EXPECT_NEAR(scroll()->view().first, top, 1e-6) << "a changed quantity keeps the place";
    window->cart.lines.clear();
    till()._refresh_cart();
    loop::wait(100);
    EXPECT_EQ(scroll()->view().first, 0.0) << "an emptied cart shows the top";
}

TEST_F(CartRows, ANarrowCartStillWrapsTheNameAt90) {
    // Written straight into the field, below the 300 that a kept width is raised to, and before
    // the line is added so that the row is filled at this width.
    till().cart_panel()._cart_width = 200;
    ASSERT_TRUE(till()._add_to_cart(plov));
    // The 90 is in unscaled units while Tk answers in pixels: at a scaling of 1.5 the expected
    // value is 135.
    EXPECT_EQ(std::stol(tk_opt(row(plov).name, "-wraplength")), std::lround(90 * row(plov).name->scaling()));
}

// The assertions here only see that the goods go in; the look of the rows is left to the saved
// pictures.
class CartRowsPictures : public CartTest {};

TEST_F(CartRowsPictures, RowsBoxLinesAndDiscountsLightAndDark) {
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col"}) {
            // Set before build so that the new screen is made in the colours of this mode.
            ui::set_appearance_mode(mode);
            build(layout);
            till()._promo_pct = 10;
            ASSERT_TRUE(till()._add_to_cart(good("Lavaş Təndir", 0.5, 50, {{"discount_eligible", 1}}), 2));
            // The promotion was on just while the first product went in, so the later lines carry
            // no promo discount.
            till()._promo_pct = 0;
            ASSERT_TRUE(till()._add_to_cart(milk));
            const std::string su = good("Su Sirab 1.5 L", 1.0, 40, {{"box_qty", 6}, {"box_price", 5.4}});
            ASSERT_TRUE(till()._add_to_cart(su, "box"));
            // The second box joins the line of the first. That keeps the cart at four lines, and
            // the indexes 1 and 3 used below depend on it.
            ASSERT_TRUE(till()._add_to_cart(su, "box"));
            const std::string few = good("Qatıq Atena 500 q", 1.45, 1);
            ASSERT_TRUE(till()._add_to_cart(few));
            window->cart.lines[3].product.record["stock"] = 0.0;  // sold elsewhere meanwhile
            window->cart.lines[1].rest["ws"] = "son";
            window->cart.lines[1].rest["retail"] = 2.35;
            window->cart.lines[1].product.price = 2.1;
            till()._ws_flags = std::make_pair(true, true);
            till()._refresh_cart();
            loop::wait(1700);  // past the flash
            picture(std::string("cart_rows_") + (*layout ? layout : "classic") + "_" + mode);
        }
    // The mode belongs to the whole process and the last round leaves it dark; later tests would
    // start that way.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
