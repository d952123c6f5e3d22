// The category chips over the tile grid, with the tile size switch at their right.
//
// The row holds the quick-pick chip, then (when the shop shows category chips) "Hamısı"
// and one chip per category of the goods on sale. It is built with the sale screen and
// built again only when the chip titles change; choosing a chip restyles the chips in
// place (rebuilding the row would end the button whose click is running).
#include <algorithm>
#include <set>

#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/tile_page.h"
#include "store/reading_order.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

constexpr size_t PLAIN_ROW_MOST = 7;  // more chips than this scroll sideways
constexpr int CHIP_H = 38;
constexpr int SIZES_H = 34;      // the tile size selector
constexpr int STRIP_BAR_H = 16;  // the sideways strip's scroll bar under the chips

// A chip's look: the chip in force filled with the accent, the others as cards. Colours
// are read now, so a design or theme change shows at the next build or selection.
Record chip_look(Look& look, bool on) {
    return Record{{"fg_color", on ? COLOR_EMERALD : look._card()},
                  {"hover_color", on ? COLOR_EMERALD_HOVER : look._bg()},
                  {"text_color", on ? std::string("white") : look._text()},
                  {"border_color", on ? COLOR_EMERALD : look._border()},
                  {"font", Record{{"size", 13}, {"weight", on ? "bold" : "normal"}}}};
}

}  // namespace

// The categories in reading order. A blank category makes no chip, nor one named like the
// fixed chips (it would stand twice).
std::vector<std::string> SaleTill::_pos_cats() {
    std::vector<std::string> names{std::string(QUICK_TAB)};
    if (!_pos_show_cats) return names;
    names.emplace_back(ALL_CHIP);
    std::set<std::string> cats;
    if (const ProductList products = store().products())
        for (const Record& p : *products) {
            std::string cat = text_of(p.value("category", Record("")));
            if (!trim(cat).empty() && cat != QUICK_TAB && cat != ALL_CHIP) cats.insert(std::move(cat));
        }
    Texts sorted(cats.begin(), cats.end());
    sort_for_reading(sorted);
    names.insert(names.end(), sorted.begin(), sorted.end());
    return names;
}

void SaleTill::_pos_build_chips() {
    PosPage* p = live_page();
    if (!p || !p->pos_chips_frame || !p->pos_chips_frame->exists()) return;
    ui::Frame* holder = p->pos_chips_frame;
    while (!holder->children().empty()) holder->children().back()->destroy();
    p->pos_tab_buttons.clear();
    _pos_cat_list = _pos_cats();
    const auto has = [this](std::string_view t) {
        return std::find(_pos_cat_list.begin(), _pos_cat_list.end(), t) != _pos_cat_list.end();
    };
    if (!has(pos_cat_filter)) pos_cat_filter = std::string(has(ALL_CHIP) ? ALL_CHIP : QUICK_TAB);

    // The holder's own height is kept for the plain row; the strip takes its scroll bar's
    // height more, so that the bar does not cut the chips.
    if (!holder->attrs().contains("plain_height")) holder->attrs()["plain_height"] = holder->cget("height");
    const bool strip = _pos_cat_list.size() > PLAIN_ROW_MOST;
    const Record clear{{"fg_color", "transparent"}, {"corner_radius", 0}, {"border_width", 0}};
    ui::Widget* row = nullptr;
    if (strip) {
        Record look = clear;
        look["orientation"] = "horizontal";
        look["height"] = CHIP_H;
        row = holder->make<ui::ScrollableFrame>(look);
        holder->configure(Record{{"height", CHIP_H + STRIP_BAR_H}});
    } else {
        row = holder->make<ui::Frame>(clear);
        holder->configure(Record{{"height", holder->attrs()["plain_height"]}});
    }

    Texts titles;
    for (const TileSize& t : TILE_SIZES()) titles.push_back(t.title);
    auto* sizes = holder->make<ui::SegmentedButton>(
        Record{{"values", titles}, {"height", SIZES_H}, {"font", Record{{"size", 12}}}},
        [this](const std::string& title) {
            for (const TileSize& t : TILE_SIZES())
                if (t.title == title) grid_._pos_set_tile_size(t.key);
        });
    sizes->set(grid_._tile().title);
    // Level with the chips: centred beside the plain row, at the top beside the strip.
    Record at{{"side", "right"}, {"padx", Record::array({6, 0})}};
    if (strip) {
        at["anchor"] = "n";
        at["pady"] = Record::array({(CHIP_H - SIZES_H) / 2, 0});
    }
    sizes->pack(at);
    row->pack(Record{{"side", "left"}, {"fill", "both"}, {"expand", true}});

    Look& look = ctx_.look();
    for (const std::string& title : _pos_cat_list) {
        Record opts = chip_look(look, title == pos_cat_filter);
        opts["text"] = title;
        opts["height"] = CHIP_H;
        opts["corner_radius"] = 10;
        opts["width"] = 60;
        opts["border_width"] = 1;
        auto* chip = row->make<ui::Button>(opts, [this, title] { _pos_filter_type(title); });
        chip->pack(Record{{"side", "left"}, {"padx", Record::array({0, 6})}});
        p->pos_tab_buttons[title] = chip;
    }
}

void SaleTill::_pos_chips_sync() {
    PosPage* p = live_page();
    if (!p || !p->pos_chips_frame || !p->pos_chips_frame->exists()) return;
    if (_pos_cats() != _pos_cat_list) _pos_build_chips();
}

void SaleTill::_pos_filter_type(const std::string& vid) {
    pos_cat_filter = vid;
    grid_.pos_page = 0;
    if (PosPage* p = live_page()) {
        Look& look = ctx_.look();
        for (const auto& [title, chip] : p->pos_tab_buttons)
            if (chip && chip->exists()) chip->configure(chip_look(look, title == vid));
    }
    grid_._refresh_product_grid();
    _focus_search();
}

}  // namespace varokan::app
