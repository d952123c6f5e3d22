// The product tile grid of the sale screen: the page of tiles drawn for the chip and the
// search text, or only its stock texts brought up to date when the page is the same.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/cards.h"
#include "app/colors.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/tile_page.h"
#include "app/text_format.h"
#include "net/network_config.h"
#include "store/editions.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"
#include "ui/variable.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr int TILE_GAP = 4;   // px around each tile inside its cell
constexpr int TILE_PAD = 12;  // px between a tile's edge and its texts

std::string field_text(const Record& product, const char* key) {
    const auto it = product.find(key);
    return it == product.end() ? std::string() : text_of(*it);
}

// The product name cut to about two lines of the tile, with an ellipsis when cut.
std::string tile_name(const std::string& name, const TileSize& size) {
    const int per_line =
        std::max(6, static_cast<int>((size.w - 2 * TILE_PAD) / (size.name * 0.62)));
    const size_t most = static_cast<size_t>(2 * per_line);
    if (char_count(name) <= most) return name;
    return cut_chars(name, most - 1) + "…";
}

std::string stock_text(const Record& product) {
    std::string unit = field_text(product, "unit");
    return fmt_qty(number_of(product.value("stock", Record(0)))) + (unit.empty() ? "" : " " + unit);
}

std::string stock_color(Look& look, const Record& product) {
    return number_of(product.value("stock", Record(0))) <= 0 ? COLOR_RED : look._muted();
}

}  // namespace

// ----- The grid -----

void SaleTill::_cancel_grid_job() {
    if (_grid_job.empty()) return;
    host_.till_window().after_cancel(_grid_job);
    _grid_job.clear();
}

std::string SaleTill::_grid_sig(const std::pair<int, int>& dims,
                                const std::vector<const Record*>& items) {
    Record sig =
        Record::array({dims.first, dims.second, _pos_images(), _tile().key, pos_cat_filter});
    PosPage* p = live_page();
    sig.push_back(p && p->search_var ? p->search_var->get() : std::string());
    sig.push_back(pos_page);
    // Name and price belong to the structure: only the stock line is updated in place.
    for (const Record* item : items)
        sig.push_back(Record::array(
            {field_text(*item, "id"), field_text(*item, "name"), item->value("price", Record(0))}));
    return sig.dump();
}

