// The phone till's stock-out list: what has run out (of the goods ever received, sold or
// counted) and what is at or below its minimum, emptiest first.
#include <algorithm>
#include <set>

#include "net/mobile_server.h"
#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::net {

namespace {

// Twice the default wait of `call`, as the whole product list is walked in one turn of the window
// thread.
constexpr double PHONE_STOCK_WAIT_S = 60;
// Applies to each list by itself, so one reply holds at most 1000 rows.
constexpr size_t PHONE_STOCK_ROWS = 500;

// `s` and `m` stay unrounded for the tests and the sort; `row` carries what is sent.
struct PhoneStockRow {
    Record row;
    std::string key;  // the lower-case name
    double s = 0, m = 0;
};

// With `floor_stock` the row's "s" comes from `store_qty` while "t" stays the "stock" field;
// without it both give the same number.
PhoneStockRow phone_stock_row(const Record& p, bool floor_stock) {
    PhoneStockRow r;
    r.s = floor_stock ? store_qty(p) : number_of(member(p, "stock"));
    r.m = number_of(member(p, "min_stock"));
    r.key = pylower(field(p, "name"));
    r.row = Record{{"id", field(p, "id")},
                   {"n", field(p, "name")},
                   {"u", field(p, "unit")},
                   {"s", py_round(r.s, 3)},
                   {"t", py_round(number_of(member(p, "stock")), 3)},
                   {"m", r.m},
                   {"c", field(p, "category")},
                   {"b", field(p, "barcode")}};
    return r;
}

// Expects sorted rows, since the cut drops the tail. No rows give an empty array, not null.
Record phone_first_rows(const std::vector<PhoneStockRow>& rows) {
    Record out = Record::array();
    for (size_t i = 0; i < rows.size() && i < PHONE_STOCK_ROWS; ++i) out.push_back(rows[i].row);
    return out;
}

}  // namespace

Record MobileServer::api_stockout(const Record& req, const std::string&) {
    // Checked on the request thread first, so a refused phone never takes a turn of the window
    // thread.
    _session(req);
    const bool fresh = truth_of(member(req, "fresh"));
    return call(
        [&] {
            auto* own = dynamic_cast<DataStore*>(&store_);
            if (fresh && own) own->_used_cache.reset();
            const bool floor_stock = warehouse_on(store_);
            const Texts used_list = store_.used_product_ids();
            const std::set<std::string> used(used_list.begin(), used_list.end());
            std::vector<PhoneStockRow> out, low;
            for (const Record& p : *store_.products()) {
                if (truth_of(member(p, "archived"))) continue;
                PhoneStockRow r = phone_stock_row(p, floor_stock);
                // A product with 0 left and a minimum of 5 goes to `out` if it was ever used,
                // otherwise to `low`, never to both.
                if (r.s <= 0 && used.count(field(p, "id")))
                    out.push_back(std::move(r));
                else if (r.m > 0 && r.s <= r.m)
                    low.push_back(std::move(r));
            }
            std::stable_sort(out.begin(), out.end(), [](const PhoneStockRow& a, const PhoneStockRow& b) { return a.key < b.key; });
            // Only rows with `m` above 0 get here, so the division holds. 2 left of a minimum of
            // 10 (0.2) comes before 3 of 5 (0.6); equal shares go by name.
            std::stable_sort(low.begin(), low.end(), [](const PhoneStockRow& a, const PhoneStockRow& b) {
                const double fa = a.s / a.m, fb = b.s / b.m;
                return fa != fb ? fa < fb : a.key < b.key;
            });
            return Record{{"out", phone_first_rows(out)}, {"low", phone_first_rows(low)}, {"wh", floor_stock}};
        },
        PHONE_STOCK_WAIT_S);
}

}  // namespace varokan::net
