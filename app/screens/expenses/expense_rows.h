// What the expenses screen and the expense form show, worked out without widgets: the
// table's columns and rows, the count line, a category's share and bar colour, the named
// periods as stored bounds, the amount as the form writes it back.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// The category chooser's first entry: no category filter.
inline constexpr const char* ALL_EXPENSE_CATEGORIES = "Bütün kateqoriyalar";
// The table lists at most this many expenses, the newest; the figures cover all matches.
inline constexpr int EXPENSE_LIST_ROWS = 500;

// "Tarix", "Kateqoriya", "Alt bölmə", "Ödəniş", "Məbləğ", "Qeyd".
const ColumnDefs& expense_columns();
// The columns a narrow table is fitted to: the note alone stretches and the time and the
// amount keep the room their texts need, so that a table of a few hundred pixels still
// shows "dd.mm.yyyy HH:MM" and a five-figure amount whole.
const ColumnDefs& expense_narrow_columns();
// One table row of a stored expense: its id, the time as "dd.mm.yyyy HH:MM", "—" for no
// party, the method as stored, the amount as money, the note.
TableRow expense_table_row(const Record& e);

// The line under the table for `listed` rows of `matching` expenses: "N qeyd", with the
// newest-only remark when the table could not hold them all; the empty-period text for none.
std::string expense_count_line(std::size_t listed, int64_t matching);

// A category's share of the total in percent (0 for a total of 0), its label text
// ("1,234.50 ₼  (12%)") and the part of the track its bar fills (never below 2 %).
double expense_share(double sum, double total);
std::string expense_share_text(double sum, double total);
double expense_bar_fraction(double sum, double total);
// The colour of the bar at `rank`, the six colours in turn.
std::string expense_bar_color(std::size_t rank);

// The bounds of a named period on `today` as stored times ("YYYY-MM-DDT00:00:00"), an
// empty text for an open side.
std::pair<std::string, std::string> expense_period_bounds(const std::string& name, Day today);

// An amount as the form's entry shows it: the shortest decimal form, no trailing zeros.
std::string expense_amount_text(const Record& amount);

}  // namespace varokan::app
