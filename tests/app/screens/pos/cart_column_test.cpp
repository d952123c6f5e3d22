// The cart column and its totals in the four layouts, and the cart services the sale screen
// calls: adding goods, the refresh of lines and amounts, clearing with the cart-delete
// permission, the quantity of the last line and the cart palette.
#include <cmath>
#include <limits>

#include "app/look/colors.h"
#include "app/look/window_look.h"
#include "store/pricing.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/scrollable_frame.h"
#include "ui/theme.h"

namespace varokan::app::pos_test {
namespace {

// Drives the cart column of the sale screen in its four layouts: "" (classic), "col", "dock" and
// "big". build() makes a new page in the given layout; a test then changes the cart through till()
// or directly in window->cart and reads the widgets back through Tk. Lines changed directly show
// after _refresh_cart, while _add_to_cart brings the column up to date itself. Each build replaces
// the page but not the cart, so page pointers must be fetched again after it, and loops over
// layouts empty the cart where leftover lines would matter.
class CartColumn : public PosTest {
  protected:
    // The sale screen built fresh in `layout` with the user's shift open.
    void build(const std::string& layout) {
        // A test may build several times, so the shift is opened just when the user has none.
        if (store().open_shift_for("admin1").is_null()) open_shift();
        // Dropping the views makes open_pos build the page again instead of showing the old one,
        // and the layout has to be set before that build.
        window->_invalidate_views();
        set_layout(layout);
        open_pos();
        // A failed ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_NE(page(), nullptr);
    }
    // A word of Tk's `grid info` of `w` ("-row", "-column"...).
    static int grid_value(ui::Widget* w, const std::string& key) {
        // Tk answers with words such as "-column 0 -row 2 -rowspan 1". The space added to the key
        // keeps "-row" from matching "-rowspan".
        const std::string words = ui::Tk::get().call({"grid", "info", w->outer()});
        const size_t at = words.find(key + " ");
        // A widget not placed by grid has no such word, and -1 tells that apart from row or column
        // 0.
        if (at == std::string::npos) return -1;
        // Reading starts right after the key and its space, and atoi stops at the next word, so "2
        // -rowspan 1" gives 2.
        return std::atoi(words.c_str() + at + key.size() + 1);
    }
    static int row_weight(ui::Widget* grid, int row) {
        return std::stoi(ui::Tk::get().call({"grid", "rowconfigure", grid->inner(), row, "-weight"}));
    }
    static int column_minsize(ui::Widget* grid, int col) {
        // Tk answers in screen pixels, so a width from the settings has to go through px() before
        // it is compared with this.
        return std::stoi(ui::Tk::get().call({"grid", "columnconfigure", grid->inner(), col, "-minsize"}));
    }
    // Widgets of the page packed into `parent`, in packing order.
    static std::vector<std::string> pack_slaves(ui::Widget* parent) {
        const std::string words = ui::Tk::get().call({"pack", "slaves", parent->inner()});
        std::vector<std::string> out;
        size_t i = 0;
        while (i < words.size()) {
            size_t j = words.find(' ', i);
            // The last path has no space after it, so it ends where the answer ends; i then passes
            // the size and the loop stops. The split relies on paths that hold no spaces.
            if (j == std::string::npos) j = words.size();
            out.push_back(words.substr(i, j - i));
            i = j + 1;
        }
        return out;
    }
    // The rows shown in the cart list, in the cart's order.
    std::vector<CartRow*> cart_rows() {
        std::vector<CartRow*> rows;
        // The pointers lead into the page's own row map, so they must not be kept past a rebuild
        // or the removal of a row. at() throws if the order names a product that has no row.
        for (const std::string& pid : page()->_cart_row_order) rows.push_back(&page()->_cart_rows.at(pid));
        return rows;
    }
    // The text of a plain Tk label.
    static std::string tk_text(ui::Widget* w) { return ui::Tk::get().call({w->path(), "cget", "-text"}); }
    // Three lines in an empty cart (a rebuilt page keeps the cart it had).
    void three_lines() {
        window->cart.lines.clear();
        // 2 × 0.80 of plov with one milk and one tea make the 7.85 that the checks of the totals
        // expect.
        ASSERT_TRUE(till()._add_to_cart(plov, 2));
        ASSERT_TRUE(till()._add_to_cart(milk));
        ASSERT_TRUE(till()._add_to_cart(tea));
    }
};

// ----- The build in each layout -----

TEST_F(CartColumn, RowsAndWidgetsOfEachLayout) {
    struct Row {
        std::string layout;
        int header, list, bottom;
        bool band, header_clear, c_info, classic;
    };
    // The band of 'dock' takes row 0, which moves its header, list and bottom down by one.
    const Row rows[] = {
        {"", 0, 2, 4, false, false, true, true},
        {"col", 0, 2, 4, false, true, false, false},
        {"dock", 1, 3, 5, true, true, false, false},
        {"big", 0, 2, 4, false, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("layout '" + r.layout + "'");
        build(r.layout);
        PosPage& p = *page();
        ui::Frame* cart = p._pos_cart_frame;
        ASSERT_NE(cart, nullptr);
        EXPECT_EQ(grid_value(cart, "-column"), till().cart_panel()._cart_col);
        EXPECT_EQ(grid_value(p.pos_tabs_frame->parent(), "-row"), r.header);
        EXPECT_EQ(grid_value(p.cart_scroll, "-row"), r.list);
        EXPECT_EQ(grid_value(p._pos_cart_bottom, "-row"), r.bottom);
        // The list takes the spare height and the header none, so a taller window gives more room
        // to the lines.
        EXPECT_EQ(row_weight(cart, r.list), 1);
        EXPECT_EQ(row_weight(cart, r.header), 0);
        // The cart band makes the big-total summary in 'dock'; in 'big' the layout extras do.
        EXPECT_EQ(p.pos_big_info != nullptr, r.band || r.layout == "big");
        EXPECT_EQ(button(p.pos_tabs_frame->parent(), "🗑 Təmizlə") != nullptr, r.header_clear);
        EXPECT_EQ(p.cart_c_info != nullptr, r.c_info);
        EXPECT_EQ(till()._pos_cart_c, r.classic);
        EXPECT_EQ(text_of(p.cart_count_label), "0");
        EXPECT_EQ(p.cart_bonus_btn, nullptr);
        EXPECT_FALSE(till()._cart_codes);
        // Compared with a filled optional, so flags not worked out yet fail here, while flags that
        // are both off pass.
        EXPECT_EQ(till()._ws_flags, std::make_optional(std::make_pair(false, false)));  // both off
        // The subtotal and discount rows exist everywhere and show only in 'col'.
        ASSERT_NE(p.cart_subtotal_label, nullptr);
        ASSERT_NE(p.cart_disc_btn, nullptr);
        // The manager is "pack" for a row that is shown and empty for one that exists but isn't
        // placed, so the labels can be written in a layout that doesn't show them.
        EXPECT_EQ(p.cart_subtotal_label->parent()->manager() == "pack", r.layout == "col");
        EXPECT_EQ(p.cart_disc_btn->parent()->manager() == "pack", r.layout == "col");
        EXPECT_EQ(p.cart_bonus_row->manager(), "");
    }
}

TEST_F(CartColumn, TheTotalLabelAndSaleButtonOfEachLayout) {
    build("dock");
    // In 'dock' the total label and the band's big total are one widget, so a total written once
    // appears in the band.
    EXPECT_EQ(page()->cart_total_label, page()->_pos_big_total);
    EXPECT_EQ(page()->cart_total_label->parent(), page()->pos_big_info->parent());
    EXPECT_EQ(text_of(page()->cart_total_label), "0.00 ₼");
    ASSERT_NE(page()->checkout_btn, nullptr);
    EXPECT_EQ(text_of(page()->checkout_btn), " SATIŞ");

    build("col");
    ASSERT_NE(page()->cart_total_label, nullptr);
    EXPECT_EQ(page()->cart_total_label->parent(), page()->_cart_total_frame);
    EXPECT_NE(button(page()->_pos_cart_frame, "％  Endirim (F6)"), nullptr);

    build("big");
    EXPECT_TRUE(page()->_cart_total_frame->children().empty());

    build("");
    ASSERT_NE(page()->checkout_btn, nullptr);
    EXPECT_EQ(page()->checkout_btn->parent(), page()->_cart_total_frame);
}

// The cart column keeps the width chosen for it in every layout: the stored setting, read as
// a whole number and clamped, becomes the column's minimum size, and the lines' names wrap
// inside it.
TEST_F(CartColumn, CartWidthSetsTheColumnMinimumAndTheNameWrap) {
    struct Case {
        std::string layout;
        Record stored;
        int width;
    };
    // The width is held between 300 and 640, with 450 as the default: 1000 becomes 640 and 100
    // becomes 300. Text that isn't a whole number, such as "abc" or "12.5", gives the default and
    // isn't rounded, while blanks around a number are ignored.
    const Case cases[] = {
        {"", Record(), 450},     {"", "520", 520},    {"col", "1000", 640},
        {"dock", "100", 300},    {"big", "abc", 450}, {"col", "12.5", 450},
        {"dock", " 360 ", 360},  {"big", "640", 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout '" + c.layout + "', stored " + c.stored.dump());
        // A null case is stored as empty text, which gives the default width.
        if (c.stored.is_null())
            store().set_meta("pos_cart_w2", "");
        else
            store().set_meta("pos_cart_w2", c.stored);
        build(c.layout);
        EXPECT_EQ(till().cart_panel()._cart_width, c.width);
        EXPECT_EQ(column_minsize(page()->pos_container, till().cart_panel()._cart_col),
                  page()->pos_container->px(c.width));
        till()._add_to_cart(plov);
        ASSERT_EQ(cart_rows().size(), 1u);
        ui::Widget* name = cart_rows()[0]->name;
        // A name wraps 150 short of the column's width, with 90 as the floor, and the result is
        // scaled for the screen: a width of 450 gives 300 before scaling, and the narrowest, 300,
        // gives 150.
        EXPECT_EQ(std::stol(ui::Tk::get().call({name->path(), "cget", "-wraplength"})),
                  std::lround(std::max(90, c.width - 150) * name->scaling()));
        window->cart.lines.clear();
    }
}

TEST_F(CartColumn, ToolsRowOnlyInTheClassicLayoutWithTheSettingOne) {
    struct Case {
        std::string layout;
        std::optional<std::string> stored;
        bool tools;
    };
    // Just the exact text "1" turns the tools row on, so "yes" counts as off. The other layouts go
    // without the row even when the setting is "1".
    const Case cases[] = {
        {"", "1", true},  {"", std::nullopt, false}, {"", "0", false},
        {"", "yes", false}, {"col", "1", false},     {"dock", "1", false}, {"big", "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout '" + c.layout + "', pos_cart_tools " + c.stored.value_or("absent"));
        // An absent setting is written as empty text, which also wipes what the case before
        // stored.
        store().set_meta("pos_cart_tools", c.stored.value_or(""));
        build(c.layout);
        EXPECT_EQ(till()._pos_ctools, c.tools);
        EXPECT_TRUE(page()->_pos_ct.empty());  // no sellers here: no seller card (see below)
        // This label has two blanks after the icon, while the clear button in the header has one,
        // so the search can't find the wrong button.
        EXPECT_EQ(button(page()->_pos_cart_frame, "🗑  Təmizlə") != nullptr, c.tools);
    }
}

TEST_F(CartColumn, CustomerLabelFollowsTheCustomerFeature) {
    struct Case {
        std::string layout;
        bool feature_on, service;
        bool label;
    };
    // The feature switch decides for an ordinary user; a service login gets the label even with
    // the feature off.
    const Case cases[] = {
        {"", true, false, true},    {"", false, false, false},   {"col", true, false, true},
        {"col", false, false, false}, {"dock", false, true, true}, {"", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("layout '" + c.layout + "', feature " + (c.feature_on ? "on" : "off") +
                     (c.service ? ", service login" : ""));
        // The setting lists what is switched off, so a feature that is on means an empty list, and
        // one that is off is named in it.
        store().set_meta("service_off",
                         Record{{"views", Record::array()},
                                {"features", c.feature_on ? Record::array() : Record::array({"customer_bonus"})}}
                             .dump());
        varokan::testing::set_user_field(*window, "service", c.service);
        build(c.layout);
        PosPage& p = *page();
        EXPECT_EQ(p.cart_customer_label != nullptr, c.label);
        EXPECT_EQ(till()._has_customer_label(), c.label);
        // The checks that follow read the label, so a case without one ends here.
        if (!p.cart_customer_label) continue;
        // Classic: in the header beside the tabs; the others: its own row with the 👤 button.
        const bool in_header = p.cart_customer_label->parent() == p.pos_tabs_frame->parent();
        EXPECT_EQ(in_header, c.layout.empty());
        EXPECT_EQ(button(p._pos_cart_frame, "👤") != nullptr, !c.layout.empty());
        EXPECT_EQ(text_of(p.cart_customer_label),
                  c.layout.empty() ? "👤 müştəri seçilməyib" : "müştəri seçilməyib");
    }
}

TEST_F(CartColumn, SellerStartsFromTheLastChosenWhileTheShopKeepsIt) {
    struct Case {
        Record sellers;
        std::string last;
        std::optional<std::string> var;
    };
    // A shop without sellers has no choice at all, hence the empty optional. With sellers, a last
    // choice that is empty or has left the list, like Murad in the last case, falls back to the
    // "none chosen" text.
    const Case cases[] = {
        {Record::array(), "Murad", std::nullopt},
        {Record::array({"Leyla Həsənova", "Murad"}), "", "Satıcı seçilməyib"},
        {Record::array({"Leyla Həsənova", "Murad"}), "Murad", "Murad"},
        {Record::array({"Leyla Həsənova"}), "Murad", "Satıcı seçilməyib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sellers.dump() + " last '" + c.last + "'");
        store().save_sellers(c.sellers);
        // The build reads the last choice, so it has to be set before it.
        till()._pos_seller_last = c.last;
        build("");
        EXPECT_EQ(till().pos_seller_var, c.var);
        EXPECT_EQ(till()._pos_sellers.size(), c.sellers.size());
    }
}

TEST_F(CartColumn, TheCartThemePaintsTheColumnAndThePaletteGoesBackAfter) {
    store().set_meta("cart_theme", "A");
    // The key held by the look is dropped so that the theme stored just above is read anew.
    window->look().cart_theme_key.reset();
    build("col");
    // The expected colours come from the theme's own map for the mode in force, so a changed shade
    // doesn't break the test.
    const Record pal = cart_pal_map("A", window->_is_dark());
    ASSERT_TRUE(pal.is_object());
    EXPECT_EQ(page()->_pos_cart_frame->cget("fg_color"), pal["card"]);
    EXPECT_EQ(page()->cart_total_label->cget("text_color"), pal["acc"]);
    // The cart's palette may be in force just while the column is being drawn; left set, it would
    // colour whatever is built next.
    EXPECT_FALSE(window->state.pal);
    three_lines();
    EXPECT_FALSE(window->state.pal);
    // A palette of the caller's own stays in force around the build and the refresh.
    window->state.pal = Record{{"card", "#101010"}, {"bg", "#202020"}, {"border", "#303030"},
                               {"text", "#404040"}, {"muted", "#505050"}, {"acc", "#606060"}};
    // A copy, so that a palette altered by the refresh can be told from the one set before it.
    const Record kept = *window->state.pal;
    till()._refresh_cart();
    ASSERT_TRUE(window->state.pal);
    EXPECT_EQ(*window->state.pal, kept);
}

// ----- The totals' buttons -----

TEST_F(CartColumn, ClassicSaleButtonCarriesThePayKey) {
    // An empty setting and F9, which isn't taken as a pay key, both give F5. Space and KP_Add are
    // shown under a readable name instead of Tk's key name.
    const std::pair<std::string, std::string> cases[] = {
        {"", "F5"}, {"F4", "F4"}, {"F12", "F12"}, {"Space", "Boşluq"}, {"KP_Add", "Num +"}, {"F9", "F5"},
    };
    for (const auto& [key, label] : cases) {
        SCOPED_TRACE(key);
        window->settings["pos_pay_key"] = key;
        build("");
        EXPECT_EQ(text_of(page()->checkout_btn), "✔  SATIŞ   (" + label + ")");
    }
}

TEST_F(CartColumn, DockPaymentButtonsOfferCreditOnlyWhenTheTillOffersIt) {
    // Credit stands between the other methods and the sale button, so it moves the sale button one
    // column further.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"0", {" Nağd", " Kart", " KA", " SATIŞ"}},
        {"1", {" Nağd", " Kart", " KA", " Nisyə", " SATIŞ"}},
    };
    for (const auto& [credit, texts] : cases) {
        SCOPED_TRACE("pos_credit " + credit);
        store().set_meta("pos_credit", credit);
        build("dock");
        std::vector<std::string> got;
        for (ui::Button* b : all<ui::Button>(page()->checkout_btn->parent())) got.push_back(text_of(b));
        EXPECT_EQ(got, texts);
        // Equal method columns, the sale column a double share.
        const std::string act = page()->checkout_btn->parent()->inner();
        // The last text is the sale button: with credit there are 5 texts, so columns 0 to 3 are
        // methods and column 4 is the sale. Tk gives columns of one uniform group widths in
        // proportion to their weights.
        const int n = static_cast<int>(texts.size()) - 1;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(ui::Tk::get().call({"grid", "columnconfigure", act, i, "-uniform"}), "pay");
        EXPECT_EQ(ui::Tk::get().call({"grid", "columnconfigure", act, n, "-weight"}), "2");
    }
}

// ----- Adding goods and the refresh -----

TEST_F(CartColumn, AddingRaisesTheLineOfAProductAndRefusesWhatIsNoGood) {
    build("");
    EXPECT_TRUE(till()._add_to_cart(plov));
    // The second add raises the line already there, 1 + 1.5 = 2.5, so the cart still has one line.
    EXPECT_TRUE(till()._add_to_cart(plov, 1.5));
    ASSERT_EQ(window->cart.size(), 1u);
    EXPECT_DOUBLE_EQ(to_record(window->cart.lines[0])["quantity"].get<double>(), 2.5);
    EXPECT_EQ(varokan::text_of(window->cart.lines[0].product.record["id"]), plov);
    // NaN compares as false with any bound, so a plain test for a quantity below zero would let it
    // through; it has to be refused like the others.
    for (double bad : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(till()._add_to_cart(milk, bad)) << bad;
    EXPECT_FALSE(till()._add_to_cart("no-such-product"));
    EXPECT_FALSE(till()._add_to_cart(""));
    EXPECT_FALSE(till()._add_to_cart(plov, MAX_QUANTITY));  // the line would pass the bound
    EXPECT_EQ(window->cart.size(), 1u);
    // The refusals above must leave the line as it was, including the one that would have passed
    // the bound.
    EXPECT_DOUBLE_EQ(to_record(window->cart.lines[0])["quantity"].get<double>(), 2.5);
}

// A name is shown as it is written, brackets and dollar signs too.
TEST_F(CartColumn, ANameWithTclCharactersShowsAsText) {
    // Put into a Tcl script unquoted, the brackets would run a command, the dollar sign would read
    // a variable and the open brace would upset the splitting into words.
    const std::string odd = varokan::testing::add_product_with(
        db(), Record{{"name", "[exit 3] $env(HOME) {x"}, {"price", 1.0}}, Record{{"stock", 5}});
    build("");
    ASSERT_TRUE(till()._add_to_cart(odd));
    ASSERT_EQ(cart_rows().size(), 1u);
    EXPECT_EQ(tk_text(cart_rows()[0]->name), "[exit 3] $env(HOME) {x");
}

// Rows drawn into one page are drawn again into the next page built, even when the cart
// did not change in between.
TEST_F(CartColumn, AFreshPageGetsTheCartRowsAgain) {
    build("");
    three_lines();
    // Without this the next build would load the held sale as it was before the three lines were
    // added.
    till().held_sales()._pos_store_tab();  // a fresh build loads the current held sale
    build("col");
    EXPECT_EQ(cart_rows().size(), 3u);
    EXPECT_EQ(text_of(page()->cart_count_label), "3 çeşid");
}

TEST_F(CartColumn, CustomerLabelNamesTheChosenCustomer) {
    const Record customer{{"id", "7"}, {"name", "Rəşad Əliyev Məmmədoğlu Qasımov"}, {"bonus", 4.5}};
    // The classic layout cuts the name after 20 letters, counted as letters and not as bytes,
    // since ə takes two bytes in UTF-8. In 'col' the name stays whole.
    const std::pair<std::string, std::string> cases[] = {
        {"", "👤 Rəşad Əliyev Məmmədo  ·  bonus 4.50 ₼"},
        {"col", "Rəşad Əliyev Məmmədoğlu Qasımov  •  bonus 4.50 ₼"},
    };
    for (const auto& [layout, text] : cases) {
        SCOPED_TRACE("layout '" + layout + "'");
        build(layout);
        till().cart_customer = customer;
        till()._refresh_cart();
        EXPECT_EQ(page()->cart_customer_text, text);  // shown whole or cut to its room
    }
    Record wholesale = customer;
    wholesale["wholesale"] = 1;
    build("");
    till().cart_customer = wholesale;
    till()._refresh_cart();
    // rfind from position 0 tests how the text begins: a wholesale customer has a different icon
    // before the name.
    EXPECT_EQ(page()->cart_customer_text.rfind("🏷 Rəşad", 0), 0u);
}

TEST_F(CartColumn, TheToolsRowShowsTheChosenSeller) {
    store().set_meta("pos_cart_tools", "1");
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    till()._pos_seller_last = "Leyla Həsənova";
    build("");
    loop::wait(150);  // the tools row asks the seller sync 50 ms after it is built
    ASSERT_EQ(page()->_pos_ct.size(), 4u);
    // The seller sync writes the avatar: the chosen seller's first letter.
    EXPECT_EQ(text_of(page()->_pos_ct["av"]), "L");
    EXPECT_EQ(text_of(page()->_pos_ct["nm"]), "Leyla Həsənova");
    three_lines();
    ui::Button* clear = button(page()->_pos_cart_frame, "🗑  Təmizlə");
    ASSERT_NE(clear, nullptr);
    clear->invoke();
    EXPECT_TRUE(window->cart.empty());
}

// The lines the cart keeps are the ones pricing and the store's sale read: the store records
// them as a sale and takes the goods off the stock.
TEST_F(CartColumn, TheCartLinesRecordAsASale) {
    build("");
    three_lines();
    // The items and the total made here go to add_sale unchanged, so a value lost between cart,
    // pricing and store would show in the total or the stock.
    auto [items, totals] = build_sale_items(to_record(window->cart.lines), Record());
    EXPECT_DOUBLE_EQ(totals["total"].get<double>(), 7.85);
    const Record sale = store().add_sale(items, totals["total"], "Nəğd", "Aysel Quliyeva", "admin1");
    EXPECT_FALSE(sale.is_null());
    // The sold quantities have come off the stock: 2 of plov leave 48 of 50, and 1 of tea leaves
    // 11 of 12.
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), plov), 48.0);
    EXPECT_DOUBLE_EQ(varokan::testing::stock_of(db(), tea), 11.0);
}

TEST_F(CartColumn, RefreshWritesCountTotalsRowsAndButtonStates) {
    for (const std::string layout : {"", "col", "dock"}) {
        SCOPED_TRACE("layout '" + layout + "'");
        build(layout);
        // A missing button counts as disabled, which lets every layout go through the same checks.
        // The page is asked again on each call, so a button made later is seen.
        PosPage& p = *page();
        // 'col' gets its sale button from the layout extras.
        const auto sale_state = [&] { return p.checkout_btn ? p.checkout_btn->cget("state") : Record("disabled"); };
        if (layout != "col") {
            ASSERT_NE(p.checkout_btn, nullptr);
        }
        EXPECT_EQ(sale_state(), "disabled");
        EXPECT_EQ(p.cart_disc_btn->cget("state"), "disabled");
        EXPECT_TRUE(cart_rows().empty());
        three_lines();
        EXPECT_EQ(text_of(p.cart_count_label), "3 çeşid");
        EXPECT_EQ(text_of(p.cart_subtotal_label), "7.85 ₼");
        EXPECT_EQ(text_of(p.cart_total_label), "7.85 ₼");
        EXPECT_EQ(text_of(p.cart_discount_label), "—");
        // With goods in the cart a missing button has to count as "normal", the opposite of what
        // sale_state gives, so the state is read directly.
        EXPECT_EQ(p.checkout_btn ? p.checkout_btn->cget("state") : Record("normal"), "normal");
        EXPECT_EQ(p.cart_disc_btn->cget("state"), "normal");
        ASSERT_EQ(cart_rows().size(), 3u);
        const CartRow& first = *cart_rows()[0];
        std::vector<std::string> row_texts;
        // The row is built of separate labels that read as one line: name, quantity, price and
        // amount, here 2 × 0.80 = 1.60.
        for (ui::Widget* l : {first.name, first.qty, first.calc, first.sum}) row_texts.push_back(tk_text(l));
        EXPECT_EQ(row_texts, (std::vector<std::string>{"Çörək", "2", " × 0.80 ₼", "1.60 ₼"}));
        if (p.pos_big_info) {
            EXPECT_EQ(text_of(p.pos_big_info), "3 mal");
        }

        // Emptying the lines directly redraws nothing, so the refresh has to be called by hand.
        window->cart.lines.clear();
        till()._refresh_cart();
        EXPECT_EQ(text_of(p.cart_count_label), "0");
        EXPECT_EQ(text_of(p.cart_total_label), "0.00 ₼");
        EXPECT_EQ(sale_state(), "disabled");
        EXPECT_TRUE(cart_rows().empty());
        ASSERT_NE(p.cart_empty_label, nullptr);
        // The empty-cart label must be the sole widget packed in the list; a row still packed
        // would show beside it.
        EXPECT_EQ(pack_slaves(p.cart_scroll), std::vector<std::string>{p.cart_empty_label->path()});
    }
}

TEST_F(CartColumn, DiscountAndBonusLinesOfEachLayout) {
    const Record rule{{"type", "percent"}, {"value", 10}};
    for (const std::string layout : {"", "col", "dock", "big"}) {
        SCOPED_TRACE("layout '" + layout + "'");
        build(layout);
        three_lines();
        window->cart.discount = discount_rule_of(rule);
        till().cart_bonus = 1.0;
        till()._refresh_cart();
        // The expected discount comes from cart_totals with the same rule and bonus, so the test
        // follows its rounding instead of fixing an amount.
        const CartTotals t = cart_totals(window->cart.lines, discount_rule_of(rule), 1.0);
        PosPage& p = *page();
        // The sign is the typographic minus and not a hyphen; the two look alike but don't compare
        // equal.
        EXPECT_EQ(text_of(p.cart_discount_label), "−" + fmt_money(t.discount) + "  (10%)");
        EXPECT_EQ(p.cart_discount_label->cget("text_color"), Record(COLOR_RED));
        const bool classic = layout.empty();
        EXPECT_EQ(p.cart_bonus_row->manager() == "pack", !classic);
        if (!classic) {
            EXPECT_EQ(text_of(p.cart_bonus_label), "−1.00 ₼");
            const auto order = pack_slaves(p._pos_cart_bottom);
            // Gives a widget's place in the packing order. One that isn't packed gets the length
            // of the list, one past the last place.
            const auto at = [&](ui::Widget* w) { return std::find(order.begin(), order.end(), w->outer()) - order.begin(); };
            // pack puts a widget last unless it is told where, so a bonus row shown later could
            // land below the total; it must stand right above it.
            EXPECT_EQ(at(p.cart_bonus_row) + 1, at(p._cart_total_frame));
        } else {
            // A line each, so that neither runs past the half of the column.
            EXPECT_EQ(text_of(p.cart_c_info), "endirim −" + fmt_money(t.discount) + "\nbonusla −1.00 ₼");
            EXPECT_EQ(p.cart_c_info->manager(), "pack");
            // width is the room the frame got on the screen and reqwidth what the text asks for,
            // so a text that is too long is noticed even where Tk would cut it off.
            const int half = std::stoi(ui::Tk::get().call({"winfo", "width", p._cart_total_frame->path()})) / 2;
            EXPECT_LE(std::stoi(ui::Tk::get().call({"winfo", "reqwidth", p.cart_c_info->path()})), half);
        }
        if (layout == "dock") {
            EXPECT_EQ(text_of(p.pos_big_info),
                      "3 mal  ·  ara cəm 7.85 ₼\nendirim −" + fmt_money(t.discount));
        }

        // Bonus taken away: the row goes; in the classic info line the discount stays alone.
        till().cart_bonus = 0.0;
        till()._refresh_cart();
        EXPECT_EQ(p.cart_bonus_row->manager(), "");
        if (classic) {
            EXPECT_EQ(text_of(p.cart_c_info), "endirim −" + fmt_money(t.discount));
        }
        // With the bonus gone already, the info line now loses its last part and must leave the
        // column instead of standing there empty.
        window->cart.discount.reset();
        till()._refresh_cart();
        if (classic) {
            EXPECT_EQ(p.cart_c_info->manager(), "");
        }
        EXPECT_EQ(text_of(p.cart_discount_label), "—");
    }
}

TEST_F(CartColumn, AnEmptiedCartDropsItsDiscountAndBonus) {
    build("col");
    three_lines();
    window->cart.discount = discount_rule_of(Record{{"type", "amount"}, {"value", 1}});
    till().cart_bonus = 2.0;
    // The lines are emptied directly and not through _clear_cart, so it is the refresh that has to
    // drop the discount and the bonus. Kept, they would fall on the next sale.
    window->cart.lines.clear();
    till()._refresh_cart();
    EXPECT_TRUE(!window->cart.discount);
    EXPECT_EQ(till().cart_bonus, 0.0);
    EXPECT_EQ(page()->cart_bonus_row->manager(), "");
}

// ----- Clearing and the cart-delete permission -----

TEST_F(CartColumn, ClearingAsksFirstAndEmptiesTheWholeSale) {
    build("col");
    till()._clear_cart();  // an empty cart: nothing is asked
    EXPECT_TRUE(dialogs->questions.empty());
    three_lines();
    till().cart_customer = Record{{"id", "1"}, {"name", "Rəşad"}};
    // No leaves the three lines in place; the same call answered with Yes then drops the lines and
    // the customer.
    dialogs->answers = {false};
    till()._clear_cart();
    EXPECT_EQ(window->cart.size(), 3u);
    ASSERT_EQ(dialogs->questions.size(), 1u);
    EXPECT_EQ(dialogs->questions[0], "Səbət|Səbəti təmizləmək istəyirsiniz?");
    dialogs->answers = {true};
    till()._clear_cart();
    EXPECT_TRUE(window->cart.empty());
    EXPECT_TRUE(till().cart_customer.is_null());
    EXPECT_TRUE(dialogs->prompts.empty());  // an administrator needs no code
    EXPECT_EQ(text_of(page()->cart_count_label), "0");
}

TEST_F(CartColumn, ACashierClearsWithTheCartDeleteCodeOnly) {
    store().set_pos_code("cartdel", "4321");
    build("");
    sign_in_cashier();
    // The number is the count of lines and the end is the user's name. A wrong code and a right
    // one are recorded with the same details, under different actions.
    const std::string details = "Səbət təmizlənir (2 mal) • kassir1";
    till()._add_to_cart(plov);
    till()._add_to_cart(milk);

    dialogs->values = {std::nullopt};  // the prompt closed
    till()._clear_cart();
    EXPECT_EQ(window->cart.size(), 2u);
    ASSERT_EQ(dialogs->prompts.size(), 1u);
    EXPECT_EQ(dialogs->prompts[0],
              "Səbətdən silmə|Səbət təmizlənir (2 mal)\n\nAdmin kodunu yazın və ya Admin kartını oxudun:|");

    // A wrong code keeps the cart as a closed prompt does, but it is also recorded, and a message
    // says that nothing was deleted.
    dialogs->values = {"1111"};
    till()._clear_cart();
    EXPECT_EQ(window->cart.size(), 2u);
    const Records wrong = audit_rows("Səbətdən silmə kodu səhv");
    ASSERT_EQ(wrong.size(), 1u);
    EXPECT_EQ(wrong[0]["details"], details);
    EXPECT_EQ(text_of(page()->scan_msg), "✗ Kod səhvdir — silinmədi");

    dialogs->values = {"4321"};
    till()._clear_cart();
    EXPECT_TRUE(window->cart.empty());
    const Records right = audit_rows("Səbətdən silmə (kodla)");
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0]["details"], details);
}

TEST_F(CartColumn, CartDeletePermissionCases) {
    struct Case {
        bool code_set, cashier, qty_only;
        std::string cartdel_qty;
        bool asks;
    };
    // With cartdel_qty "0" just the lowering of a quantity is free; the last case has the same
    // setting and still asks, because it isn't a quantity change.
    const Case cases[] = {
        {true, false, false, "1", false},  // an administrator
        {false, true, false, "1", false},  // no code set
        {true, true, true, "0", false},    // lowering a quantity is free
        {true, true, true, "1", true},
        {true, true, false, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code_set ? "code" : "no code") + (c.cashier ? ", cashier" : ", admin") +
                     (c.qty_only ? ", quantity" : "") + ", cartdel_qty " + c.cartdel_qty);
        store().set_pos_code("cartdel", c.code_set ? "4321" : "");
        store().set_meta("cartdel_qty", c.cartdel_qty);
        varokan::testing::set_user_field(*window, "role", c.cashier ? "Kassir" : "Admin");
        dialogs->prompts.clear();
        // The prompt is closed without a code, so a case that asks ends in a refusal and one that
        // doesn't ask is allowed. The result is therefore the opposite of asks.
        dialogs->values = {std::nullopt};
        EXPECT_EQ(till()._cart_del_ok("Sətir silinir", c.qty_only), !c.asks);
        EXPECT_EQ(dialogs->prompts.size(), c.asks ? 1u : 0u);
    }
}

