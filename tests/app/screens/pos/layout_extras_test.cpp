// The extras of the new sale-screen layouts ('col', 'dock', 'big'), the action tiles they
// are made of, the seller tile and menu, and the race line's refresh.
#include <algorithm>
#include <map>

#include "app/kits/cards.h"
#include "app/kits/window_kits.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/editions.h"
#include "tests/app/screens/pos/pos_fixture.h"
#include "ui/theme.h"
#include "ui/window.h"

namespace varokan::app::pos_test {
namespace {

// The seller menus asked for, with their rows; nothing is opened.
struct SellerMenu {
    ui::Widget* anchor = nullptr;
    // An empty optional stands for the dividing line between rows, so a test must check an item
    // before it reads its text or command.
    std::vector<std::optional<PopupItem>> items;
};
// Stands in for the real popups once record_menus() has handed it to the kits. The kits then own
// it, so what it records goes into a list that the fixture keeps and can still read.
class RecordedMenus : public PopupMenus {
  public:
    RecordedMenus(ui::Widget& owner, Look& look, std::vector<SellerMenu>& out)
        : PopupMenus(owner, look, {}), out_(out) {}
    ui::Toplevel* _popup_menu(ui::Widget* anchor,
                              const std::vector<std::optional<PopupItem>>& items, int) override {
        // The rows are copied with their commands, because a test may run a row's command by hand
        // after the call that asked for the menu has returned.
        out_.push_back({anchor, items});
        return nullptr;
    }

