// The table tiles of the hall floor: what one tile of a floor row shows (its state and
// colours, the seat line of a free table, the bill total, the waiter's line with the time
// the bill has been open, the corner mark), the number of tile columns a window width
// holds, and the tile widget itself.
//
// The texts and the state are plain functions of the floor row, so that one drawing reads
// the clock and the staff member's rights once and every tile is computed from them.
//
// Window thread only (the tile widget); the rest is pure.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}  // namespace varokan::ui

namespace varokan::restaurant {
class ZidezizaDev;
}  // namespace varokan::restaurant

namespace varokan::restaurant::fo {

// The height of every tile: the name, the amount, the waiter's line and the mark of unsent
// lines one under the other.
inline constexpr int TILE_HEIGHT = 140;

// The state a tile wears, matching the floor's legend (first match wins): a free table;
// greyed (an order held by another computer while offline, or another waiter's order the
// staff member may not handle); a printed bill; an open bill.
enum class TileState { Free, Greyed, Printed, Open };

// The state of a tile of a table whose open order is `order` (null for a free table), for
// the staff member `staff_id` who may (`can_others`) or may not handle others' tables.
TileState tile_state(const Record& order, const std::string& staff_id, bool can_others);

struct TileColors {
    std::string fill;
    std::string main;    // the name, the amount and the corner mark
    std::string second;  // the secondary line
    int border = 0;      // 1 px in the line colour for a free table
};
// The colours of `state` in the window's present appearance.
TileColors tile_colors(TileState state, ZidezizaDev& w);

// The second line of a free table: "Kabinet  ·  6 yer", "4 yer", "Kabinet" or "".
std::string tile_seats_text(const Record& table);
// How long an order opened at `opened_at` (local ISO time) has been open at `at`:
// "59 dəq", "1 st 00 dəq"... A time that does not read counts as 0 minutes, and so does
// an opening time ahead of the clock.
std::string tile_elapsed(const Record& opened_at, TimePoint at);
// The second line of a table with an order: waiter, elapsed time and guests.
std::string tile_waiter_line(const Record& order, TimePoint at);
// The bill total as money text: the total of the order's line sum after its discount and
// service charge, with the totals of the table's other open bills ("others") added.
std::string tile_amount(const Record& order);
// The corner mark of a table with an order: "🔒 oflayn" for an order held elsewhere
// offline, else "⚠ 2 hesab" while the table holds more than one open bill, else
// "● göndərilməyib" while lines wait to be sent, else "".
std::string tile_mark(const Record& order);

// Tile columns for a window `width` px wide (logical): (width − 80, at least 600) / 196,
// kept to 3..8; a width that could not be read counts as 1200 px of tiles (6 columns).
int tile_columns(std::optional<double> width);

// What one drawing hands every tile.
struct TileContext {
    std::string staff_id;
    bool can_others = false;
    TimePoint at;
};

// Builds the tile of the floor row `row` in `area` at grid cell (`r`, `c`); a press on the
// tile or on any of its labels calls `on_tap` with the row.
void build_tile(ZidezizaDev& w, ui::Widget* area, const Record& row, const TileContext& ctx, int r,
                int c, const std::function<void(const Record&)>& on_tap);

}  // namespace varokan::restaurant::fo