// Once the store locks the code after too many wrong tries, the till says so and deletes
// nothing, instead of letting the refusal escape the key or button that asked.
TEST_F(CartColumn, ALockedCodeIsReportedAndRefused) {
    store().set_pos_code("cartdel", "4321");
    build("");
    sign_in_cashier();
    // The loop ends at the first message, so the test doesn't depend on the exact number of tries
    // the store allows, as long as the lock comes within 12.
    for (int i = 0; i < 12 && dialogs->messages.empty(); ++i) {
        dialogs->values = {"0000"};
        EXPECT_FALSE(till()._cart_del_ok("Sətir silinir"));
    }
    ASSERT_FALSE(dialogs->messages.empty());
    EXPECT_EQ(dialogs->messages.back().rfind("warning|Səbətdən silmə|", 0), 0u);
    // Once locked, the right code is refused too.
    dialogs->values = {"4321"};
    EXPECT_FALSE(till()._cart_del_ok("Sətir silinir"));
}

// ----- The quantity of the last line -----

// Types `text` into the open quantity dialog and confirms it with its button.
void confirm_quantity(SaleTill& till, const std::string& text) {
    // This ends the helper before the missing dialog is used, but the calling test goes on to its
    // own checks.
    ASSERT_NE(till._line_dialog_win(), nullptr);
    // Erasing first keeps the typed text from being joined to what the field already holds.
    till._line_dlg.entry->erase("0");
    till._line_dlg.entry->insert("0", text);
    till._line_dlg.ok->invoke();
    // Lets the pending events run, so that the caller finds the dialog and the cart in their final
    // state.
    loop::settle();
}