  private:
    // Refers to the fixture's `menus`, which has to outlive this object.
    std::vector<SellerMenu>& out_;
};

// The key list of a retail till with every optional key, plus the search keys the new
// layouts leave out; each action counts its runs under its key.
class LayoutExtrasTest : public PosTest {
  protected:
    // An empty `list` means the full default of twelve keys, not a list without keys. A test that
    // wants no tiles therefore passes search keys only, since those are dropped later.
    std::vector<PosKey> keys(std::vector<std::pair<std::string, std::string>> list = {}) {
        if (list.empty())
            list = {
                {"F2", "axtarış"},       {"F1", "qiymət"},           {"*", "say"},
                {"F6", "endirim"},       {"F7", "müştəri"},          {"F8", "gözlət"},
                {"F9", "qaytarma"},      {"F10", "kassadan ödəniş"}, {"Ctrl+M", "kassaya mədaxil"},
                {"F11", "borc ödənişi"}, {"Ctrl+Q", "sorğu"},        {"📌", "bron"}};
        std::vector<PosKey> out;
        // The key is copied into the action: `list` ends with this call, while the tiles run their
        // actions later. The order of `list` is kept, and the tests find tiles by that order.
        for (auto& [k, t] : list) out.push_back({k, t, [this, k = k] { ++runs[k]; }});
        return out;
    }
    static std::vector<std::string> keys_of(const std::vector<PosKey>& kk) {
        std::vector<std::string> out;
        for (const PosKey& k : kk) out.push_back(k.key);
        return out;
    }
    // Opens the sale screen in `layout`; its extras then hold no tiles until the key list
    // is made, so `with_keys` builds them again from `kk`: the extras are the children of the
    // page root made after the key strip.
    void open_in(const std::string& layout) {
        // A test may call this several times, once per layout, but the shift is opened only on the
        // first call.
        if (!shift_open) open_shift();
        shift_open = true;
        set_layout(layout);
        open_pos();
        // A failed ASSERT ends this helper, not the test that called it.
        ASSERT_NE(page(), nullptr);
    }
    // Rebuilding replaces the payment parts as well as the tiles. A pointer to a pay or method
    // button fetched before this call must be fetched again, which is why the tests read
    // checkout_btn anew after it.
    void with_keys(const std::vector<PosKey>& kk) {
        PosPage* p = page();
        ui::Frame* root = p->pos_container;
        std::vector<ui::Widget*> extras;
        bool after = false;
        for (const auto& c : root->children()) {
            if (after) extras.push_back(c.get());
            // The flag is set after the child has been looked at, so the key strip itself stays
            // and only what follows it is collected.
            if (c.get() == p->pos_keys_frame) after = true;
        }
        // Destroyed in a second pass, because removing widgets while walking children() would
        // change the list under the loop.
        for (ui::Widget* w : extras) w->destroy();
        // The same layout name gives both the parts to build and their grid, so the new extras
        // land in the cells the old ones left.
        till()._pos_layout_extras(root, till()._pos_lay, kk, pos_grid(till()._pos_lay));
        loop::settle();
    }
    // Compares the whole text, gives the first match and returns null when there is none, which
    // lets a test use it to check that a caption exists.
    ui::Label* label_with(ui::Widget* w, const std::string& text) {
        for (ui::Label* l : all<ui::Label>(w))
            if (l->cget("text") == text) return l;
        return nullptr;
    }
    // Finds the tiles by type anywhere under the page root. The tests count on getting them in the
    // order of the action list, so t[0] belongs to the first key that was not dropped.
    std::vector<ClickTile*> tiles() { return all<ClickTile>(page()->pos_container); }
    // The texts of a tile's three labels: icon, title, key.
    std::vector<std::string> texts(ui::Widget* tile) {
        std::vector<std::string> out;
        for (ui::Label* l : all<ui::Label>(tile)) out.push_back(text_of(l));
        return out;
    }
    void press(ui::Widget* w) {
        // Sends a real Tk event to this one widget, 3 pixels in from its corner, so the bindings
        // are tested and not just the action. There is no release event: the tiles act on the
        // press.
        ui::Tk::get().call(
            {"event", "generate", w->path(), "<ButtonPress-1>", "-x", 3, "-y", 3, "-button", 1});
        loop::settle();
    }
    // Fills both places the names are read from: the store, which the menu reads when it opens,
    // and the till's own list, which decides whether there is a seller tile. The choice is
    // assigned directly, so a tile that already stands keeps its text; only _pos_seller_choose()
    // brings it up to date.
    void with_sellers(const std::vector<std::string>& names,
                      const std::string& chosen = "Satıcı seçilməyib") {
        store().save_sellers(Record(names));
        till()._pos_sellers = names;
        till().pos_seller_var = chosen;
    }
    // A payout recorded for a seller who has earned nothing: an unpaid bonus below 0.
    void paid_out(const std::string& seller, double amount) {
        // With nothing earned, the unpaid bonus is 0 minus the payout: an amount of 5.0 shows as
        // -5.0 in the menu.
        store().set_meta("seller_bonus_payouts",
                         Record::array({Record{{"seller", seller}, {"amount", amount}}}).dump());
    }
    // Call this before the menu is asked for, as it replaces the popups of the kits. Tests that
    // measure a real menu leave it out.
    std::vector<SellerMenu>& record_menus() {
        app().kits().set_popups(std::make_unique<RecordedMenus>(*window, app().look(), menus));
        return menus;
    }
    AppContext& app() { return *window; }
    // Reading a key that never ran gives 0, because operator[] adds the missing entry.
    std::map<std::string, int> runs;
    bool shift_open = false;
    std::vector<SellerMenu> menus;
};

// ----- The action list -----

TEST_F(LayoutExtrasTest, ActionListDropsSearchKeysAndAppliesTheSellerRule) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> kk;
        bool sellers;
        std::vector<std::string> want;
    };
    // Each `want` is the exact list in its order. In the second seller case, for example, \"*\",
    // \"Ctrl+M\", \"📌\" becomes \"*\", \"SELLER\", \"📌\": the seller takes the slot of cash in
    // instead of being put at the end.
    const std::vector<Case> cases = {
        {"search keys only", {{"F2", "a"}, {"F1", "b"}, {"F3", "c"}}, false, {}},
        {"no sellers: cash in stays",
         {{"F2", "a"}, {"*", "say"}, {"Ctrl+M", "m"}, {"📌", "bron"}},
         false,
         {"*", "Ctrl+M", "📌"}},
        {"sellers: cash in gives way in its place",
         {{"*", "say"}, {"Ctrl+M", "m"}, {"📌", "bron"}},
         true,
         {"*", "SELLER", "📌"}},
        {"sellers, no cash in: seller last",
         {{"*", "say"}, {"F6", "e"}},
         true,
         {"*", "F6", "SELLER"}},
        {"a seller entry already there: none added",
         {{"SELLER", "Satıcı"}, {"*", "say"}},
         true,
         {"SELLER", "*"}},
        {"sellers, only search keys", {{"F1", "b"}}, true, {"SELLER"}},
    };
    for (const Case& c : cases) {
        // The rule looks at the till's own list of names, so the store need not be filled here.
        // Both branches assign it, otherwise the names of one case would carry over into the next.
        till()._pos_sellers =
            c.sellers ? std::vector<std::string>{"Orxan"} : std::vector<std::string>{};
        const std::vector<PosKey> acts = till()._pos_act_list(keys(c.kk));
        EXPECT_EQ(keys_of(acts), c.want) << c.what;
        // A seller entry that came with the case is passed over, since keys() gave it an action of
        // its own. Calling front() is fine because every case lists at least one key.
        for (const PosKey& a : acts)
            if (a.key == "SELLER" && c.kk.front().first != "SELLER") {
                EXPECT_EQ(a.title, "Satıcı") << c.what;
                // The added entry carries no action: a seller tile opens the seller menu by itself
                // when pressed.
                EXPECT_FALSE(a.action) << c.what;
            }
    }
}

// ----- Extras per layout -----

TEST_F(LayoutExtrasTest, UnknownLayoutBuildsNothing) {
    open_in("");
    PosPage* p = page();
    // The child count and the two pointers are taken first, so a widget that was added, or a
    // button or label that was swapped, would show up below.
    const size_t before = p->pos_container->children().size();
    ui::Button* pay = p->checkout_btn;
    ui::Label* total = p->cart_total_label;
    for (const char* L : {"", "klassik", "COL"})
        till()._pos_layout_extras(p->pos_container, L, keys(), pos_grid("col"));
    // The grid passed in was that of \"col\", a real layout, so it is the name alone that stops
    // the build. \"COL\" shows that case matters.
    EXPECT_EQ(p->pos_container->children().size(), before);
    EXPECT_EQ(p->checkout_btn, pay);
    EXPECT_EQ(p->cart_total_label, total);
    EXPECT_EQ(p->pos_big_info, nullptr);
}

