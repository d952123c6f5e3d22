// The figures of one receipt line as the line table shows them: its ten cells, its colour
// tag after its margin, its cost total and its sale total; and the number texts they are
// written with. No window is needed: the percent cell's text comes from the caller.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/screens/receiving/line_table_state.h"
#include "app/screens/receiving/receiving_lines.h"

namespace varokan::app {

// The percent cell of a unit cost and a sale price (the shop's margin and markup switches
// decide what it shows; "—" for none).
using PctText = std::function<std::string(std::optional<double> cost, std::optional<double> price)>;

// The text of "· · ·" in the name cell of a blank row.
inline constexpr const char* BLANK_ROW_TEXT = "· · ·   boş sətir — klik edin: mal axtar / ＋ yeni mal";
inline constexpr const char* BLANK_PREFIX = "blank::";
inline bool is_blank_id(const std::string& iid) { return iid.rfind(BLANK_PREFIX, 0) == 0; }
inline std::string blank_id(int id) { return BLANK_PREFIX + std::to_string(id); }

// A number in the fewest decimals (at most ten) that read back as the same number, never
// in an exponent form and never cut to a few significant digits: 12345.678 stays
// "12345.678", 3.0 is "3", 0.003333 stays "0.003333", 1000000 is "1000000".
std::string exact_num(double v);
// Whether the first character of `text` is one a number starts with: an ASCII digit,
// "." or ",". Digits of other scripts do not count.
bool starts_number(const std::string& text);
// The characters of `text` that belong in a number, in order: ASCII digits, "." and ",".
std::string number_chars(const std::string& text);

// The number of characters of a UTF-8 text.
std::size_t char_count(const std::string& text);

// The figures of a line without its texts: none for a line whose numbers do not fit
// together; else its cost total, its sale total, and its margin in per cent over the unit
// cost the gift spreads (none without a unit cost or a sale price).
struct LineFigures {
    double cost_total = 0;
    double sale_total = 0;
    double unit_cost = 0;
    double sale_price = 0;
    std::optional<double> margin;
};
std::optional<LineFigures> recv_line_figures(const ReceivingLine& ln);

// The row values of `ln` as row `n`. A line whose quantity is not above 0, whose cost is
// negative or whose gift is negative or above the quantity (unreadable texts read as 0)
// shows its texts as typed, "—" as margin and "səhv" as total, tagged "bad", with no cost
// total and a sale total of 0. Otherwise the cost total is (quantity − gift) × cost as
// money, the sale total quantity × sale price (the product's price when the line has
// none), and the tag follows the margin over the unit cost the gift spreads: "ok" from
// 15 %, "lo" from 0 %, "bad" below.
RowValues recv_row_values(std::size_t n, const ReceivingLine& ln, const PctText& pct);

}  // namespace varokan::app