void SaleTill::_refresh_product_grid() {
    _cancel_grid_job();
    PosPage* p = live_page();
    if (!p || !p->product_area || !p->product_area->exists()) return;
    const std::pair<int, int> dims = _pos_grid_size();
    const ProductList products = store().products();
    static const Records none;
    const TileFilter filter{pos_cat_filter, p->search_var ? p->search_var->get() : std::string()};
    const TilePage shown =
        tile_page(products ? *products : none, filter, pos_page, dims.first * dims.second);
    pos_page = shown.page;
    Look& look = ctx_.look();

    const std::string sig = _grid_sig(dims, shown.items);
    if (sig == p->_grid_sig && p->_grid_body && p->_grid_body->exists()) {
        for (size_t i = 0; i < shown.items.size() && i < p->_grid_stock.size(); ++i) {
            const Record& product = *shown.items[i];
            p->_grid_stock[i].second->configure(
                Record{{"text", stock_text(product)}, {"text_color", stock_color(look, product)}});
        }
        return;
    }

    if (p->_grid_body) p->_grid_body->destroy();
    p->_grid_stock.clear();
    p->_grid_sig = sig;
    _pos_dims = dims;
    auto* body =
        p->product_area->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    body->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1}, {"relheight", 1}});
    p->_grid_body = body;
    const auto [cols, rows] = dims;
    for (int c = 0; c < cols; ++c)
        body->columnconfigure(c, Record{{"weight", 1}, {"uniform", "tile"}});
    body->rowconfigure(rows, Record{{"weight", 1}});

    const TileSize& size = _tile();
    for (size_t i = 0; i < shown.items.size(); ++i) {
        const Record& product = *shown.items[i];
        const std::string pid = field_text(product, "id");
        auto* tile = _click_tile(
            body, [this, pid] { _pos_pick(pid); }, look._card(), look._tint(COLOR_EMERALD, 0.10),
            look._border(), 14,
            Record{{"width", size.w - 2 * TILE_GAP}, {"height", size.h - 2 * TILE_GAP}});
        tile->grid(Record{{"row", static_cast<int>(i) / cols},
                          {"column", static_cast<int>(i) % cols},
                          {"sticky", "nsew"},
                          {"padx", TILE_GAP},
                          {"pady", TILE_GAP}});
        auto* name =
            tile->make<ui::Label>(Record{{"text", tile_name(field_text(product, "name"), size)},
                                         {"font", Record{{"size", size.name}, {"weight", "bold"}}},
                                         {"text_color", look._text()},
                                         {"anchor", "w"},
                                         {"justify", "left"},
                                         {"wraplength", size.w - 2 * TILE_GAP - 2 * TILE_PAD}});
        name->place(Record{{"x", TILE_PAD}, {"y", 10}, {"anchor", "nw"}});
        auto* price =
            tile->make<ui::Label>(Record{{"text", fmt_money(product.value("price", Record(0)))},
                                         {"font", Record{{"size", size.price}, {"weight", "bold"}}},
                                         {"text_color", COLOR_EMERALD}});
        price->place(Record{{"x", TILE_PAD}, {"rely", 1.0}, {"y", -8}, {"anchor", "sw"}});
        auto* stock = tile->make<ui::Label>(Record{{"text", stock_text(product)},
                                                   {"font", Record{{"size", size.small}}},
                                                   {"text_color", stock_color(look, product)}});
        stock->place(
            Record{{"relx", 1.0}, {"x", -TILE_PAD}, {"rely", 1.0}, {"y", -10}, {"anchor", "se"}});
        for (ui::Widget* w : {static_cast<ui::Widget*>(name), static_cast<ui::Widget*>(price),
                              static_cast<ui::Widget*>(stock)})
            tile->_vr_bind(w);
        p->_grid_stock.emplace_back(pid, stock);
    }

    if (shown.items.empty()) {
        body->make<ui::Label>(Record{{"text", "Məhsul tapılmadı"},
                                     {"font", Record{{"size", 15}}},
                                     {"text_color", look._muted()}})
            ->grid(Record{{"row", 0}, {"column", 0}, {"columnspan", cols}, {"pady", 40}});
    }
    if (shown.pages > 1) {
        auto* pager = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
        pager->grid(Record{
            {"row", rows}, {"column", 0}, {"columnspan", cols}, {"sticky", "s"}, {"pady", 4}});
        // The page buttons live in the page they replace: the redraw waits until the
        // click is over.
        auto turn = [this](int step) {
            PosPage* live = live_page();
            if (!live || !live->product_area) return;
            pos_page += step;
            live->product_area->after_idle([this] { _refresh_product_grid(); });
        };
        auto* prev = _btn2(
            look, pager, "‹", [turn] { turn(-1); }, 34, 44);
        prev->pack(Record{{"side", "left"}});
        if (shown.page == 0) prev->configure(Record{{"state", "disabled"}});
        pager
            ->make<ui::Label>(Record{
                {"text", std::to_string(shown.page + 1) + " / " + std::to_string(shown.pages)},
                {"text_color", look._muted()},
                {"width", 70}})
            ->pack(Record{{"side", "left"}, {"padx", 8}});
        auto* next = _btn2(
            look, pager, "›", [turn] { turn(1); }, 34, 44);
        next->pack(Record{{"side", "left"}});
        if (shown.page + 1 >= shown.pages) next->configure(Record{{"state", "disabled"}});
    }
}

// ----- Stand-ins until their modules come -----

void SaleTill::_pos_bday_refresh(int) {
    PosPage* p = live_page();
    if (!p || !p->_pos_bday_host) return;
    if (!truth_of(store().get_meta("bday_pos"))) return;
    // The birthday card itself belongs to the customer messaging module.
}

}  // namespace varokan::app
