/*
 * Shows the stock page and refills it in place. show_stock builds the header and the table once;
 * after that a key release, a filter choice, a refresh or a product change all lead to fill(),
 * which reads the store, the remembered kind and the search text, and replaces the table rows and
 * the figures together. The widgets are held as plain pointers, so their windows are checked
 * before a refill.
 */
#include "restaurant/screens/stock/rs_stock_screen.h"

#include <memory>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "app/screens/placeholder/placeholder_screen.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/stock/rs_stock_memory.h"
#include "restaurant/screens/rs_widget_life.h"
#include "restaurant/screens/stock/rs_stock_rows.h"
#include "restaurant/zidezizadev.h"
#include "store/money.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/option_records.h"
#include "ui/segmented_button.h"
#include "ui/window_exists.h"

namespace varokan::restaurant {

// The reference cast throws std::bad_cast when `ctx` is another kind of window. The memory is a
// member of the window, so the reference lives as long as the window does.
RsStockMemory& rs_stock_memory(app::AppContext& ctx) { return dynamic_cast<ZidezizaDev&>(ctx).stock_memory; }

void RsStockScreen::show_stock() {
    const RsPage page = window_._page("Stok", "Xammal, yarımfabrikat və hazır malların qalığı");
    header(page.actions);
    body(page.page);
    // Comes last, because it needs the table and the summary strip that body() makes.
    fill();
}

void RsStockScreen::header(ui::Widget* actions) {
    const app::Look& look = ctx_.look();
    kind_ = actions->make<ui::SegmentedButton>(
        Record{{"values", rs_stock_titles()}, {"height", 34}, {"font", F(12)}},
        [this](const std::string& v) { choose_kind(v); });
    // The kind remembered from an earlier opening is shown again; with none stored this is the
    // first segment.
    kind_->set(rs_segment_title(rs_stock_memory(ctx_)._stk_kind));
    kind_->pack(Record{{"side", "left"}, {"padx", pad(0, 10)}});
    search_ = actions->make<ui::Entry>(Record{{"placeholder_text", "Axtar"},
                                              {"width", 240},
                                              {"height", 36},
                                              {"corner_radius", 18},
                                              {"font", F(13)},
                                              {"fg_color", look._card()},
                                              {"border_color", look._border()},
                                              {"border_width", 1},
                                              {"text_color", look._text()}});
    search_->pack(Record{{"side", "left"}});
    search_->bind("<KeyRelease>", [this](const ui::Event&) {
        fill();
        return ui::Flow::Go;
    });
}

void RsStockScreen::body(ui::Widget* page) {
    const app::Look& look = ctx_.look();
    summary_ = page->make<ui::Frame>(TRANSPARENT);
    summary_->pack(Record{{"fill", "x"}, {"pady", pad(0, 18)}});
    auto* card = page->make<ui::Frame>(Record{{"fg_color", look._card()}, {"corner_radius", 12}});
    card->pack(Record{{"fill", "both"}, {"expand", true}});
    card->rowconfigure(0, Record{{"weight", 1}});
    card->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, tree] = ctx_.tables()._fast_table(card, rs_stock_columns(), "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}, {"padx", 12}, {"pady", 12}});
    tree_ = tree;
    // The path is kept as text so that alive() can ask about the window without going through
    // tree_, which may be destroyed by then.
    tree_path_ = tree->path();
    // "amber" is the tag that rs_stock_rows gives to products at or under their minimum.
    tree_->call("tag", {"configure", "amber", "-foreground", OCHRE});
}

bool RsStockScreen::alive() const { return tree_ && ui::window_exists(tree_path_); }

void RsStockScreen::choose_kind(const std::string& title) {
    std::optional<std::string> kind;
    const Texts kinds = rs_segment_kinds(title);
    // The all-kinds segment is stored as no kind. A title that is not a segment ends the same way,
    // since rs_segment_kinds answers it with the whole stocked list and not with a single kind.
    if (title != rs_stock_segments().front().title && kinds.size() == 1) kind = kinds.front();
    rs_stock_memory(ctx_)._stk_kind = kind;
    fill();
}

void RsStockScreen::fill() {
    // A refresh or a product change can arrive before the page is built or after its table is
    // gone.
    if (!alive()) return;
    StoreInterface* store = ctx_.shop_store();
    const ProductList list = store ? store->products() : nullptr;
    // Trimmed and lowered, as rs_stock_rows expects it: "  Un " searches for "un".
    const std::string q = search_ && ui::window_exists(search_->path()) ? pylower(trim(search_->get())) : "";
    // Without a store or a product list the table is emptied and the figures show zero, so no old
    // rows stay on the screen.
    const RsStockList listed = list ? rs_stock_rows(*list, rs_stock_memory(ctx_)._stk_kind, q) : RsStockList{};
    app::TableKit::_tree_fill(*tree_, listed.rows);
    figures(listed);
}

void RsStockScreen::figures(const RsStockList& list) {
    // alive() vouches for the table alone, so the summary strip is checked on its own.
    if (!summary_ || !ui::window_exists(summary_->path())) return;
    // The old figures are removed first; otherwise each refill would add another set beside them.
    rs_destroy_children(summary_);
    const RsWidgets w = window_.widgets();
    const std::string text = ctx_.look()._text();
    struct Figure {
        std::string value, caption, color;
    };
    // The low and out counts take their warning colour only above zero.
    const Figure shown[] = {
        {fmt_money(list.total), "anbarın dəyəri", text},
        {std::to_string(list.rows.size()), "mal", text},
        {std::to_string(list.low), "azalan", list.low > 0 ? OCHRE : text},
        {std::to_string(list.out), "bitən", list.out > 0 ? BRICK : text},
    };
    bool first = true;
    for (const Figure& f : shown) {
        // A dividing line goes before each figure but the first: four figures, three lines.
        if (!first)
            summary_->make<ui::Frame>(Record{{"width", 1}, {"height", 56}, {"fg_color", ctx_.look()._border()}})
                ->pack(Record{{"side", "left"}, {"padx", 28}});
        first = false;
        w._stat(summary_, f.value, f.caption, f.color)->pack(Record{{"side", "left"}});
    }
}

app::ScreenFactory rs_stock_factory() {
    return [](app::AppContext& ctx) -> std::unique_ptr<app::Screen> {
        // The pointer cast gives null for another kind of window, which then gets the placeholder
        // screen and no exception.
        auto* window = dynamic_cast<ZidezizaDev*>(&ctx);
        if (!window) return std::make_unique<app::PlaceholderScreen>(ctx, "stock");
        return std::make_unique<RsStockScreen>(ctx, *window);
    };
}

}  // namespace varokan::restaurant
