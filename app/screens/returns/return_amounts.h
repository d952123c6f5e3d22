// The sums of a partial return of a receipt: what each typed quantity gives back, the
// quantities handed to the store, the lines sent to the fiscal register and shown on the
// return receipt, the return receipt itself, the fiscal refund's id and what the cashier
// is told to give back. Pure functions of the sale record and the typed texts; any thread.
//
// Money goes through the till's one rounding (`money`); quantities are taken to 3 decimals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// A typed quantity is accepted up to the line's quantity plus this much.
inline constexpr double RETURN_QTY_SLACK = 1e-9;

// The amount of a sale line after its discounts: its `net`, or price × quantity for a line
// stored without one.
double return_line_amount(const Record& line);

// The quantity typed for a line (blanks around it dropped, "," read as "."; an empty text
// is 0), or none when it is no finite number.
std::optional<double> typed_return_qty(const std::string& text);

// A line's whole quantity as the fill buttons write it: the compact quantity text when it
// reads back as that quantity, else a longer form that does (a quantity of more than six
// digits, which the compact form would round above what the receipt holds).
std::string whole_qty_text(const Record& line);

// Whether `q` may be returned of `line`: 0 or more and at most its quantity (plus the slack).
bool return_qty_fits(double q, const Record& line);

// The unrounded amount the typed quantities give back, rows added in order, each row
// line amount × q ÷ line quantity (a line of quantity 0 adds nothing); none as soon as a
// row holds a quantity that does not fit (the rows after it are not read).
// `texts[i]` is the text typed for `items[i]`.
std::optional<double> return_sum(const Record& items, const std::vector<std::string>& texts);

// The amount line of the dialog: "Müştəriyə qaytarılacaq:  " and the sum in manat.
std::string return_amount_text(double sum);

// The quantities handed to the store: one entry per line index ("0", "1", ...), zeros
// included. Call only with texts `return_sum` accepted.
Record return_qty_map(const std::vector<std::string>& texts);
// Whether some line is asked back at all.
bool any_returned(const Record& qty);

// The refunded part of each line asked back (quantity above 0, stored quantity neither 0
// nor empty), in line order: a copy of the line with `quantity` the returned quantity and
// `net` its share of the line amount; a box line's boxes for the register (`fiscal` `qty`)
// are the same share of its boxes, up to the next thousandth. The fiscal register takes these.
Record refunded_lines(const Record& items, const Record& qty);
// The same lines for the return receipt: quantity, net and discount as negative shares.
Record return_lines(const Record& items, const Record& qty);

// The sale-like record the receipt window shows for the return: the old sale's fields,
// with the return lines, the negative total `returned`, status "completed", made at `at`
// by `cashier`, the negative sums of the lines and no payment parts. Never stored. Throws
// when a line lacks its price.
Record return_receipt(const Record& sale, const Record& lines, double returned,
                      const std::string& cashier, TimePoint at);

// The fiscal refund's id of a partial return made at `at`: the sale's id, "-p" and the
// local time as HHMMSS.
std::string partial_refund_id(const std::string& sale_id, TimePoint at);

// What the cashier is told once the return is done: the debt written off and the money to
// pay out for a sale partly on credit, else the money to give back; then that the goods
// went back to stock. `fresh` is the new sale of the kept goods (null: none).
std::string return_done_text(const Record& sale, const Record& fresh, double returned);
// The cash to pay out of the drawer: the old sale's cash part less the new sale's; 0 for
// records whose parts cannot be read.
double return_cash_out(const Record& sale, const Record& fresh);

}  // namespace varokan::app
