// The dashboard's row of three key-figure cards: today's profit (margin, markup, money out
// and goods in), today's receipt count (returns and discount), and the customers' credit
// debt or, with credit selling switched off, today's expenses. The step also reads today's
// returns for the cash-desk row and works out the change of today's revenue.
//
// Window thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/screens/dashboard/receipt_shares.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}

namespace varokan::app {

class AppContext;

// The profit card's first line: "marja 25%  ·  natsenka 33%", each rounded to a whole number
// (an exact half to the even neighbour, a small loss as -0).
std::string margin_line(double revenue, double profit);
// The profit card's second line: today's money out and goods received, each only when above
// the tolerance; "" when neither is.
std::string money_out_line(double expenses, double received);
// The receipts card's first line from today's returns summary.
std::string returns_line(const Record& returns);
// The change of today's revenue against yesterday's in percent; none without a yesterday.
std::optional<double> revenue_change(double today, double yesterday);

// What the row reads of the day of `now` beyond the page's data: goods received and money
// paid to suppliers, other expenses (0 when they cannot be read) and the returns. Read
// before the page changes; a failed read of the purchases or returns throws.
struct KpiReads {
    Record purchases = Record::object();
    double expenses = 0;
    Record returns = Record::object();
};
KpiReads read_kpi(AppContext& ctx, TimePoint now);

// What the step hands on to the cash-desk row.
struct KpiOutput {
    Record today_sales = Record::array();
    std::optional<double> chg;
    double yest = 0;
};

// Packs the row into `container` from the page's dashboard data `data`, extras `extra`
// (null when they could not be read: the debt card then shows "—" and says so) and the
// row's own reads. Stores today's returns in the dashboard's memory.
KpiOutput kpi_row(AppContext& ctx, ui::Widget* container, const Record& data, const Record& extra,
                  const KpiReads& reads);

}  // namespace varokan::app
