// A product tile as one pointer target: a release anywhere on it picks, a right press
// anywhere opens its menu, a widget put on later keeps its own handler, binding twice
// reacts once, a finger drag does not pick; the pick keeps the search text selected; and
// who may edit products.
#include "app/screens/pos/tile_page.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "tests/app/event_loop.h"

namespace varokan::app::pos_test {
namespace {

// Binds the grid's handlers to a tile built here, sends it Tk events and reads the result from the
// cart or the star flag. The real grid's cards are left out, so the binding functions are tested
// apart from the drawing of tiles.
class TilePicking : public PosTest {
  protected:
    void SetUp() override {
        PosTest::SetUp();
        open_shift();
        open_pos();
        ASSERT_NE(page(), nullptr);
    }
    // A tile of the test's own in the product area: a card with a name, a price and a
    // stock label, and a nested frame holding a picture label.
    ui::Frame* make_tile() {
        auto* card = page()->product_area->make<ui::Frame>(
            Record{{"width", 160}, {"height", 120}, {"fg_color", "#ffffff"}});
        card->place(Record{{"x", 10}, {"y", 10}});
        // Without this the card would shrink to fit its packed labels instead of keeping its 160
        // by 120 size.
        card->pack_propagate(false);
        card->make<ui::Label>(Record{{"text", "Çörək"}})->pack();
        card->make<ui::Label>(Record{{"text", "0.80 ₼"}})->pack();
        card->make<ui::Label>(Record{{"text", "50 ədəd"}})->pack();
        auto* box = card->make<ui::Frame>(Record{{"width", 40}, {"height", 30}});
        box->pack();
        box->make<ui::Label>(Record{{"text", "▣"}})->pack();
        loop::settle();
        return card;
    }
    // Every widget of the tile, the tile first.
    std::vector<ui::Widget*> parts(ui::Widget* w) {
        // Depth first: a widget comes before its children. For make_tile() this gives six: the
        // card, three labels, the nested frame and the label in it.
        std::vector<ui::Widget*> out{w};
        for (const auto& c : w->children()) {
            auto more = parts(c.get());
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }
    // Tk handles a generated event at once by default, and settle() then runs what the handlers
    // left for later. The point 4, 4 lies inside the widget; `extra` adds options such as the
    // screen position, which the menu and the drag check need.
    void send(ui::Widget* w, const std::string& ev, const ui::Words& extra = {}) {
        ui::Words words{"event", "generate", w->path(), ev, "-x", 4, "-y", 4};
        words.insert(words.end(), extra.begin(), extra.end());
        ui::Tk::get().call(words);
        loop::settle();
    }
    // Sums over the cart lines, so a product spread over several lines is counted in full and one
    // not in the cart gives 0.
    double qty_of(const std::string& pid) {
        double q = 0;
        for (const Record& line : to_record(window->cart.lines))
            if (varokan::text_of(line["product"]["id"]) == pid) q += number_of(line["quantity"]);
        return q;
    }
    // Called without a script, Tk's bind returns the script already bound, or an empty string when
    // there is none.
    std::string bound(ui::Widget* w, const std::string& seq) {
        return ui::Tk::get().call({"bind", w->path(), seq});
    }
};

TEST_F(TilePicking, AReleaseOnAnyPartOfTheTilePicksItsProductOnceEach) {
    ui::Frame* tile = make_tile();
    till().grid()._bind_tile(tile, plov);
    const auto all_parts = parts(tile);
    ASSERT_EQ(all_parts.size(), 6u);
    double want = 0;
    for (ui::Widget* w : all_parts) {
        send(w, "<ButtonPress-1>");
        EXPECT_EQ(qty_of(plov), want) << "nothing on the press: " << w->path();
        send(w, "<ButtonRelease-1>");
        // The cart is not emptied between the parts, so the quantity must grow by exactly one for
        // each release. A release handled by both the part and the card around it would add two
        // and fail here.
        EXPECT_EQ(qty_of(plov), ++want) << w->path();
    }
}

TEST_F(TilePicking, BindingTwiceReactsOnceWithTheLastProduct) {
    ui::Frame* tile = make_tile();
    till().grid()._bind_tile(tile, plov);
    till().grid()._bind_tile(tile, milk);
    till().grid()._bind_rc(tile, plov);
    till().grid()._bind_rc(tile, plov);
    for (ui::Widget* w : parts(tile)) {
        const std::string release = bound(w, "<ButtonRelease-1>");
        // Tk joins scripts that were added to the same event with a line break, so a line break
        // would mean that the first binding is still there beside the second.
        EXPECT_EQ(release.find('\n'), std::string::npos) << "one handler: " << release;
        EXPECT_FALSE(release.empty());
        EXPECT_FALSE(bound(w, "<Button-3>").empty());
    }
    // The price label, a part and not the card itself: only the product bound last may reach the
    // cart.
    send(tile->children()[1].get(), "<ButtonRelease-1>");
    EXPECT_EQ(qty_of(plov), 0);
    EXPECT_EQ(qty_of(milk), 1);
}

TEST_F(TilePicking, AWidgetPutOnAfterThePickBindingKeepsItsOwnClickButGetsTheMenu) {
    // Starred beforehand, so that the right press at the end has a star to take away.
    store().update_product(plov, Record{{"quick", 1}});
    ui::Frame* tile = make_tile();
    till().grid()._bind_tile(tile, plov);
    int star_clicks = 0;
    // The order is the point: the star is made after _bind_tile() and so gets no pick handler, but
    // before _bind_rc(), which walks the tile again and reaches it.
    auto* star = tile->make<ui::Button>(Record{{"text", "★"}, {"width", 30}},
                                        [&] { ++star_clicks; });
    star->place(Record{{"x", 120}, {"y", 4}});
    till().grid()._bind_rc(tile, plov);
    loop::settle();
    send(star, "<ButtonPress-1>");
    send(star, "<ButtonRelease-1>");
    EXPECT_EQ(star_clicks, 1);
    EXPECT_EQ(qty_of(plov), 0) << "the star does not pick";
    // A right press on the star, outside the quick-pick chip: the star's shortcut flips it.
    till().pos_cat_filter = "Hamısı";
    send(star, "<Button-3>", {"-rootx", 200, "-rooty", 200});
    // Relies on plov being the first product in the shop's list.
    EXPECT_FALSE(truth_of(store().products()->front()["quick"]));
}

TEST_F(TilePicking, TheRightPressAnywhereOnTheTileOpensTheMenuForItsProduct) {
    // Outside the quick-pick chip the menu is the star's shortcut: the flag shows it ran.
    till().pos_cat_filter = "Hamısı";
    ui::Frame* tile = make_tile();
    till().grid()._bind_rc(tile, milk);
    bool on = false;
    // Each press flips the star, so the expected flag alternates from part to part. A press
    // handled twice would flip it back and fail the check.
    for (ui::Widget* w : parts(tile)) {
        send(w, "<Button-3>", {"-rootx", 300, "-rooty", 300});
        on = !on;
        bool flag = false;
        for (const Record& p : *store().products())
            if (varokan::text_of(p["id"]) == milk) flag = truth_of(p["quick"]);
        EXPECT_EQ(flag, on) << w->path();
    }
    EXPECT_EQ(qty_of(milk), 0);
}

TEST_F(TilePicking, AFingerDragOverTheTileDoesNotPickAShortWobbleDoes) {
    ui::Frame* tile = make_tile();
    till().grid()._bind_recursive(tile, tea);
    ui::Widget* name = tile->children()[0].get();
    struct Case {
        int moved;
        double picked;
    };
    // The limit lies between 5 and 6 pixels and the direction does not matter: from y = 100, a
    // release at 95 picks, at 94 it does not, and neither does one at 108.
    for (const Case& c : {Case{5, 1}, Case{6, 0}, Case{-8, 0}, Case{0, 1}}) {
        const double before = qty_of(tea);
        send(name, "<ButtonPress-1>", {"-rootx", 50, "-rooty", 100});
        // State 256 is the X mask for a held first button, which makes the motion a drag and not a
        // hover.
        send(name, "<Motion>", {"-rootx", 50, "-rooty", 100 - c.moved, "-state", 256});
        send(name, "<ButtonRelease-1>", {"-rootx", 50, "-rooty", 100 - c.moved});
        EXPECT_EQ(qty_of(tea) - before, c.picked) << "moved " << c.moved;
    }
}

TEST_F(TilePicking, APickKeepsTheSearchTextSelectedAndGivesTheKeyboardBack) {
    struct Case {
        std::string text, pid;
        bool selected;
        double added;
    };
    // Text is selected only when there is something besides spaces, yet the kept query is compared
    // with the text exactly as typed, spaces included.
    const Case cases[] = {
        {"süd", milk, true, 1},
        {"", milk, false, 1},
        {"   ", milk, false, 1},
        {"çay", "yox-bele-mal", true, 0},  // the cart refuses: the rest of the pick still runs
    };
    ui::Entry* entry = page()->search_entry;
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        // Emptied for each case, so the quantity checked below comes from this pick alone.
        window->cart.lines.clear();
        page()->search_var->set(c.text);
        // Takes the keyboard away from the search entry first; otherwise its return could not be
        // seen.
        loop::give_focus(window->path());
        loop::settle();
        till()._pos_pick(c.pid);
        loop::settle();
        EXPECT_EQ(qty_of(c.pid), c.added);
        EXPECT_EQ(till().scan()._pos_kept_q, c.text);
        EXPECT_EQ(page()->search_var->get(), c.text) << "the text stays";
        // The keyboard is in the search entry's own Tk entry, where the selection lives.
        const std::string tk_entry = focus_asked();
        EXPECT_TRUE(ui::path_within(tk_entry, entry->path())) << tk_entry;
        const bool sel = ui::Tk::get().call({tk_entry, "selection", "present"}) == "1";
        EXPECT_EQ(sel, c.selected);
        if (c.selected) {
            // The selection runs from the first character to the end with the cursor behind it, so
            // the next typed character replaces the old search.
            EXPECT_EQ(ui::Tk::get().call({tk_entry, "index", "sel.first"}), "0");
            EXPECT_EQ(ui::Tk::get().call({tk_entry, "index", "sel.last"}),
                      ui::Tk::get().call({tk_entry, "index", "end"}));
            EXPECT_EQ(ui::Tk::get().call({tk_entry, "index", "insert"}),
                      ui::Tk::get().call({tk_entry, "index", "end"}));
        }
    }
}

TEST_F(TilePicking, APickWithTheEntryGoneStillAddsTheProduct) {
    page()->search_var->set("süd");
    page()->search_entry->destroy();
    // The pointer is cleared together with the widget. The pick has to cope with null, and must
    // still add the product and record the query.
    page()->search_entry = nullptr;
    till()._pos_pick(milk);
    EXPECT_EQ(qty_of(milk), 1);
    EXPECT_EQ(till().scan()._pos_kept_q, "süd");
}

TEST_F(TilePicking, ProductsMayBeEditedByAdminsAndByWhoOpensProductsOrInventory) {
    struct Case {
        std::string role;
        Texts views;
        bool may;
    };
    // An admin may edit even with no views allowed. For the other roles the allowed views decide:
    // "products" or "inventory" is enough, and the same role "Kassir" gets both answers.
    const Case cases[] = {
        {"Admin", {}, true},
        {"Kassir", {"pos", "customers"}, false},
        {"Kassir", {"pos", "products"}, true},
        {"Anbardar", {"inventory"}, true},
        {"Kassir", {}, false},
    };
    for (const Case& c : cases) {
        varokan::testing::set_user_field(*window, "role", c.role);
        window->allowed = c.views;
        EXPECT_EQ(till().grid()._can_edit_products(), c.may) << c.role;
    }
}

}  // namespace
}  // namespace varokan::app::pos_test
