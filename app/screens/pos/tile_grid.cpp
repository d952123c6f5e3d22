// The product tile grid of the sale screen: the goods of the chip and the search text as
// pages of tiles with a paging bar, the signature of a built page, and the in-place update
// that only rewrites the stock texts when the page would look the same otherwise.
#include <algorithm>
#include <exception>
#include <stdexcept>

#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/look/window_look.h"
#include "app/screens/pos/pos_page.h"
#include "app/screens/pos/text_fit.h"
#include "app/screens/pos/tile_grid.h"
#include "app/screens/pos/tile_page.h"
#include "app/screens/pos/till_host.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int GRID_COLS_MAX = 8;  // the most columns any tile size has

// The grid palette in force for one stretch of work, and the palette before it put back
// when the stretch ends, also in an error.
class GridPaletteScope {
  public:
    // The slot's value is copied into kept_ before the body overwrites it; copying later would
    // make the destructor put the new palette back instead of the old one.
    GridPaletteScope(std::optional<Record>& slot, std::optional<Record> pal)
        : slot_(slot), kept_(slot) {
        slot_ = std::move(pal);
    }
    ~GridPaletteScope() { slot_ = kept_; }
    // A copy would write the old palette back a second time when it ended, perhaps over a palette
    // set since.
    GridPaletteScope(const GridPaletteScope&) = delete;
    GridPaletteScope& operator=(const GridPaletteScope&) = delete;

  private:
    // Held by reference, so the slot has to outlive the scope.
    std::optional<Record>& slot_;
    std::optional<Record> kept_;
};

Record field_or_null(const Record& p, const char* key) {
    const Record& v = member(p, key);
    return v;
}

// The width of the area as the tiles are drawn (logical pixels); 0 while Tk has not laid
// it out (it then reports 1).
int logical_width(ui::Widget* area) {
    if (!area || !area->exists()) return 0;
    // Tk reports screen pixels, so 1200 px at a scaling of 1.5 gives 800 logical pixels. A scaling
    // of zero or less counts as 1, which keeps the division valid.
    const double k = area->scaling() > 0 ? area->scaling() : 1.0;
    return static_cast<int>(area->width() / k);
}

// Division rounded up, with at least one page: 25 goods at 12 a page give (25 + 11) / 12 = 3, and
// no goods still give 1. A page size below 1 is raised to 1, so the division never meets zero.
int pages_of(size_t goods, int per) {
    per = std::max(1, per);
    return std::max(1, static_cast<int>((goods + per - 1) / per));
}

const std::string QUICK_HELP =
    "Tez seçim siyahısı boşdur.\n\nMalı yuxarıda axtarın (və ya \"Hamısı\") və kafelindəki ☆ "
    "ulduza basın —\nmal tez seçimə düşəcək (və ya mala sağ düymə ilə basın).";

}  // namespace

StoreInterface& TileGrid::store() const {
    StoreInterface* s = ctx_.shop_store();
    if (!s) throw std::runtime_error("Mağazanın bazası açılmayıb");
    return *s;
}

// ----- The goods and the signature -----

GridGoods TileGrid::_filtered_products() {
    GridGoods out;
    // The items chosen below are pointers into this list, so both travel in one answer. A missing
    // list gives no items, and the page then shows its empty-state text.
    out.list = store().products();
    if (!out.list) return out;
    PosPage* p = host_.live_page();
    const std::string query = p && p->search_var ? p->search_var->get() : std::string();
    const std::string chip = host_.grid_chip().empty() ? std::string(ALL_CHIP) : host_.grid_chip();
    const TileFilter filter{chip, query};
    // The stored order matters only for the quick-pick chip without a search.
    const bool ordered = chip == QUICK_TAB && trim(query).empty();
    // Kept in a local so that the pointer handed to filter_goods stays valid for the whole call.
    const ProductFoldList folds = store().product_folds();
    out.items = filter_goods(*out.list, filter, ordered ? host_._quick_order() : std::vector<std::string>{},
                             folds.get());
    return out;
}

Record TileGrid::_grid_sig(const std::vector<const Record*>& chunk, int cols, int rows,
                           int pages, bool allow_neg) {
    Record goods = Record::array();
    for (const Record* item : chunk) {
        const Record& p = *item;
        // Stock enters only as sold out or not. A fall from 5 to 3 leaves this entry as it was and
        // the tile can be rewritten in place, while a fall from 1 to 0 changes it and forces a new
        // build.
        goods.push_back(Record::array({p.at("id"), field_or_null(p, "name"),
                                       field_or_null(p, "price"), field_or_null(p, "category"),
                                       truth_of(member(p, "quick")), host_._sell_qty(p) <= 0,
                                       field_or_null(p, "plu"), truth_of(member(p, "weighed")),
                                       field_or_null(p, "img"), field_or_null(p, "min_stock")}));
    }
    const std::optional<std::string>& key = till_host_.tile_key();
    const std::optional<Record> pal = _grid_palette();
    Look& look = ctx_.look();
    // The page number comes from pos_page and not from an argument, so a caller has to settle
    // pos_page before asking for the signature.
    return Record::array({goods, cols, rows, pos_page, pages, key ? Record(*key) : Record(),
                          allow_neg, _pos_images(), pal ? *pal : Record(), look._accent(),
                          look._is_dark()});
}