TEST_F(LayoutExtrasTest, PaymentColumnHoldsTilesMethodsAndThePayButton) {
    // The page opens with its payment parts but no tiles, so these first checks cover the column
    // without them.
    open_in("col");
    ui::Button* pay = page()->checkout_btn;
    ASSERT_NE(pay, nullptr) << "the column's pay button is the screen's pay button";
    EXPECT_EQ(text_of(pay), " SATIŞ  (F5)");
    EXPECT_NE(label_with(page()->pos_container, "ƏMƏLİYYATLAR"), nullptr);
    EXPECT_NE(label_with(page()->pos_container, "ÖDƏNİŞ"), nullptr);
    for (const char* m : {"Nağd", "Kart", "KA"})
        EXPECT_NE(button(page()->pos_container, m), nullptr) << m;
    // Credit depends on the \"pos_credit\" setting, which this test leaves unset; the next test
    // turns it on.
    EXPECT_EQ(button(page()->pos_container, "Nisyə"), nullptr) << "credit is not offered";

    with_keys(keys());
    std::vector<ClickTile*> t = tiles();
    ASSERT_EQ(t.size(), 10u) << "every key but F2 and F1";
    EXPECT_EQ(texts(t[0]), (std::vector<std::string>{"", "Say", "*"}));
    // Without F2 and F1 the list runs *, F6, F7, F8, F9, F10, so index 5 is F10. Its title also
    // shows that only the first letter is raised.
    EXPECT_EQ(texts(t[5]), (std::vector<std::string>{"", "Kassadan ödəniş", "F10"}));
    // A column too low for every tile runs out of room among the tiles, not at the payment.
    ui::Button* cash = button(page()->pos_container, "Nağd");
    pay = page()->checkout_btn;
    // px() turns design units into the pixels of the current scaling, so the sizes hold on any
    // display. With ten tiles the column is crowded, yet the pay and method buttons must keep
    // their full heights.
    EXPECT_EQ(pay->height(), pay->px(84));
    EXPECT_EQ(cash->height(), cash->px(64));
    EXPECT_GE(pay->root_y(), cash->root_y() + cash->height() + cash->px(8));

    // Three tiles leave room to spare, so the gaps and widths can be checked as designed, without
    // the squeezing of the full list.
    with_keys(keys({{"*", "say"}, {"F6", "endirim"}, {"F10", "kassadan ödəniş"}}));
    t = tiles();
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 1; i < t.size(); ++i) {
        // The gap is the top of one tile minus the bottom of the one before it, in screen
        // coordinates, which compare across parents.
        EXPECT_EQ(t[i]->root_y() - (t[i - 1]->root_y() + t[i - 1]->height()), t[0]->px(6));
        EXPECT_EQ(t[i]->width(), t[0]->width()) << "all as wide as the column";
    }
    EXPECT_GE(t[0]->width(), t[0]->px(228));
    EXPECT_GE(t[0]->root_x(),
              page()->_pos_cart_frame->root_x() + page()->_pos_cart_frame->width() + t[0]->px(12));
    // The payment sits at the foot of the column, below a free space.
    pay = page()->checkout_btn;
    // Two pixels are allowed for rounding when the scaled sizes are added up.
    EXPECT_NEAR(pay->root_y() + pay->height(),
                page()->_pos_cart_frame->root_y() + page()->_pos_cart_frame->height(), 2);
    EXPECT_GT(button(page()->pos_container, "Nağd")->root_y(),
              t[2]->root_y() + t[2]->height() + t[0]->px(40));
}

TEST_F(LayoutExtrasTest, MethodButtonsShareTheColumnEquallyWithCreditLast) {
    // Set before the page is opened, because the method buttons are made while it is built.
    store().set_meta("pos_credit", "1");
    open_in("col");
    std::vector<ui::Button*> methods;
    for (const char* m : {"Nağd", "Kart", "KA", "Nisyə"}) {
        methods.push_back(button(page()->pos_container, m));
        ASSERT_NE(methods.back(), nullptr) << m;
    }
    for (size_t i = 1; i < methods.size(); ++i) {
        EXPECT_GT(methods[i]->root_x(), methods[i - 1]->root_x()) << "in list order";
        // Equal columns; the outer buttons have no gap at the column's edge.
        EXPECT_NEAR(methods[i]->width(), methods[0]->width(), methods[0]->px(3) + 1);
    }
    // No gap at the two outer edges: together they span the pay button's width.
    ui::Button* pay = page()->checkout_btn;
    // The edges are compared exactly here, unlike the widths above, since a gap left on either
    // side would show as a shift against the pay button.
    EXPECT_EQ(methods.front()->root_x(), pay->root_x());
    EXPECT_EQ(methods.back()->root_x() + methods.back()->width(), pay->root_x() + pay->width());
}

