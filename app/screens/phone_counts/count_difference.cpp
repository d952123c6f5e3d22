/*
 * Matches counted products to the catalogue by id, works out each rounded difference and sorts the
 * rows by name. The result is then turned into table rows, whose ids follow that order, and signed
 * texts. One threshold decides both which rows count as differing and which differences are
 * written as 0.
 */
#include "app/screens/phone_counts/count_difference.h"

#include <cmath>
#include <unordered_map>

#include "store/money.h"
#include "store/quantity_text.h"
#include "store/reading_order.h"

namespace varokan::app {

namespace {

// Half of the smallest step left after rounding to 3 decimals, so 0.001 counts as a difference.
constexpr double DIFF_EPSILON = 0.0005;

double stock_number(const Record& p) {
    const Record& s = member(p, "stock");
    return s.is_null() ? 0.0 : number_of(s);
}

}  // namespace

std::string CountDiffRow::tag() const {
    if (diff < 0) return "minus";
    if (diff > 0) return "plus";
    return "";
}

CountDifference count_difference(const std::vector<net::vrbridge::CountedProduct>& products,
                                 const Records& catalogue) {
    std::unordered_map<std::string, const Record*> by_id;
    by_id.reserve(catalogue.size());
    // emplace keeps the first record when an id repeats.
    for (const Record& p : catalogue) by_id.emplace(text_of(member(p, "id")), &p);
    CountDifference out;
    // Taken before unlisted products are skipped: 5 counted with 1 unlisted gives counted 5 and 4
    // rows.
    out.counted = products.size();
    for (const net::vrbridge::CountedProduct& c : products) {
        auto it = by_id.find(c.pid);
        if (it == by_id.end()) continue;  // no longer listed: no row, no difference
        CountDiffRow row;
        row.pid = c.pid;
        row.name = text_of(member(*it->second, "name"));
        row.stock = stock_number(*it->second);
        row.counted = c.now;
        // Rounding clears binary residue: 2.3 - 2 is 0.2999999999999998 and becomes 0.3.
        row.diff = py_round(c.now - row.stock, 3);
        if (std::fabs(row.diff) > DIFF_EPSILON) ++out.differing;
        out.rows.push_back(std::move(row));
    }
    sort_for_reading(out.rows, [](const CountDiffRow& r) -> const std::string& { return r.name; });
    return out;
}

std::vector<TableRow> count_difference_rows(const CountDifference& d) {
    std::vector<TableRow> rows;
    rows.reserve(d.rows.size());
    for (size_t i = 0; i < d.rows.size(); ++i) {
        const CountDiffRow& r = d.rows[i];
        Texts tags;
        if (!r.tag().empty()) tags.push_back(r.tag());
        rows.push_back(TableRow{"p" + std::to_string(i),
                                Record::array({r.name, fmt_qty(r.stock), fmt_qty(r.counted), signed_qty(r.diff)}),
                                std::move(tags)});
    }
    return rows;
}

std::string signed_qty(double d) {
    if (std::fabs(d) < DIFF_EPSILON) return "0";
    return (d > 0 ? "+" : "") + fmt_qty(d);
}

}  // namespace varokan::app
