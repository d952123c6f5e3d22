// The body of a shift's X (interim) and Z (closing) reports, made from the shift's summary:
// how the takings were paid, what makes up the cash that should be in the drawer, and the
// extra lines (refunds, discount, card-to-card share, bonus, card-paid debts, deposits,
// gift cards and the sellers' bonus). The report window and the printed report both show
// these lines, in this order; only their dress differs.
//
// Threads: any thread; pure functions of the summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan {

// One way the takings were paid.
struct TurnoverLine {
    std::string icon;  // one emoji, for the screen only
    std::string label;
    double amount = 0;
    std::optional<double> count;  // none for a line that carries no count
};

// One part of the cash that should be in the drawer.
struct CashLine {
    std::string sign;  // "" for the opening cash, "+" adds to the drawer, "−" takes from it
    std::string label;
    double amount = 0;  // as the summary holds it, never negated
};

// One extra line; counts are already written into the label.
struct ExtraLine {
    std::string label;
    double amount = 0;
};

struct ZReportParts {
    std::vector<TurnoverLine> pays;
    std::vector<CashLine> cash;
    std::vector<ExtraLine> extra;
};

// The three lists of a shift summary. A missing or empty figure (null, zero, empty text,
// false) counts as 0; amounts are passed on as the store rounded them, only the discount
// is never shown below 0. Reads only its argument. A `seller_bonus` entry that lacks its
// `seller`, `count` or `bonus`, or a `seller_bonus` that is not a list, fails the whole
// call with a ValidationError: no partial report is made.
ZReportParts z_parts(const Record& summ);

// A figure of the summary: the number under `key`, 0 when missing or empty.
double summary_figure(const Record& summ, const std::string& key);

// A count as it stands in a label: a whole number in plain decimal form (3 -> "3").
std::string count_text(double n);

}  // namespace varokan