TEST_F(LayoutExtrasTest, TouchStripTilesAreEquallyWideWhateverTheirTitles) {
    open_in("dock");
    // Kept from before the rebuild to be compared by address at the end: in this layout the pay
    // button is not one of the extras, so with_keys() must not replace it.
    ui::Button* totals_pay = page()->checkout_btn;
    with_keys(
        keys({{"*", "say"}, {"F10", "kassadan ödəniş"}, {"F11", "borc ödənişi"}, {"📌", "bron"}}));
    const std::vector<ClickTile*> t = tiles();
    ASSERT_EQ(t.size(), 4u);
    for (ClickTile* tile : t) {
        EXPECT_NEAR(tile->width(), t[0]->width(), t[0]->px(5) + 1)
            << "the first has no gap on its left";
        EXPECT_EQ(tile->root_y(), t[0]->root_y());
    }
    // The gap of 5 belongs to the left side of each tile but the first, which is why the widths
    // above may differ by that much plus a pixel of rounding.
    EXPECT_EQ(t[1]->root_x() - (t[0]->root_x() + t[0]->width()), t[0]->px(5));
    // Across the whole page, under the key strip.
    ui::Widget* root = page()->pos_container;
    // From the left edge of the first tile to the right edge of the fourth is the full width of
    // the page root.
    EXPECT_NEAR(t[3]->root_x() + t[3]->width() - t[0]->root_x(), root->width(), 2);
    EXPECT_GE(t[0]->root_y(), page()->pos_keys_frame->root_y() + page()->pos_keys_frame->height());
    EXPECT_EQ(page()->checkout_btn, totals_pay) << "the strip makes no pay button";
}

TEST_F(LayoutExtrasTest, BigTotalBannerAndRail) {
    store().set_meta("pos_credit", "1");
    open_in("big");
    PosPage* p = page();
    ASSERT_NE(p->cart_total_label, nullptr);
    ASSERT_NE(p->pos_big_info, nullptr);
    ASSERT_NE(p->checkout_btn, nullptr);
    EXPECT_EQ(text_of(p->pos_big_info), "0 mal") << "the cart refresh writes the summary";
    EXPECT_EQ(p->checkout_btn->cget("text_color_disabled"), "#86c9a1");
    // The banner reads: YEKUN over the total, the summary, the methods in list order, pay.
    std::vector<int> xs;
    for (const char* m : {"Nağd", "Kart", "KA", "Nisyə"}) {
        ui::Button* b = button(p->pos_container, m);
        ASSERT_NE(b, nullptr) << m;
        xs.push_back(b->root_x());
    }
    // The pay button goes in last, so one sorted check proves both the order of the methods and
    // that paying stands to their right.
    xs.push_back(p->checkout_btn->root_x());
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_LT(p->cart_total_label->root_x(), xs.front());
    EXPECT_LT(p->cart_total_label->root_y(), p->_pos_cart_frame->root_y())
        << "the banner is on top";

    with_keys(keys({{"*", "say"}, {"F6", "endirim"}, {"F10", "kassadan ödəniş"}}));
    const std::vector<ClickTile*> t = tiles();
    ASSERT_EQ(t.size(), 3u);
    for (size_t i = 1; i < t.size(); ++i) {
        // The rail leaves 8 between its tiles where the payment column leaves 6.
        EXPECT_EQ(t[i]->root_y() - (t[i - 1]->root_y() + t[i - 1]->height()), t[0]->px(8));
        EXPECT_EQ(t[i]->width(), t[0]->width());
    }
    EXPECT_GE(t[0]->width(), t[0]->px(80));
    EXPECT_EQ(t[0]->root_y(), p->pos_container->root_y()) << "from the banner's row down";
    EXPECT_LT(t[0]->root_x(), p->_pos_cart_frame->root_x()) << "the rail stands left of the cart";
    // The rail is narrow, so the title breaks at its space; the key text stays in the third label.
    EXPECT_EQ(texts(t[2])[1], "Kassadan\nödəniş");
}

TEST_F(LayoutExtrasTest, EmptyActionListStillGivesCompletePaymentParts) {
    open_in("big");
    // Three search keys are passed because an empty list would make keys() give the full set. All
    // three are dropped, which leaves no actions.
    with_keys(keys({{"F2", "a"}, {"F1", "b"}, {"F3", "c"}}));
    EXPECT_TRUE(tiles().empty());
    ASSERT_NE(page()->checkout_btn, nullptr);
    EXPECT_NE(button(page()->pos_container, "KA"), nullptr);
    // The test asks for no cart refresh after the rebuild, so the new total label has to come with
    // its text already filled in.
    EXPECT_EQ(text_of(page()->cart_total_label), "0.00 ₼");
}

// ----- One tile -----