TEST_F(CartColumn, QuantityKeyOpensTheDialogOfTheLineAddedLast) {
    build("");
    // Break stops Tk from passing the key on to further bindings, and it is returned even when
    // there is no line to change.
    EXPECT_EQ(till()._pos_qty_last(), ui::Flow::Break);  // empty: a notice only
    EXPECT_EQ(till()._line_dialog_win(), nullptr);
    EXPECT_EQ(text_of(page()->scan_msg), "Səbət boşdur — əvvəl malı vurun, sonra * basıb sayı yazın");
    three_lines();
    till()._add_to_cart(milk);  // milk is the product scanned last, not the last line
    EXPECT_EQ(till()._pos_qty_last(), ui::Flow::Break);
    loop::settle();
    EXPECT_EQ(till()._line_dlg.kind, "qty");
    EXPECT_EQ(till()._line_dlg.pid, milk);
    confirm_quantity(till(), "4");
    // The typed 4 replaces the quantity of 2 that the second add had made and isn't added to it.
    // The milk line keeps its place as the second.
    EXPECT_DOUBLE_EQ(to_record(window->cart.lines[1])["quantity"].get<double>(), 4.0);
    EXPECT_EQ(till()._line_dialog_win(), nullptr);
}

TEST_F(CartColumn, LoweringAQuantityNeedsTheCartDeletePermission) {
    store().set_pos_code("cartdel", "4321");
    build("");
    sign_in_cashier();
    till()._add_to_cart(tea, 3);
    dialogs->values = {std::nullopt};  // the code prompt closed
    till()._pos_qty_last();
    loop::settle();
    // Going from 3 to 1 asks for the code, and with the prompt closed the line has to stay at 3.
    confirm_quantity(till(), "1");
    EXPECT_DOUBLE_EQ(to_record(window->cart.lines[0])["quantity"].get<double>(), 3.0);
    // Puts away the dialog of the refused try, so that the next key press starts with a new one.
    till()._line_dialog_close();
    till()._pos_qty_last();  // raising needs no code
    loop::settle();
    confirm_quantity(till(), "5");
    EXPECT_DOUBLE_EQ(to_record(window->cart.lines[0])["quantity"].get<double>(), 5.0);
}

