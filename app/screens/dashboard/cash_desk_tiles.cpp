// The cash-desk tile.
#include "app/screens/dashboard/cash_desk_tiles.h"

#include "app/app_context.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/dashboard/cash_desk_section.h"
#include "app/screens/dashboard/cash_desk_widgets.h"
#include "app/screens/dashboard/dash_tiles_alt.h"
#include "store/money.h"

namespace varokan::app {

namespace {

const char* const KTILE_TITLE = "Bugünkü satış — kassalar üzrə";

void ktile_heading(Look& look, ui::Widget* tile, const std::string& accent) {
    auto* row = desk_frame(tile);
    // The icon and the title are both packed from the left, so the order of the calls is the order
    // on screen.
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", desk_pads(16, 0)}});
    row->make<ui::Label>(Record{{"text", "💰"},
                                {"width", 30},
                                {"height", 30},
                                {"corner_radius", 8},
                                {"fg_color", look._tint(accent, 0.18)},
                                {"font", desk_font(15)}})
        ->pack(Record{{"side", "left"}});
    desk_text(row, KTILE_TITLE, 13, false, look._muted())
        ->pack(Record{{"side", "left"}, {"padx", desk_pads(10, 0)}});
}

// Writes the revenue large, then what it compares with: the percent change when there is one,
// otherwise yesterday's plain amount.
void ktile_value_row(Look& look, ui::Widget* tile, double rev, std::optional<double> chg,
                     double yest, const std::string& accent) {
    auto* row = desk_frame(tile);
    row->pack(Record{{"fill", "x"}, {"padx", 18}, {"pady", desk_pads(8, 0)}});
    desk_text(row, fmt_money(rev), 27, true, look._text())->pack(Record{{"side", "left"}});
    // This tests whether a change is given, not its size: a change of exactly 0 is still written,
    // and in the accent colour, while −0.1 turns red.
    if (chg) {
        desk_text(row, "  " + change_arrow_text(*chg, 1), 12, true, *chg >= 0 ? accent : COLOR_RED)
            ->pack(Record{{"side", "left"}, {"padx", desk_pads(6, 0)}});
        desk_text(row, "  dünənə nisbətən", 12, false, look._muted())
            ->pack(Record{{"side", "left"}});
    } else {
        desk_text(row, "   dünən " + fmt_money(yest), 12, false, look._muted())
            ->pack(Record{{"side", "left"}});
    }
}

// Draws one cell for a desk or for the total, told apart by `d.total`: the total takes the accent
// colour for its name, amount and border and has no dot before its name.
void ktile_cell(Look& look, ui::Widget* cells, int i, const DeskFigures& d,
                const std::string& accent) {
    // The shared group "kt" with equal weight keeps the columns the same width whatever the length
    // of a name or amount. Each cell sets up its own column, so no empty column takes up room.
    cells->columnconfigure(i, Record{{"weight", 1}, {"uniform", "kt"}});
    auto* cell = cells->make<ui::Frame>(
        Record{{"fg_color", look._bg()},
               {"corner_radius", 12},
               {"border_width", 1},
               {"border_color", d.total ? look._tint(accent, 0.5) : look._border()}});
    cell->grid(Record{{"row", 0}, {"column", i}, {"sticky", "nsew"}, {"padx", 4}});
    const std::string strong = d.total ? accent : look._text();
    desk_text(cell, d.total ? d.name : "● " + d.name, 12, true, strong, Record{{"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", desk_pads(8, 0)}});
    desk_text(cell, fmt_money(d.takings()), 17, true, strong, Record{{"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", desk_pads(2, 4)}});
    desk_pair(cell, "Nağd · " + std::to_string(d.cash_receipts), look._muted(),
              spaced_money(d.cash), look._text(), 11, 16)
        ->pack(Record{{"fill", "x"}, {"padx", 10}});
    desk_pair(cell, "Kart · " + std::to_string(d.card_receipts), look._muted(),
              spaced_money(d.card), look._text(), 11, 16)
        ->pack(Record{{"fill", "x"}, {"padx", 10}});
    // The returns turn red as soon as there is one; a zero stays muted like the receipts beside
    // it.
    desk_pair(cell, std::to_string(d.receipts) + " çek", look._muted(),
              std::to_string(d.returns) + " qaytarma", d.returns != 0 ? COLOR_RED : look._muted(),
              10, 14)
        ->pack(Record{{"fill", "x"}, {"padx", 10}, {"pady", desk_pads(4, 8)}});
}

}  // namespace

void _kassa_tile(AppContext& ctx, ui::Widget* parent, int col, const Record& today_sales,
                 double rev, std::optional<double> chg, double yest) {
    Look& look = ctx.look();
    const std::string accent = look._accent();
    auto* tile = parent->make<ui::Frame>(Record{{"fg_color", look._card()},
                                                {"corner_radius", 16},
                                                {"border_width", 1},
                                                {"border_color", look._border()}});
    // Only the tile's place in the grid is set here; the weight of the column is left to the
    // caller.
    tile->grid(Record{{"row", 0}, {"column", col}, {"sticky", "nsew"}, {"padx", desk_pads(14, 0)}});
    ktile_heading(look, tile, accent);
    // The revenue is drawn as it was passed in, while the cells below take their figures from the
    // section. Nothing here makes the cells add up to the headline.
    ktile_value_row(look, tile, rev, chg, yest, accent);

    const DeskSection s = today_desk_section(ctx, today_sales, TILE_DESKS);
    // The cells get a frame of their own because they are gridded while the tile packs its
    // children, and Tk does not let one parent use both.
    auto* cells = desk_frame(tile);
    cells->pack(Record{{"fill", "x"}, {"padx", 14}, {"pady", desk_pads(10, 14)}});
    int i = 0;
    // After the loop `i` is the number of desks drawn, which is the next free column: three desks
    // fill columns 0 to 2 and the total goes to column 3.
    for (const DeskFigures& d : s.desks) ktile_cell(look, cells, i++, d, accent);
    if (s.total) ktile_cell(look, cells, i, *s.total, accent);
}

}  // namespace varokan::app