TEST_F(LayoutExtrasTest, StyleTableAndItsDefault) {
    struct Case {
        std::string key, icon, accent;
    };
    // The last three keys have no entry of their own and get the default, a \"check\" icon and no
    // accent. F2 has its own icon but still no accent, so an empty accent does not mean the key is
    // unknown.
    for (const Case& c : std::vector<Case>{{"SELLER", "customers", "#0ea5e9"},
                                           {"F2", "search", ""},
                                           {"F6", "discount", "#f59e0b"},
                                           {"Ctrl+M", "receiving", "#22c55e"},
                                           {"F11", "debt", "#eab308"},
                                           {"📌", "check", ""},
                                           {"Ctrl+Q", "check", ""},
                                           {"", "check", ""}}) {
        const SaleTill::ActStyle s = SaleTill::POS_ACT_STYLE(c.key);
        EXPECT_EQ(s.icon, c.icon) << c.key;
        EXPECT_EQ(s.accent, c.accent) << c.key;
    }
}

TEST_F(LayoutExtrasTest, TileColoursComeFromItsAccentOrTheMutedText) {
    open_in("col");
    Look& look = app().look();
    struct Case {
        std::string key, accent;
    };
    // F9 has an accent of its own. F2 and 📌 have none, by entry and by default, and both fall back
    // to the muted text colour.
    for (const Case& c :
         std::vector<Case>{{"F9", "#ef4444"}, {"F2", look._muted()}, {"📌", look._muted()}}) {
        // The tile is never placed in the grid, since only its options and texts are read. It is
        // destroyed at the end of each round so that tiles do not pile up on the page.
        ui::Frame* tile = till()._pos_act_tile(page()->pos_container, c.key, "x", {}, "row");
        EXPECT_EQ(tile->cget("fg_color"), look._tint(c.accent, 0.14)) << c.key;
        EXPECT_EQ(tile->cget("border_color"), look._tint(c.accent, 0.35)) << c.key;
        EXPECT_EQ(tile->cget("corner_radius"), 12) << c.key;
        EXPECT_EQ(texts(tile)[2], c.key) << "the key text itself is the hint";
        tile->destroy();
    }
}

TEST_F(LayoutExtrasTest, WholeTileClicksAndHoversAlike) {
    open_in("dock");
    ui::Frame* tile = till()._pos_act_tile(
        page()->pos_container, "F6", "endirim", [this] { ++runs["F6"]; }, "dock");
    tile->grid(Record{{"row", 9}, {"column", 0}});
    loop::settle();
    const std::vector<ui::Label*> labels = all<ui::Label>(tile);
    ASSERT_EQ(labels.size(), 3u);
    for (ui::Widget* w : {static_cast<ui::Widget*>(tile), static_cast<ui::Widget*>(labels[1]),
                          static_cast<ui::Widget*>(labels[2])})
        press(w);
    // The tile, its title and its key are pressed once each. A press on a label that ran both the
    // label's binding and the tile's would push the count above 3.
    EXPECT_EQ(runs["F6"], 3) << "once per press, wherever on the tile";
    Look& look = app().look();
    // The pointer enters a label, not the tile, yet the whole tile has to take the stronger tint:
    // 0.26 instead of 0.14.
    ui::Tk::get().call({"event", "generate", labels[1]->path(), "<Enter>"});
    loop::settle();
    EXPECT_EQ(tile->cget("fg_color"), look._tint("#f59e0b", 0.26));
    // Asks the Tk widget itself for its background instead of the wrapper's option, so this is the
    // colour really drawn behind the text.
    for (ui::Label* l : labels)
        EXPECT_EQ(ui::Tk::get().call({l->path(), "cget", "-background"}),
                  look._tint("#f59e0b", 0.26))
            << "the labels have no fill of their own";
    ui::Tk::get().call({"event", "generate", labels[1]->path(), "<Leave>"});
    loop::settle();
    EXPECT_EQ(tile->cget("fg_color"), look._tint("#f59e0b", 0.14));
}

TEST_F(LayoutExtrasTest, TitlesPerMode) {
    open_in("dock");
    struct Case {
        std::string title, mode, shown;
    };
    // Only \"rail\" breaks a title in two. \"iş\" must become \"İş\" with the dotted capital,
    // which a plain ASCII uppercase would get wrong, and a mode with no name of its own still
    // gives a capitalised title.
    for (const Case& c : std::vector<Case>{{"kassaya mədaxil", "rail", "Kassaya\nmədaxil"},
                                           {"kassaya mədaxil", "dock", "Kassaya mədaxil"},
                                           {"kassaya mədaxil", "row", "Kassaya mədaxil"},
                                           {"borc ödənişi", "rail", "Borc\nödənişi"},
                                           {"kassadan ödəniş", "rail", "Kassadan\nödəniş"},
                                           {"endirim", "rail", "Endirim"},
                                           {"iş", "row", "İş"},
                                           {"ödəniş", "elsewhere", "Ödəniş"}}) {
        ui::Frame* tile = till()._pos_act_tile(page()->pos_container, "F10", c.title, {}, c.mode);
        EXPECT_EQ(texts(tile)[1], c.shown) << c.title << " / " << c.mode;
        tile->destroy();
    }
}