TEST_F(CartColumn, CartDiscountOnAnEmptyCartOnlyFlashes) {
    build("col");
    till()._open_cart_discount();
    EXPECT_EQ(text_of(page()->scan_msg), "Səbət boşdur");
    EXPECT_EQ(page()->scan_msg->cget("text_color"), Record(COLOR_AMBER));
}

// ----- Pictures -----

class CartColumnPictures : public CartColumn {};

TEST_F(CartColumnPictures, ThreeLinesInEveryLayoutLightAndDark) {
    store().save_sellers(Record::array({"Leyla Həsənova", "Murad"}));
    store().set_meta("pos_cart_tools", "1");
    // Two modes by four layouts make eight pictures. The mode is set before each build so that the
    // new page is drawn in it.
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"", "col", "dock", "big"}) {
            ui::set_appearance_mode(mode);
            build(layout);
            three_lines();
            window->cart.discount = discount_rule_of(Record{{"type", "percent"}, {"value", 5}});
            till().cart_bonus = 0.5;
            till()._refresh_cart();
            // Gives delayed drawing time to finish, or the picture could catch a half-drawn
            // column.
            loop::wait(250);
            // The classic layout has an empty name, so its picture is called "classic" instead.
            picture(std::string("cart_") + (*layout ? layout : "classic") + "_" + mode);
            // The lines, discount and bonus outlive the page, so they are taken back before the
            // next layout is built.
            window->cart.lines.clear();
            window->cart.discount.reset();
            till().cart_bonus = 0.0;
        }
    // The appearance mode belongs to the whole toolkit and not to this test, so light is put back
    // for the tests that follow.
    ui::set_appearance_mode("light");
}

