// The gift cards screen: its page, header buttons, totals tiles, search entry, status
// filter, validity menu, card table with its row actions, and the refresh that fills the
// table and the tiles from the store.
#include "app/screens/gift_cards/gift_cards_screen.h"

#include <utility>

#include "app/app_context.h"
#include "app/kits/live_screens.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/gift_cards/gift_card_rows.h"
#include "app/screens/gift_cards/gift_card_texts.h"
#include "app/screens/gift_cards/gift_card_windows.h"
#include "app/screens/gift_cards/gift_create_dialog.h"
#include "app/screens/pos/font_spec.h"
#include "store/clock.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_menu.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"

namespace varokan::app {

GiftCardsScreen::GiftCardsScreen(AppContext& ctx, std::optional<GiftScreenHooks> hooks)
    : Screen(ctx), hooks_(hooks ? std::move(*hooks) : gift_screen_hooks(ctx)) {}

// Takes the screen out of the registry, so live() can no longer hand out a pointer to a destroyed
// object.
GiftCardsScreen::~GiftCardsScreen() {
    LiveScreens<GiftCardsScreen>::leave(ctx_, this);
}

// Being registered is not enough, because the page's widgets can be destroyed while the screen
// object remains. The table is therefore looked up by its saved path, and `gift_tree` is only
// compared with null, not followed, since it may point to a destroyed widget. Callbacks that
// outlive a page capture the context and ask here instead of capturing `this`.
GiftCardsScreen* GiftCardsScreen::live(const AppContext& ctx) {
    GiftCardsScreen* screen = LiveScreens<GiftCardsScreen>::of_context(ctx);
    if (screen == nullptr) return nullptr;
    return screen->gift_tree && ui::window_exists(screen->tree_path_) ? screen : nullptr;
}

void GiftCardsScreen::build(ui::Widget* parent) {
    area_ = parent;
    show_gift_cards();
}

// Builds the page in a fixed order. The old widget pointers are dropped first, then the actions
// are made, because the header's validity menu and the table's row actions read them. The tiles'
// row and the filter bar must exist before the closing refresh, which fills the one and reads the
// other.
void GiftCardsScreen::show_gift_cards() {
    ctx_._clear_content();
    gift_q = nullptr;
    gift_st = nullptr;
    gift_exp = nullptr;
    gift_stats_row = nullptr;
    gift_tree = nullptr;
    // Before build() there is no parent to draw into, so the call ends with the widget pointers
    // null.
    if (!area_) return;
    // The rights are read once, as the page is built.
    actions = std::make_unique<GiftCardActions>(ctx_, hooks_);
    auto* outer = area_->make<ui::Frame>(TRANSPARENT);
    outer->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 20},
                       {"pady", Record::array({14, 16})}});
    outer->columnconfigure(0, Record{{"weight", 1}});
    // Row 3 holds the table and takes all the spare height; the header, tiles, filter and buttons
    // keep their own.
    outer->rowconfigure(3, Record{{"weight", 1}});
    header(outer);
    gift_stats_row = outer->make<ui::Frame>(TRANSPARENT);
    gift_stats_row->grid(Record{{"row", 1}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({10, 8})}});
    filter_bar(outer);
    table(outer);
    // Must follow table(), which sets the tree and path that live() checks, and come before the
    // refresh, which returns at once unless live() gives this screen.
    LiveScreens<GiftCardsScreen>::enter(ctx_, this);
    _gift_refresh();
}