TEST_F(LayoutExtrasTest, RowTileKeepsItsHeight) {
    open_in("col");
    ui::Frame* tile =
        till()._pos_act_tile(page()->pos_container, "F10", "kassadan ödəniş", {}, "row");
    tile->grid(Record{{"row", 9}, {"column", 0}});
    loop::settle();
    // Nothing squeezes this single tile, so it shows the full height of 50; the low screen test
    // covers the crowded column.
    EXPECT_EQ(tile->height(), tile->px(50));
}

// At 1366 x 768 every tile of a full key list stands whole inside the window, its title and
// key uncut: in the operations column the tiles grow lower, in the rail they leave out
// their icons. The tiles still run their operations.
TEST_F(LayoutExtrasTest, EveryTileFitsOnALowScreen) {
    store().set_meta("pos_credit", "1");
    for (const char* layout : {"col", "big"}) {
        SCOPED_TRACE(layout);
        // Drops the views of the previous round, so that the page is built anew for the next
        // layout.
        window->_invalidate_views();
        open_in(layout);
        with_keys(keys());
        // with_keys() has already settled the loop; the longer wait gives the tiles time to fit
        // themselves to the room they have.
        loop::wait(300);
        const std::vector<ClickTile*> shown = tiles();
        ASSERT_EQ(shown.size(), 10u);
        const int bottom = window->root_y() + window->height();
        for (ClickTile* tile : shown) {
            const std::vector<ui::Label*> labels = all<ui::Label>(tile);
            const std::string what = text_of(labels[1]);
            EXPECT_TRUE(tile->mapped()) << what;
            EXPECT_LE(tile->root_y() + tile->height(), bottom) << what;
            EXPECT_LE(tile->root_x() + tile->width(), window->root_x() + window->width()) << what;
            // The icon, labels[0], is left out because the rail may hide it. For the other two, a
            // size no smaller than the requested one means that the text is not cut.
            for (ui::Label* l : {labels[1], labels[2]}) {
                EXPECT_TRUE(l->mapped()) << what;
                EXPECT_GE(l->width(), l->req_width()) << what << ": cut across";
                EXPECT_GE(l->height(), l->req_height()) << what << ": cut from above";
                EXPECT_GE(l->root_x(), tile->root_x()) << what;
                EXPECT_LE(l->root_x() + l->width(), tile->root_x() + tile->width()) << what;
                EXPECT_LE(l->root_y() + l->height(), tile->root_y() + tile->height()) << what;
            }
        }
        // The last tile is the last key of the default list, the booking key 📌.
        press(shown.back());
        EXPECT_EQ(runs["📌"], 1);
        // Without this the second layout would find a count of 2.
        runs.clear();
    }
}

// ----- The seller tile and menu -----

TEST_F(LayoutExtrasTest, SellerTileShowsTheFirstNameAndFollowsTheChoice) {
    open_in("dock");
    ui::Widget* root = page()->pos_container;
    struct Case {
        std::optional<std::string> var;
        std::string shown;
    };
    // No value at all means that the shop keeps no sellers, while the marker text and an empty
    // string mean that none is chosen. All three show the plain caption; a full name is cut at its
    // first space.
    for (const Case& c : std::vector<Case>{{std::nullopt, "Satıcı"},
                                           {"Satıcı seçilməyib", "Satıcı"},
                                           {"", "Satıcı"},
                                           {"Orxan Məmmədov", "Orxan"}}) {
        // Set before the tile is made, since the tile takes its text from the choice and not from
        // the title it is given.
        till().pos_seller_var = c.var;
        ui::Frame* tile = till()._pos_act_tile(root, "SELLER", "ignored", {}, "dock");
        EXPECT_EQ(texts(tile), (std::vector<std::string>{"", c.shown, "seç"}));
        tile->destroy();
    }
    till().pos_seller_var = "Satıcı seçilməyib";
    ui::Frame* row = till()._pos_act_tile(root, "SELLER", "", {}, "row");
    EXPECT_EQ(texts(row)[2], "") << "no key hint on the row tile";
    // The page remembers the title label, not the tile, and _pos_seller_choose() writes the new
    // name there. The tile made last is the one that follows the choice.
    EXPECT_EQ(page()->_pos_seller_tile, all<ui::Label>(row)[1]);

    with_sellers({"Orxan Məmmədov", "Leyla Əliyeva"});
    till()._pos_seller_choose("Leyla Əliyeva");
    EXPECT_EQ(texts(row)[1], "Leyla");
    EXPECT_EQ(till()._pos_seller_last, "Leyla Əliyeva");
    till()._pos_seller_choose("Satıcı seçilməyib");
    EXPECT_EQ(texts(row)[1], "Satıcı");
}

