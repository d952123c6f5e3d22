/*
 * Arranges tiles in a grid and arranges them again when their row changes width. The tiles start
 * in one row; a <Configure> handler then works out how many fit and calls place_tiles only when
 * that number differs from the one kept in the shared counter.
 */
#include "app/screens/settings/look/tile_rows.h"

#include <algorithm>
#include <memory>

#include "store/record.h"
#include "ui/widget.h"

namespace varokan::app {

namespace {

void place_tiles(const std::vector<ui::Widget*>& tiles, int per_row, int gap) {
    const bool wrapped = per_row < static_cast<int>(tiles.size());
    for (size_t i = 0; i < tiles.size(); ++i)
        tiles[i]->grid(Record{{"row", static_cast<int>(i) / per_row},
                              {"column", static_cast<int>(i) % per_row},
                              {"padx", gap},
                              {"pady", wrapped ? 2 : 0},
                              {"sticky", "nw"}});
}

}  // namespace

void grid_tile_row(ui::Widget* row, const std::vector<ui::Widget*>& tiles, int tile_width, int gap) {
    if (tiles.empty()) return;
    const int all = static_cast<int>(tiles.size());
    place_tiles(tiles, all, gap);
    auto shown = std::make_shared<int>(all);
    row->bind(
        "<Configure>",
        [row, tiles, shown, tile_width, gap, all](const ui::Event& e) {
            // The lower bound of 1 rules out a division by zero. At 120 pixels per tile a width of
            // 500 fits 4, so 6 tiles take two rows.
            const int each = std::max(1, row->px(tile_width + 2 * gap));
            const int fit = std::clamp(e.width / each, 1, all);
            if (fit != *shown) {
                *shown = fit;
                place_tiles(tiles, fit, gap);
            }
            return ui::Flow::Go;
        },
        true);
}

}  // namespace varokan::app