void GiftCardsScreen::header(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* head = outer->make<ui::Frame>(TRANSPARENT);
    head->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "ew"}});
    head->make<ui::Label>(Record{{"text", "🎁  Hədiyyə kartları"}, {"font", font_spec(22, true)},
                                 {"text_color", look._text()}})
        ->pack(Record{{"side", "left"}});
    const Record common{{"height", 36}, {"corner_radius", 10}, {"font", font_spec(13, true)}};
    AppContext& ctx = ctx_;
    if (ctx_._is_admin()) {
        Record kw = common;
        kw.update(Record{{"text", "＋  Kart yarat"}, {"fg_color", COLOR_EMERALD},
                         {"hover_color", COLOR_EMERALD_HOVER}});
        // The button gets its own copy of the hooks, so its callback needs nothing from the screen
        // object.
        GiftScreenHooks hooks = hooks_;
        head->make<ui::Button>(kw, [&ctx, hooks] { _gift_create_dialog(ctx, hooks); })
            ->pack(Record{{"side", "right"}});
    }
    Record kw = common;
    kw.update(Record{{"text", "🔎  Kartı yoxla / sat"}, {"fg_color", look._bg()},
                     {"hover_color", look._border()}, {"text_color", look._text()}});
    // Widgets packed to the right line up from the edge inwards in the order of packing. For an
    // administrator the create button is outermost, then this one, then the validity menu.
    head->make<ui::Button>(kw, [&ctx] {
            if (GiftCardsScreen* s = live(ctx)) s->actions->_gift_check_dialog();
        })
        ->pack(Record{{"side", "right"}, {"padx", Record::array({0, 8})}});
    // The validity of cards sold from now on stands in the header: beside the five status
    // buttons a narrow window has no room for it.
    if (ctx_._is_admin()) validity_menu(head);
}

void GiftCardsScreen::filter_bar(ui::Widget* outer) {
    Look& look = ctx_.look();
    auto* bar = outer->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 2}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({0, 6})}});
    gift_q = bar->make<ui::Entry>(Record{{"placeholder_text", "🔍 Kod, müştəri və ya telefon"},
                                         {"width", 280}, {"height", 34}, {"corner_radius", 10},
                                         {"fg_color", look._card()}, {"border_color", look._border()},
                                         {"text_color", look._text()}});
    gift_q->pack(Record{{"side", "left"}});
    AppContext& ctx = ctx_;
    // Each key release refreshes on its own, the pause after it.
    gift_q->bind("<KeyRelease>", [&ctx](const ui::Event&) {
        // The timer belongs to the root window and can fire after the page was left, which is why
        // it goes through the context. It reads the search text when it fires, not when the key
        // was released. The `app::` is needed because the member function of the same name would
        // hide the free one here.
        ctx.tables().root().after(SEARCH_MS, [&ctx] { app::_gift_refresh(ctx); });
        return ui::Flow::Go;
    }, true);
    gift_st = bar->make<ui::SegmentedButton>(
        Record{{"values", gift_status_filters()}, {"height", 34}, {"font", font_spec(12)},
               {"selected_color", COLOR_EMERALD}, {"selected_hover_color", COLOR_EMERALD_HOVER}},
        [&ctx](const std::string&) { app::_gift_refresh(ctx); });
    // The filter needs a value before the first refresh, which turns the selected text into a
    // status.
    gift_st->set("Hamısı");
    gift_st->pack(Record{{"side", "left"}, {"padx", Record::array({10, 0})}});
}

void GiftCardsScreen::validity_menu(ui::Widget* bar) {
    Look& look = ctx_.look();
    AppContext& ctx = ctx_;
    Texts choices;
    for (const GiftValidity& v : gift_validities()) choices.push_back(v.text);
    gift_exp = bar->make<ui::OptionMenu>(
        Record{{"values", choices}, {"width", 100}, {"height", 34}},
        [&ctx](const std::string& text) {
            // The choice goes to the actions of the screen that is live at that moment; without
            // one it is dropped.
            if (GiftCardsScreen* s = live(ctx)) s->actions->set_exp(text);
        });
    // Shows the validity now in force, as the actions report it. The menu is packed to the right
    // before its caption, so the caption ends up on its left.
    gift_exp->set(actions->validity_text());
    gift_exp->pack(Record{{"side", "right"}, {"padx", Record::array({0, 16})}});
    bar->make<ui::Label>(Record{{"text", "Yeni kartların müddəti:"}, {"font", font_spec(12)},
                                {"text_color", look._muted()}})
        ->pack(Record{{"side", "right"}, {"padx", Record::array({10, 6})}});
}