TEST_F(LayoutExtrasTest, SellerButtonOfTheStripGetsItsEmoji) {
    open_in("");
    with_sellers({"Orxan Məmmədov"});
    auto* b = page()->pos_container->make<ui::Button>(Record{{"text", "🧑‍💼  Satıcı"}});
    // Here the remembered widget is a button instead of a label, so the choice has to write the
    // emoji and two spaces along with the name.
    page()->_pos_seller_tile = b;
    till()._pos_seller_choose("Orxan Məmmədov");
    // The emoji is three code points held together by a zero width joiner. Spelling them out makes
    // a lost joiner fail the test, even where the two texts would look alike.
    EXPECT_EQ(text_of(b), "\U0001F9D1\u200D\U0001F4BC  Orxan");
    till()._pos_seller_choose("");
    EXPECT_EQ(text_of(b), "\U0001F9D1\u200D\U0001F4BC  Satıcı") << "an empty choice is no seller";
}

TEST_F(LayoutExtrasTest, SellerSyncLeavesAnEndedTileAlone) {
    open_in("dock");
    with_sellers({"Orxan Məmmədov"});
    ui::Frame* tile = till()._pos_act_tile(page()->pos_container, "SELLER", "", {}, "dock");
    tile->destroy();  // the pointer in the page now names nothing
    till()._pos_seller_choose("Orxan Məmmədov");
    // The choice must still be stored when there is no tile left to show it.
    EXPECT_EQ(*till().pos_seller_var, "Orxan Məmmədov");
}

TEST_F(LayoutExtrasTest, SellerMenuTicksTheChoiceAndPicks) {
    open_in("dock");
    record_menus();
    with_sellers({"Orxan Məmmədov", "Leyla Əliyeva"}, "Leyla Əliyeva");
    ui::Frame* tile = till()._pos_act_tile(page()->pos_container, "SELLER", "", {}, "dock");
    tile->grid(Record{{"row", 9}, {"column", 0}});
    loop::settle();
    // Only the store learns of Kamran; the till's own list still has two names. The row can
    // therefore appear only if opening the menu reads the store.
    store().save_sellers(Record::array({"Orxan Məmmədov", "Leyla Əliyeva", "Kamran"}));
    press(all<ui::Label>(tile)[1]);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].anchor, tile) << "the menu belongs to the tile, whichever part was pressed";
    std::vector<std::string> rows;
    for (const auto& item : menus[0].items) rows.push_back(item ? item->text : "—");
    EXPECT_EQ(rows, (std::vector<std::string>{"     Satıcı seçilməyib", "     Orxan Məmmədov",
                                              "✓  Leyla Əliyeva", "     Kamran", "—",
                                              "     🏅  Satıcı bonusları…"}))
        << "the list is read again when the menu opens";
    // The rows are the marker, Orxan, Leyla, then Kamran, so index 3 is Kamran. Its command is run
    // by hand because the recorded menu never opens.
    menus[0].items[3]->command();
    EXPECT_EQ(*till().pos_seller_var, "Kamran");
    EXPECT_EQ(till()._pos_seller_last, "Kamran");
    EXPECT_EQ(texts(tile)[1], "Kamran");
}

TEST_F(LayoutExtrasTest, SellerMenuShowsUnpaidBonusesWithTheirSign) {
    open_in("dock");
    record_menus();
    with_sellers({"Orxan Məmmədov", "Leyla Əliyeva"});
    paid_out("Orxan Məmmədov", 5.0);
    // The menu is asked for directly, with the page root as its anchor, so no seller tile is
    // needed.
    till()._pos_seller_pick(page()->pos_container, true);
    ASSERT_EQ(menus.size(), 1u);
    // The marker, two sellers, the dividing line and the payouts entry make five.
    ASSERT_EQ(menus[0].items.size(), 5u);
    EXPECT_EQ(menus[0].items[0]->text, "✓  Satıcı seçilməyib") << "the marker never has a bonus";
    EXPECT_EQ(menus[0].items[1]->text, "     Orxan Məmmədov   — bonus " + fmt_money(-5.0));
    EXPECT_EQ(menus[0].items[2]->text, "     Leyla Əliyeva") << "no suffix for a bonus of 0";
    EXPECT_FALSE(menus[0].items[3].has_value()) << "a line before the payouts entry";
    EXPECT_EQ(menus[0].items[4]->text, "     🏅  Satıcı bonusları…");
}