TEST_F(CartColumnPictures, ACartThemeInLightAndDark) {
    store().set_meta("cart_theme", "A");
    for (const char* mode : {"light", "dark"}) {
        ui::set_appearance_mode(mode);
        // Dropped again for each mode, so that the page is built with the theme read under the
        // mode now in force.
        window->look().cart_theme_key.reset();
        build("col");
        three_lines();
        loop::wait(250);
        picture(std::string("cart_theme_a_col_") + mode);
        window->cart.lines.clear();
    }
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test

namespace varokan::app::pos_test {
namespace {

// The cart keeps the chosen width whatever its header holds: six held tabs and a customer
// line share the width instead of pushing the cart into the product area.
TEST_F(CartColumn, HeldTabsDoNotWidenTheCart) {
    for (const std::string layout : {"", "col"}) {
        SCOPED_TRACE("layout '" + layout + "'");
        build(layout);
        ui::Frame* cart = page()->_pos_cart_frame;
        loop::settle();
        // Measured after the events have settled, since Tk works out widths when it is idle and an
        // earlier reading could be out of date.
        const int before = cart->width();
        // Five more tabs make six with the one already open.
        for (int i = 0; i < 5; ++i) till()._pos_new_tab();
        loop::settle();
        EXPECT_EQ(cart->width(), before);
        // The width must also match the setting in screen pixels; comparing with the earlier width
        // alone would pass a column that was too wide from the start.
        EXPECT_EQ(cart->width(), cart->px(till().cart_panel()._cart_width));
        while (till().held_sales()._pos_tabs->size() > 1) till().held_sales()._pos_close_tab();
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
