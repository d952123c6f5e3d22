// Statistic tiles: the strip of small figures above a list screen (sales of the day, open
// debts...), one tile per grid column, clickable where the screen gives a command.
#include "app/kits/stat_tiles.h"

#include <stdexcept>

#include "app/kits/cards.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/frame.h"
#include "ui/label.h"

namespace varokan::app {

namespace {

constexpr int TILE_GAP = 10;  // between two tiles; none before the first
constexpr int TILE_SIDE = 16;

}  // namespace

void _mini_stat(Look& look, ui::Widget* parent, int col, const std::string& title,
                const Record& value, const std::string& color, ui::Callback command) {
    if (value.is_array() && value.size() != 2)
        throw std::invalid_argument("a tile value is a figure or a pair of figure and caption");
    const std::string figure = text_of(value.is_array() ? value[0] : value);
    const std::string caption = value.is_array() ? text_of(value[1]) : "";

    auto* tile = parent->make<ui::Frame>(
        Record{{"fg_color", look._card()}, {"corner_radius", 12}, {"border_width", 0}});
    tile->grid(Record{{"row", 0},
                      {"column", col},
                      {"sticky", "nsew"},
                      {"padx", Record::array({col == 0 ? 0 : TILE_GAP, 0})}});
    auto* head = tile->make<ui::Label>(
        Record{{"text", title}, {"font", Record{{"size", 12}}}, {"text_color", look._muted()}});
    head->pack(Record{{"anchor", "w"}, {"padx", TILE_SIDE}, {"pady", Record::array({12, 2})}});
    auto* big = tile->make<ui::Label>(Record{{"text", figure},
                                             {"font", Record{{"size", 20}, {"weight", "bold"}}},
                                             {"text_color", color.empty() ? look._text() : color}});
    big->pack(Record{
        {"anchor", "w"}, {"padx", TILE_SIDE}, {"pady", Record::array({0, caption.empty() ? 12 : 2})}});
    std::vector<ui::Widget*> parts = {tile, head, big};
    if (!caption.empty()) {
        auto* under = tile->make<ui::Label>(Record{{"text", caption},
                                                   {"font", Record{{"size", 12}}},
                                                   {"text_color", look._muted()},
                                                   {"anchor", "w"}});
        under->pack(Record{{"anchor", "w"}, {"padx", TILE_SIDE}, {"pady", Record::array({0, 10})}});
        parts.push_back(under);
    }
    if (command) _make_clickable(look, tile, parts, command);
}

}  // namespace varokan::app
