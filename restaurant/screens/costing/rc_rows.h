// The rules of the recipe editor's ingredient lines that need no window: the texts and
// warning tags of a line's table row, reading and storing a typed amount, switching a line
// between an ingredient's base and small unit, reading the yield, and the doubt an amount
// raises when it looks typed in the wrong unit of its pair.
//
// Amounts are kept in the ingredient's own unit; a line shows them times its factor
// (rs_line_factor of its ingredient unit and line unit), and a typed number is divided by
// that factor before it is kept.
#pragma once

#include <optional>
#include <string>

#include "restaurant/screens/costing/rc_line.h"
#include "store/record.h"

namespace varokan::restaurant {

// How far apart a net and a gross may lie (in the ingredient's unit) and still count as
// equal; also how far a net may stand above its gross.
inline constexpr double RC_NET_TOLERANCE = 1e-9;

// Line units in one ingredient unit for this line (1, or 1000 for q of kq and ml of l).
double rc_factor(const RcLine& ln);
// The net in effect: the held net, or the gross when the net is none.
double rc_net(const RcLine& ln);
// (1 - net / gross) × 100 while the gross is above 0, else 0; negative for a net above it.
double rc_loss(const RcLine& ln);
// What the line costs: gross × unit cost, both per ingredient unit.
double rc_cost(const RcLine& ln);
// A held amount as the line shows it: times `k`, to 4 decimals, in the compact quantity form.
std::string rc_shown(double held, double k);
// A money amount as the editor writes it: taken to the till's rounding, then "1.80 ₼".
std::string rc_money(double v);
// A whole percent: no decimals, an exact half to the even number, then "%".
std::string rc_percent(double v);

// The cells and warning tags of a line's table row.
struct RcRow {
    Texts values;  // name, g, n, u, loss, uc, sum
    Texts tags;    // none, "red" or "amber" (the stripe is added by the table)
};
// `doubt` is the line's wrong-unit warning ("" for none).
RcRow rc_row(const RcLine& ln, const std::string& doubt);

// The text an editor of column "g" or "n" opens with: the shown amount in full (to 9
// decimals, no trailing zeros), or "" when the held one is 0 or the net is none.
std::string rc_edit_text(const RcLine& ln, const std::string& col);

// Stores `text` typed in column "g" or "n" of a line shown with factor `k` (blanks around
// it allowed, "," read as "."; one plain finite decimal number): true when it was accepted and stored, false (the line unchanged) for a text that is no amount, a gross of 0
// or less, one too small to keep or too large to be real, a negative net or a net above the
// gross. An empty net makes the net the gross again.
bool rc_commit(RcLine& ln, const std::string& col, const std::string& text, double k);

// Moves the line to the next unit of its ingredient's pair (kq ⇄ q, l ⇄ ml) keeping the
// shown numbers: the held amounts are rescaled, unrounded. False, nothing changed, for an
// ingredient with one unit only.
bool rc_toggle(RcLine& ln);

// The yield of a typed text: "" is 1; a decimal number (comma or point, blanks around it
// allowed) above 0; none for anything else.
std::optional<double> rc_yield_of(const std::string& text);

// The warning of an amount that looks typed in the wrong unit: below 1 in q or ml, or 20
// and more in kq or l; "" when the gross raises no doubt.
std::string rc_doubt(const RcLine& ln);

}  // namespace varokan::restaurant
