// Cash-desk figures of today's sale lines.
#include "app/screens/dashboard/cash_desk_figures.h"

#include <algorithm>
#include <set>

#include "app/screens/dashboard/receipt_shares.h"
#include "store/money.h"

namespace varokan::app {

namespace {

// Adds today's sale lines up by desk and joins the return counts to them. Every path starts from
// desks_by_name, whose sorted map gives the order by name; returns come from a separate map and
// are set afterwards. The two designs then total differently: desk_section sums the whole day
// before it cuts the list to the shown desks, while listed_desks sums only the desks it was asked
// for. Nothing is kept between calls.
int64_t desk_count_of(const ReturnCounts& returns, const std::string& desk) {
    const auto it = returns.find(desk);
    return it == returns.end() ? 0 : it->second;
}

// A refund line still adds its cash and card amounts and is only left out of `receipts`. The
// payment counts ask for more than the tolerance, so a zero, negative or rounding-size share is no
// payment of that kind.
void desk_add_line(DeskFigures& d, const Record& sale) {
    const double cash = _part(sale, PaySide::Cash), card = _part(sale, PaySide::Card);
    d.cash += cash;
    d.card += card;
    if (!truth_of(member(sale, "refund"))) ++d.receipts;
    if (cash > AMOUNT_TOLERANCE) ++d.cash_receipts;
    if (card > AMOUNT_TOLERANCE) ++d.card_receipts;
}

// The desks of `today_sales` by name, each with its lines added up (returns not yet set).
std::map<std::string, DeskFigures> desks_by_name(const Record& today_sales) {
    std::map<std::string, DeskFigures> desks;
    // Anything but an array is taken as a day without lines.
    if (!today_sales.is_array()) return desks;
    for (const Record& sale : today_sales) {
        const std::string name = sale_desk(sale);
        // The first line of a desk creates its entry with zeros; later ones add to the same entry.
        DeskFigures& d = desks[name];
        d.name = name;
        desk_add_line(d, sale);
    }
    return desks;
}

DeskFigures desk_total_named(const char* name) {
    DeskFigures t;
    t.name = name;
    t.total = true;
    return t;
}

}  // namespace

// The `total` mark is left alone as well, so adding desks to a total keeps it a total.
void DeskFigures::add(const DeskFigures& o) {
    cash += o.cash;
    card += o.card;
    receipts += o.receipts;
    cash_receipts += o.cash_receipts;
    card_receipts += o.card_receipts;
    returns += o.returns;
}

std::string sale_desk(const Record& sale) {
    std::string desk = field(sale, "terminal");
    return desk.empty() ? FIRST_DESK : desk;
}

ReturnCounts returns_by_desk(const Record& today_returns) {
    ReturnCounts counts;
    const Record& by_desk = member(today_returns, "count_by_terminal");
    if (!by_desk.is_object()) return counts;
    for (const auto& [desk, n] : by_desk.items()) counts[desk] = static_cast<int64_t>(number_of(n));
    return counts;
}

std::vector<DeskFigures> figures_by_desk(const Record& today_sales, const ReturnCounts& returns) {
    std::vector<DeskFigures> out;
    // The map is a temporary that lives until the loop ends, so its figures can be moved out; the
    // key used for the returns is not touched by the move.
    for (auto& [name, d] : desks_by_name(today_sales)) {
        d.returns = desk_count_of(returns, name);
        out.push_back(std::move(d));
    }
    return out;
}

DeskSection desk_section(const Record& today_sales, const ReturnCounts& returns,
                         const std::string& own_desk, std::size_t shown) {
    DeskSection s;
    std::vector<DeskFigures> all = figures_by_desk(today_sales, returns);
    // A day without lines still shows one card, for this computer's desk, with zeros and its
    // returns.
    if (all.empty()) {
        DeskFigures own;
        own.name = own_desk;
        own.returns = desk_count_of(returns, own_desk);
        all.push_back(own);
    }
    DeskFigures total = desk_total_named(DESKS_TOTAL);
    for (const DeskFigures& d : all) total.add(d);
    // Returns of a desk with no line today (its one sale was made and refunded today).
    std::set<std::string> seen;
    // Built from all desks, not only the shown ones, because the returns of every desk in `all`
    // are already in the total. If "Kassa 9" has a return but no line, only the loop below adds
    // it; a desk with lines is not counted twice.
    for (const DeskFigures& d : all) seen.insert(d.name);
    for (const auto& [desk, n] : returns)
        if (!seen.count(desk)) total.returns += n;
    s.takings = total.takings();
    s.desks.assign(all.begin(),
                   all.begin() + static_cast<std::ptrdiff_t>(std::min(shown, all.size())));
    if (s.desks.size() > 1) s.total = total;
    return s;
}

double desk_share(const DeskFigures& desk, double day_takings) {
    if (desk.total) return 1.0;
    // Written as a negated comparison so that a NaN ends here too, and the division never sees
    // zero.
    if (!(day_takings > 0)) return 0.0;
    // 30 out of 120 gives 0.25. Refunds can make one desk negative and another larger than the
    // whole day; the clamp keeps both within the bar.
    return std::clamp(desk.takings() / day_takings, 0.0, 1.0);
}

std::vector<DeskFigures> listed_desks(const Texts& terms, const Record& today_sales,
                                      const ReturnCounts& returns) {
    const std::map<std::string, DeskFigures> desks = desks_by_name(today_sales);
    std::vector<DeskFigures> out;
    DeskFigures overall = desk_total_named(DESKS_OVERALL);
    std::set<std::string> counted;  // a desk listed twice is still one desk of the day
    for (const std::string& name : terms) {
        const auto it = desks.find(name);
        DeskFigures d = it == desks.end() ? DeskFigures{} : it->second;
        d.name = name;
        d.returns = desk_count_of(returns, name);
        // insert() reports true only for a name not seen before. For the names A, B, A there are
        // three boxes, but the overall one is A plus B.
        if (counted.insert(name).second) overall.add(d);
        out.push_back(std::move(d));
    }
    out.push_back(overall);
    return out;
}

}  // namespace varokan::app
