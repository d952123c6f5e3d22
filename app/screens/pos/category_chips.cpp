// The category chips over the tile grid, with the tile size switch at their right.
#include "app/colors.h"
#include "app/look.h"
#include "app/screens/pos/sale_till.h"
#include "app/screens/pos/tile_page.h"
#include "store/store_interface.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/scrollable_frame.h"
#include "ui/segmented_button.h"

namespace varokan::app {

namespace {

// A chip's colours: the chip in force filled with the accent, the others as cards.
Record chip_look(Look& look, bool on) {
    return Record{{"fg_color", on ? COLOR_EMERALD : look._card()},
                  {"hover_color", on ? COLOR_EMERALD_HOVER : look._tint(COLOR_EMERALD, 0.12)},
                  {"text_color", on ? std::string("#ffffff") : look._text()},
                  {"border_color", on ? COLOR_EMERALD : look._border()}};
}

}  // namespace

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

}  // namespace varokan::app
