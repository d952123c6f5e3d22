// The till services of the product tile grid that the sale screen calls: drawing the page
// of tiles, the category chips and the tile size selector, picking a tile, the product
// list window and the sash drag.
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
constexpr int SASH_STEP = 4;  // px the cart must change by before it is laid out again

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

double scale_of(const ui::Widget* w) { return w->scaling() > 0 ? w->scaling() : 1.0; }

// A chip's colours: the chip in force filled with the accent, the others as cards.
Record chip_look(Look& look, bool on) {
    return Record{{"fg_color", on ? COLOR_EMERALD : look._card()},
                  {"hover_color", on ? COLOR_EMERALD_HOVER : look._tint(COLOR_EMERALD, 0.12)},
                  {"text_color", on ? std::string("#ffffff") : look._text()},
                  {"border_color", on ? COLOR_EMERALD : look._border()}};
}

}  // namespace

// ----- The tile size -----

namespace {

// Whether the file at `path` is missing, blank or a settings object.
bool settings_file_or_none(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return !std::filesystem::exists(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return trim(text).empty() || Record::parse(text, nullptr, false).is_object();
}

// Writes `key` as the network file's `tile_size`, keeping the rest of the file. A file
// that exists but cannot be read as settings is left as it is (its server and shops
// would be lost), and so is one that cannot be written: false then.
bool save_tile_size(const std::string& key) {
    try {
        Record cfg = net::load_config();
        if (cfg.empty() && !settings_file_or_none(net::config_path())) return false;
        cfg["tile_size"] = key;
        net::save_config(cfg);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

const TileSize& SaleTill::_tile() {
    std::optional<std::string>& key = host_.tile_key();
    if (!key) {
        const std::string stored = net::cfg_text(net::load_config(), "tile_size");
        key = stored.empty() ? "M" : stored;
    }
    return tile_size(*key);
}

void SaleTill::_pos_set_tile_size(const std::string& key) {
    const auto& sizes = TILE_SIZES();
    if (std::none_of(sizes.begin(), sizes.end(), [&](const TileSize& t) { return t.key == key; }))
        return;
    host_.tile_key() = key;
    if (!save_tile_size(key)) _flash("Plitə ölçüsü bu kompüterdə yadda saxlanmadı", COLOR_RED);
    pos_page = 0;
    _refresh_product_grid();
}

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

void SaleTill::_pos_pick(const std::string& pid) {
    _add_to_cart(pid);
    PosPage* p = live_page();
    _pos_kept_q = p && p->search_var ? p->search_var->get() : std::string();
    _focus_search();
    if (p && p->search_entry && !_pos_kept_q.empty()) p->search_entry->select_all();
}

// ----- The chips -----

std::vector<std::string> SaleTill::_pos_cats() {
    std::vector<std::string> names{std::string(QUICK_TAB)};
    if (!_pos_show_cats) return names;
    names.emplace_back(ALL_CHIP);
    for (const std::string& cat : store().product_categories())
        if (!cat.empty() && cat != QUICK_TAB && cat != ALL_CHIP) names.push_back(cat);
    return names;
}

void SaleTill::_pos_build_chips() {
    PosPage* p = live_page();
    if (!p || !p->pos_chips_frame) return;
    ui::Frame* holder = p->pos_chips_frame;
    while (!holder->children().empty()) holder->children().back()->destroy();
    _pos_cat_list = _pos_cats();
    Look& look = ctx_.look();

    // The tile size selector first, so that it keeps its place at the right however many
    // chips there are.
    Texts titles;
    for (const TileSize& t : TILE_SIZES()) titles.push_back(t.title);
    auto* sizes = holder->make<ui::SegmentedButton>(
        Record{{"values", titles}, {"height", 32}, {"font", Record{{"size", 12}}}},
        [this](const std::string& title) {
            for (const TileSize& t : TILE_SIZES())
                if (t.title == title) _pos_set_tile_size(t.key);
        });
    sizes->set(_tile().title);
    sizes->pack(Record{{"side", "right"}, {"anchor", "n"}});

    // Chips that do not fit scroll sideways (the wheel, or the bar under them).
    auto* row = holder->make<ui::ScrollableFrame>(Record{{"orientation", "horizontal"},
                                                         {"fg_color", "transparent"},
                                                         {"height", 34},
                                                         {"corner_radius", 0},
                                                         {"border_width", 0}});
    row->pack(Record{
        {"side", "left"}, {"fill", "both"}, {"expand", true}, {"padx", Record::array({0, 8})}});
    std::vector<ui::Button*> chips;
    for (const std::string& name : _pos_cat_list) {
        auto* chip =
            row->make<ui::Button>(Record{{"text", name},
                                         {"height", 32},
                                         {"width", 40},
                                         {"corner_radius", 16},
                                         {"border_width", 1},
                                         {"font", Record{{"size", 13}, {"weight", "bold"}}}});
        chip->configure(chip_look(look, name == pos_cat_filter));
        chip->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
        chips.push_back(chip);
    }
    // A chip marks itself and the others again in place: rebuilding the row would end the
    // button whose click is running.
    for (ui::Button* chip : chips) {
        const std::string name = chip->cget("text").get<std::string>();
        chip->set_command([this, chips, name] {
            pos_cat_filter = name;
            pos_page = 0;
            Look& look = ctx_.look();
            for (ui::Button* c : chips) c->configure(chip_look(look, c->cget("text") == name));
            _refresh_product_grid();
        });
    }
}

void SaleTill::_pos_chips_sync() {
    PosPage* p = live_page();
    if (!p || !p->pos_chips_frame) return;
    if (_pos_cats() != _pos_cat_list) _pos_build_chips();
}

// ----- The sash -----

void SaleTill::_sash_drag(const ui::Event& e) {
    if (!_pos_alive()) return;
    PosPage* p = live_page();
    if (!p || !p->_pos_cart_frame || !p->pos_container) return;
    ui::Frame* cart = p->_pos_cart_frame;
    const int left = cart->root_x();
    const int right = left + cart->width();
    const int reach = _sash_cart_right ? right - e.x_root : e.x_root - left;
    const int width = std::clamp(static_cast<int>(reach / scale_of(cart)), CART_W_MIN, CART_W_MAX);
    if (std::abs(width - _cart_width) < SASH_STEP) return;
    _cart_width = width;
    p->pos_container->columnconfigure(_cart_col, Record{{"minsize", _cart_width}});
    if (p->_pos_cart_frame) p->_pos_cart_frame->configure(Record{{"width", _cart_width}});
    _refresh_cart();
}

void SaleTill::_sash_release(const ui::Event&) {
    try {
        store().set_meta("pos_cart_w2", Record(std::to_string(_cart_width)));
    } catch (const std::exception&) {
        _flash("Səbətin eni yadda saxlanmadı", COLOR_RED);
    }
}

// ----- Stand-ins until their modules come -----

KeyAnswer SaleTill::_pos_products_dialog() { return ui::Flow::Break; }

void SaleTill::_pos_bday_refresh(int) {
    PosPage* p = live_page();
    if (!p || !p->_pos_bday_host) return;
    if (!truth_of(store().get_meta("bday_pos"))) return;
    // The birthday card itself belongs to the customer messaging module.
}

}  // namespace varokan::app