std::optional<Record> TileGrid::_grid_palette() { return till_host_.grid_palette(); }

// ----- The redraw -----

void TileGrid::_cancel_grid_job() {
    if (_grid_job.empty()) return;
    try {
        till_host_.till_window().after_cancel(_grid_job);
    } catch (const std::exception&) {
        // The timer has run or is gone: nothing to cancel.
    }
    // Cleared even when the cancel failed, so a dead timer id is not tried again.
    _grid_job.clear();
}

void TileGrid::_refresh_product_grid() {
    _cancel_grid_job();
    PosPage* p = host_.live_page();
    if (!p || !p->product_area || !p->product_area->exists()) return;
    // The cheap path comes first: only when it refuses is the old page destroyed and a new one
    // built.
    if (_grid_update_inplace(p->_grid_body)) return;
    if (p->_grid_body) p->_grid_body->destroy();
    // The records of the old page go together with its widgets. With the signature empty, the
    // in-place update refuses, so a build that fails before signing the page is followed by a full
    // build next time.
    p->_grid_body = nullptr;
    p->_grid_stock.clear();
    p->_grid_images.clear();
    p->_grid_sig.clear();
    std::optional<Record> pal = _grid_palette();
    // The page's own frame is the grid area: the theme's background with round corners,
    // or the column's colour with square ones.
    Record style{{"fg_color", "transparent"}, {"corner_radius", 0}};
    if (pal) style = Record{{"fg_color", (*pal)["bg"]}, {"corner_radius", 16}};
    auto* body = p->product_area->make<ui::Frame>(style);
    // Relative sizes of 1 make the frame follow the product area, and place does not let the
    // tiles' wanted size push back on the area.
    body->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1}, {"relheight", 1}});
    p->_grid_body = body;
    // The palette is moved away here, so its background colour has to be read before this line.
    GridPaletteScope scope(till_host_.palette(), std::move(pal));
    _refresh_product_grid_body(body);
}

void TileGrid::_refresh_product_grid_body(ui::Frame* area) {
    PosPage* p = host_.live_page();
    if (!p) return;
    // Has to live until the tiles are built, because the page below holds pointers into its
    // product list.
    const GridGoods goods = _filtered_products();
    _grid_query = trim(p->search_var ? p->search_var->get() : std::string());
    const auto [cols, rows] = _pos_grid_size();
    _pos_dims = std::pair{cols, rows};
    const TilePage shown = tile_page(goods.items, pos_page, cols * rows);
    // Written back before the signature is taken, since the signature reads pos_page and not the
    // page in `shown`.
    pos_page = shown.page;
    // Columns in use share one uniform group and so get equal widths; the rest up to the maximum
    // get no weight. With 5 columns, 0 to 4 share the width and 5 to 7 take none.
    for (int c = 0; c < GRID_COLS_MAX; ++c)
        area->columnconfigure(c, c < cols ? Record{{"weight", 1}, {"uniform", "pg"}}
                                          : Record{{"weight", 0}, {"uniform", ""}});
    const TileSize& size = _tile();
    for (int r = 0; r <= rows; ++r) area->rowconfigure(r, Record{{"weight", 0}});
    // The row after the tiles and one spare row takes all the leftover height, which keeps the
    // tiles at the top. With 3 rows of tiles that is row 4, where the paging bar sits at the
    // bottom edge.
    area->rowconfigure(rows + 1, Record{{"weight", 1}});
    const bool allow_neg = store().allow_negative_stock();
    const std::string acc = ctx_.look()._accent();
    const int measured = logical_width(p->product_area);
    // An area not laid out yet counts as 800 wide, so 5 columns give 160 each. A measured 1000
    // gives 200, and no column is reckoned narrower than 140.
    const int colw = std::max(140, (measured > 50 ? measured : 800) / std::max(cols, 1));
    p->_grid_stock.clear();
    p->_grid_sig = _grid_sig(shown.items, cols, rows, shown.pages, allow_neg).dump();
    // Tiles fill row by row: with 5 columns, index 7 lands in row 1, column 2.
    for (size_t i = 0; i < shown.items.size(); ++i)
        _pos_tile(area, *shown.items[i], static_cast<int>(i) / cols, static_cast<int>(i) % cols,
                  size, colw, acc, allow_neg);
    if (goods.items.empty()) _pos_grid_empty(area, cols);
    if (shown.pages > 1) _pos_grid_pager(area, cols, rows, shown.page, shown.pages);
}

void TileGrid::_pos_grid_empty(ui::Frame* area, int cols) {
    // Relies on _grid_query, which the page build sets before calling this. A search without
    // results gets the plain "not found" text even in the quick-pick chip.
    const bool help = host_.grid_chip() == QUICK_TAB && _grid_query.empty();
    area->make<ui::Label>(Record{{"text", help ? QUICK_HELP : std::string("Məhsul tapılmadı")},
                                 {"font", Record{{"size", 14}}},
                                 {"text_color", ctx_.look()._muted()},
                                 {"justify", "center"},
                                 // Within the columns of tiles, so that a narrow grid wraps it.
                                 {"wraplength", std::max(200, cols * TILE_W() - 40)}})
        ->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", cols}, {"pady", 40}});
}