void GiftCardsScreen::table(ui::Widget* outer) {
    TableKit& kit = ctx_.tables();
    auto [frame, tree] = kit._fast_table(outer, gift_columns());
    frame->grid(Record{{"row", 3}, {"column", 0}, {"sticky", "nsew"}});
    gift_tree = tree;
    // The columns shrink to the window's width: there is no sideways scrolling to reach a cut one.
    kit._tree_fit_when_narrow(*tree, [] { return gift_columns(); });
    // Kept as text so that live() can still ask about the table after the widget itself is gone.
    tree_path_ = tree->path();
    tree->call("tag", {"configure", "off", "-foreground", ctx_.look()._muted()});
    tree->call("tag", {"configure", "act", "-foreground", COLOR_EMERALD});
    // Copied into the callback, so opening a row's history does not depend on this screen object.
    const GiftScreenHooks hooks = hooks_;
    kit._tree_actions(*tree, actions->row_actions(), [hooks](const std::string& code) {
        hooks.history(code);
        return ui::Flow::Break;
    });
    auto* bar = outer->make<ui::Frame>(TRANSPARENT);
    bar->grid(Record{{"row", 4}, {"column", 0}, {"sticky", "ew"}, {"pady", Record::array({8, 0})}});
    kit._tree_buttons(bar, *tree, actions->row_buttons(), true);
}

void GiftCardsScreen::tiles(const Record& stats) {
    // The children are gathered into a list of their own first, because destroying one while
    // walking children() could change the sequence being walked.
    std::vector<ui::Widget*> old;
    for (const auto& child : gift_stats_row->children()) old.push_back(child.get());
    for (ui::Widget* child : old) child->destroy();
    Look& look = ctx_.look();
    int column = 0;
    for (const GiftTile& t : gift_tiles(stats)) {
        auto* tile = gift_stats_row->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
        tile->grid(Record{{"row", 0}, {"column", column}, {"sticky", "ew"},
                          {"padx", Record::array({column ? 8 : 0, 0})}});
        // The shared `uniform` group keeps the tiles equally wide whatever their texts. The
        // 8-pixel gap stands on the left of each tile but the first, so the row starts flush with
        // the table.
        gift_stats_row->columnconfigure(column, Record{{"weight", 1}, {"uniform", "gift"}});
        tile->make<ui::Label>(Record{{"text", t.caption}, {"font", font_spec(12)}, {"text_color", look._muted()}})
            ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({10, 0})}});
        tile->make<ui::Label>(Record{{"text", t.value}, {"font", font_spec(18, true)},
                                     {"text_color", t.color.empty() ? look._muted() : t.color}})
            ->pack(Record{{"anchor", "w"}, {"padx", 14}, {"pady", Record::array({0, 10})}});
        ++column;
    }
}

// Reads the store first and touches the page afterwards. If this screen is not the live one its
// widget pointers may be stale, so nothing is done; without a store the rows already shown stay.
void GiftCardsScreen::_gift_refresh() {
    if (live(ctx_) != this) return;
    StoreInterface* store = ctx_.shop_store();
    if (!store) return;
    const Record cards = store->gift_list(gift_filter_status(gift_st->get()), trim(gift_q->get()));
    const Record stats = store->gift_stats();
    // Asked again after the two reads: if the page went away meanwhile, the table and tiles below
    // must not be touched.
    if (live(ctx_) != this) return;
    // The map is rebuilt from the same list as the table, so it holds the cards now shown and a
    // card that dropped out of the filter does not linger. It is keyed by code, so two records
    // with one code would share an entry, the later winning, though each would get a row.
    actions->_gift_rows.clear();
    std::vector<TableRow> rows;
    // Taken once, so that all rows are judged against the same day even when the refresh runs
    // across midnight.
    const std::string today = iso_date(now());
    for (const Record& g : cards) {
        actions->_gift_rows[text_of(member(g, "code"))] = g;
        rows.push_back(gift_table_row(g, today));
    }
    TableKit::_tree_fill(*gift_tree, rows);
    tiles(stats);
}

// The way in for code that knows only the context, such as the search timer and the refresh hook.
void _gift_refresh(AppContext& ctx) {
    if (GiftCardsScreen* screen = GiftCardsScreen::live(ctx)) screen->_gift_refresh();
}

}  // namespace varokan::app