TEST_F(LayoutExtrasTest, SellerCardOfTheCartToolsFollowsTheChoice) {
    open_in("");
    // The name starts with a small letter on purpose: the card must show it unchanged while the
    // letter beside it is raised to \"O\".
    with_sellers({"orxan Məmmədov"});
    paid_out("orxan Məmmədov", 2.5);
    PosPage* p = page();
    auto* card = p->pos_container->make<ui::Frame>(Record{{"border_width", 1}});
    // The card is put together by hand from the four entries the choice looks up by key, so the
    // cart tools themselves need not be built.
    p->_pos_ct = {{"card", card},
                  {"av", card->make<ui::Label>()},
                  {"nm", card->make<ui::Label>()},
                  {"bn", card->make<ui::Label>()}};
    till()._pos_seller_choose("orxan Məmmədov");
    EXPECT_EQ(text_of(p->_pos_ct["nm"]), "orxan Məmmədov");
    EXPECT_EQ(text_of(p->_pos_ct["av"]), "O");
    EXPECT_EQ(p->_pos_ct["av"]->cget("fg_color"), COLOR_BLUE);
    EXPECT_EQ(text_of(p->_pos_ct["bn"]), "bonus " + fmt_money(-2.5));
    EXPECT_EQ(card->cget("border_color"), COLOR_BLUE);
    // Going back to the marker has to undo everything the choice set, including the bonus text and
    // the coloured border.
    till()._pos_seller_choose("Satıcı seçilməyib");
    EXPECT_EQ(text_of(p->_pos_ct["nm"]), "Satıcı seçin");
    EXPECT_EQ(text_of(p->_pos_ct["av"]), "?");
    EXPECT_EQ(text_of(p->_pos_ct["bn"]), "");
    EXPECT_EQ(card->cget("border_color"), app().look()._border());
}

TEST_F(LayoutExtrasTest, NoSellerMenuWhenTheShopKeepsNoSellers) {
    open_in("dock");
    record_menus();
    // Resetting leaves no value at all, which differs from the marker: the marker would still open
    // a menu to choose from.
    till().pos_seller_var.reset();
    till()._pos_seller_pick(page()->pos_container);
    EXPECT_TRUE(menus.empty());
}

TEST_F(LayoutExtrasTest, SellerMenuOpensAboveTheTileOrBelowWhenAsked) {
    open_in("dock");
    with_sellers({"Orxan Məmmədov", "Leyla Əliyeva"});
    // The sellers must be set before this, as the action list reads them. Cash in then gives way
    // to the seller, and being last in the list it makes the seller tile the last one.
    with_keys(keys({{"*", "say"}, {"Ctrl+M", "kassaya mədaxil"}}));
    ClickTile* seller = tiles().back();
    ASSERT_EQ(texts(seller)[1], "Satıcı");
    // The real popups are used here, because the place of an open menu is what is measured. Either
    // way it stands 2 pixels clear of the tile and lines up with its left edge.
    for (bool below : {false, true}) {
        till()._pos_seller_pick(seller, below);
        loop::settle();
        ui::Toplevel* menu = app().kits().popups()._popup_window();
        ASSERT_NE(menu, nullptr);
        if (below)
            EXPECT_EQ(menu->root_y(), seller->root_y() + seller->height() + 2);
        else
            EXPECT_EQ(menu->root_y() + menu->height(), seller->root_y() - 2);
        EXPECT_EQ(menu->root_x(), seller->root_x());
        if (!below) {
            loop::wait(150);
            loop::screenshot("pos_seller_menu", "");
        }
        // Closed before the next round, so that _popup_window() cannot give the menu of the
        // previous one.
        app().kits().popups()._popup_close(app().kits().popups()._popup);
        loop::settle();
    }
}

// ----- The race line -----

TEST_F(LayoutExtrasTest, RaceLineSwitchedOffLeavesTheStrip) {
    open_in("");
    store().set_meta("race_cfg", R"({"cashiers": false})");
    PosPage* p = page();
    auto* strip = p->pos_container->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    // Made and packed by hand, so that there is a placed button for the refresh to take away.
    p->pos_race_lbl = strip->make<ui::Button>(Record{{"text", ""}});
    p->pos_race_lbl->pack();
    till()._race_pos_refresh();
    EXPECT_EQ(p->pos_race_lbl->manager(), "") << "taken off its strip, not destroyed";
    EXPECT_TRUE(p->pos_race_lbl->exists());
    // The page still holds the pointer after this, so the second refresh has to find out for
    // itself that the widget is gone.
    p->pos_race_lbl->destroy();
    till()._race_pos_refresh();  // a button already gone does nothing
}

// ----- Pictures -----

class LayoutExtrasPictures : public LayoutExtrasTest {};

TEST_F(LayoutExtrasPictures, NewLayoutsWithEveryTileLightAndDark) {
    store().set_meta("pos_credit", "1");
    for (const char* mode : {"light", "dark"})
        for (const char* layout : {"col", "dock", "big"}) {
            ui::set_appearance_mode(mode);
            // Both the colours and the layout change between rounds, so the old views are dropped
            // and the page is built again in the new mode.
            window->_invalidate_views();
            open_in(layout);
            // Comes before with_keys() so that the seller tile takes the place of cash in and
            // shows \"Orxan\" in the picture.
            with_sellers({"Orxan Məmmədov"}, "Orxan Məmmədov");
            with_keys(keys());
            // The cart is filled after the rebuild, so that the refresh writes to the total and
            // summary labels that are now on the page.
            till()._add_to_cart(plov, 2);
            till()._add_to_cart(milk);
            till()._refresh_cart();
            loop::wait(200);
            picture(std::string("pos_extras_") + layout + "_" + mode);
        }
    // The appearance mode is shared by the whole program, not held by the window, so it is put
    // back for the tests that follow.
    ui::set_appearance_mode("light");
}

}  // namespace
}  // namespace varokan::app::pos_test