void TileGrid::_pos_grid_pager(ui::Frame* area, int cols, int rows, int page, int pages) {
    Look& look = ctx_.look();
    auto* bar = area->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    bar->grid(Record{{"row", rows + 1},
                     {"column", 0},
                     {"columnspan", cols},
                     {"sticky", "s"},
                     {"pady", Record::array({6, 0})}});
    // The buttons live in the page they replace: the move runs once the click is over.
    auto turn = [this](int step) {
        till_host_.schedule("_pos_page_move", 0, [this, step] { _pos_page_move(step); });
    };
    // This helper is used only while the bar is being built, so it may capture by reference. The
    // button's command outlives this method and therefore holds its own copies of `turn` and
    // `step`.
    auto arrow = [&](const char* text, int step, bool enabled) {
        auto* b = bar->make<ui::Button>(Record{{"text", text},
                                               {"width", 60},
                                               {"height", 36},
                                               {"corner_radius", 10},
                                               {"fg_color", look._card()},
                                               {"hover_color", look._border()},
                                               {"text_color", look._text()},
                                               {"state", enabled ? "normal" : "disabled"}},
                                        [turn, step] { turn(step); });
        b->pack(Record{{"side", "left"}});
    };
    arrow("◀", -1, page > 0);
    // Pages count from 0 inside and from 1 on screen: page 0 of 3 reads "1 / 3", with the left
    // arrow disabled and the right one enabled.
    bar->make<ui::Label>(Record{{"text", "  " + std::to_string(page + 1) + " / " +
                                             std::to_string(pages) + "  "},
                                {"font", Record{{"size", 13}}},
                                {"text_color", look._muted()}})
        ->pack(Record{{"side", "left"}});
    arrow("▶", 1, page < pages - 1);
}

void TileGrid::_pos_page_move(int step) {
    // Only the lower end is held here. For a page past the last one the in-place update refuses,
    // and the new build takes over the page number that tile_page returns.
    pos_page = std::max(0, pos_page + step);
    _refresh_product_grid();
    host_._focus_search();
}

// ----- The in-place update -----

bool TileGrid::_grid_update_inplace(ui::Frame* area) {
    PosPage* pg = host_.live_page();
    // A page without goods has no stock entries either, so it is built anew on each refresh.
    if (!pg || pg->_grid_sig.empty() || pg->_grid_stock.empty()) return false;
    try {
        // Opened inside the try, so the earlier palette is back on every way out, before the
        // caller opens a scope of its own.
        GridPaletteScope scope(till_host_.palette(), _grid_palette());
        if (!area || !area->exists() || area->children().empty()) return false;
        const GridGoods goods = _filtered_products();
        const auto [cols, rows] = _pos_grid_size();
        const int per = cols * rows;
        // This count has to agree with the one tile_page gives, because the build signed the page
        // with that one; if they differed, the signatures would never match.
        const int pages = pages_of(goods.items.size(), per);
        // With 30 goods at 12 a page the last page is 2; when the goods drop to 24, page 2 is
        // clamped to 1 and the page must be built anew.
        if (std::clamp(pos_page, 0, pages - 1) != pos_page) return false;
        const TilePage shown = tile_page(goods.items, pos_page, per);
        const bool allow_neg = store().allow_negative_stock();
        if (_grid_sig(shown.items, cols, rows, pages, allow_neg).dump() != pg->_grid_sig)
            return false;
        // The signature does not hold the search text, so a different text that finds the same
        // goods gets here and has to be recorded.
        _grid_query = trim(pg->search_var ? pg->search_var->get() : std::string());
        for (const Record* item : shown.items) {
            // Some labels may already be rewritten when one turns out to be missing. That does no
            // harm, since the caller destroys the whole page after a false.
            const auto it = pg->_grid_stock.find(text_of(item->at("id")));
            if (it == pg->_grid_stock.end() || !it->second.label || !it->second.label->exists())
                return false;
            const double sq = host_._sell_qty(*item);
            const PosPage::GridStock& st = it->second;
            const std::string text = host_.grid_stock_text(sq, st.prefix);
            // The colour is set along with the text because the signature does not change when
            // stock merely reaches its minimum: with a minimum of 5, going from 6 to 5 turns the
            // text amber in place. A fitted text may become empty when not even the ellipsis has
            // room.
            _cset(st.label, Record{{"text", st.fitted ? fit_width_or_none(text, st.font, st.width) : text},
                                   {"text_color", _stock_color(sq, *item)}});
        }
        return true;
    } catch (const std::exception&) {
        // An error, such as the store not being open, is answered like a changed page; the full
        // build that follows meets it again if it persists and does not swallow it.
        return false;
    }
}

}  // namespace varokan::app
