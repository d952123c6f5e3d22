// Clothing sales reports from the ordinary sales and stock: by size of each grid, by model
// with its sizes that ran out, and the models that lie unsold. They only read.
#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <unordered_map>

#include "clothing/store/geyim_store.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

// Stock above 0 of every product in the in-memory list, by id.
std::unordered_map<std::string, double> positive_stock(const Records& products) {
    // An id that appears twice keeps its first stock, because emplace never overwrites. Negative
    // stock is lifted to 0, so one oversold product cannot eat into the stock of the others it is
    // summed with.
    std::unordered_map<std::string, double> out;
    out.reserve(products.size());
    for (const Record& p : products) out.emplace(text_of(p["id"]), std::max(number_of(member(p, "stock")), 0.0));
    return out;
}

// A product missing from the in-memory list counts as having no stock, so a variant whose product
// is not listed still adds its sales.
double stock_in(const std::unordered_map<std::string, double>& stock, const std::string& pid) {
    auto it = stock.find(pid);
    return it == stock.end() ? 0.0 : it->second;
}

// The share of the goods that were there to sell: 3 sold and 1 left give 3 / 4 = 0.75. The test
// also avoids dividing by zero when nothing was sold and nothing is left.
double share_sold(double qty, double stock) { return qty + stock > 0 ? qty / (qty + stock) : 0.0; }

// A period bound as the text stored times compare with; a bound that is no text or is empty
// is refused.
std::string bound_text(const Record& bound) {
    // The type is tested first, since get_ref on a value that is not text would raise the JSON
    // library's own error instead of this message.
    if (!bound.is_string() || bound.get_ref<const std::string&>().empty())
        throw ValidationError("Dövr tarixlə verilməlidir");
    return bound.get<std::string>();
}

size_t grid_position(const std::string& code) {
    for (size_t i = 0; i < GY_GRIDS.size(); ++i)
        if (GY_GRIDS[i].code == code) return i;
    // Larger than the position of any listed grid, so rows of an unknown grid code sort last.
    return 99;
}

// One size row of the size report while it is summed.
struct SizeRow {
    std::string grid, size;
    double qty = 0, revenue = 0, stock = 0;
};

// One model of the model report while it is summed.
struct ModelRow {
    Record model;
    double qty = 0, revenue = 0, stock = 0;
    // Each size once, in the order the variants were read; sorting waits until the model is
    // complete.
    Texts sizes;
    // Sizes with stock in at least one variant. What `sizes` has beyond these is reported as run
    // out.
    std::set<std::string> stocked;
};

}  // namespace

// The period is half open: a sale exactly at `end` belongs to the next period, so adjoining
// periods never count it twice. Lines of negative quantity, as exchanges write them, lower both
// sums. A line without a net falls back to price × quantity. Products with no completed sale in
// the period get no entry.
SoldMap GeyimStore::_gy_sold(const Record& start, const Record& end) {
    SoldMap sold;
    for (const Record& row : conn().query(
             "SELECT i.product_id AS pid, SUM(i.quantity) AS q, SUM(CASE WHEN i.net IS NULL OR "
             "i.net = '' THEN i.price * i.quantity ELSE i.net END) AS r FROM sale_items i JOIN "
             "sales s ON s.id = i.sale_id WHERE s.status = 'completed' AND s.created_at >= ? AND "
             "s.created_at < ? GROUP BY i.product_id",
             {bound_text(start), bound_text(end)}))
        sold[text_of(row["pid"])] = {number_of(row["q"]), number_of(row["r"])};
    return sold;
}

// Sums the variants into one row per grid and size, across models and colours, then orders the
// rows by grid and by the size order of that grid. An empty `grid` takes every grid. Archived
// models are not filtered out here, unlike in gy_model_report.
Records GeyimStore::gy_size_report(const Record& start, const Record& end, const Record& grid) {
    const SoldMap sold = _gy_sold(start, end);
    const ProductList products = this->products();
    const auto stock = positive_stock(*products);
    std::map<std::string, std::string> titles;
    for (const Record& g : gy_grids(false)) titles[text_of(g["code"])] = text_of(g["title"]);
    const std::string only = text_of(grid);
    std::vector<SizeRow> rows;
    // Holds positions in `rows` rather than pointers, because push_back may move the rows in
    // memory.
    std::map<std::pair<std::string, std::string>, size_t> at;
    for (const Record& v : conn().query("SELECT v.product_id, v.size, m.grid FROM gy_variants v "
                                        "JOIN gy_models m ON m.id = v.model_id")) {
        const std::string g = text_of(v["grid"]);
        if (!only.empty() && g != only) continue;
        const std::string size = text_of(v["size"]);
        auto [it, fresh] = at.try_emplace({g, size}, rows.size());
        if (fresh) rows.push_back({g, size});
        SizeRow& row = rows[it->second];
        const std::string pid = text_of(v["product_id"]);
        // A variant without sales in the period still adds its stock below, which lowers the
        // sell-through of its size.
        if (auto s = sold.find(pid); s != sold.end()) row.qty += s->second.qty, row.revenue += s->second.revenue;
        row.stock += stock_in(stock, pid);
    }
    // Without this, each size ever entered for a model would be listed, even with nothing sold and
    // nothing in stock.
    std::erase_if(rows, [](const SizeRow& r) { return r.qty == 0 && r.stock == 0; });
    std::map<std::string, SizeOrder> orders;
    auto key_of = [&](const SizeRow& r) {
        auto o = orders.find(r.grid);
        // The size order of a grid is fetched once and reused for all its rows.
        if (o == orders.end()) o = orders.emplace(r.grid, _size_key(r.grid)).first;
        return std::make_pair(grid_position(r.grid), o->second(r.size));
    };
    std::vector<std::pair<std::pair<size_t, SizeKey>, SizeRow>> keyed;
    // std::move is only a cast here: key_of has finished reading the row before emplace_back moves
    // its texts away.
    for (SizeRow& r : rows) keyed.emplace_back(key_of(r), std::move(r));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (a.first.first != b.first.first) return a.first.first < b.first.first;
        return a.first.second < b.first.second;
    });
    Records out;
    for (const auto& [key, r] : keyed) {
        // Rounded before the share is taken, so sell_through agrees with the quantity and stock
        // shown beside it.
        const double qty = py_round(r.qty, 3), stock_now = py_round(r.stock, 3);
        auto title = titles.find(r.grid);
        out.push_back({{"grid", r.grid},
                       {"size", r.size},
                       {"qty", qty},
                       {"revenue", money(r.revenue)},
                       {"stock", stock_now},
                       {"sell_through", share_sold(qty, stock_now)},
                       {"grid_title", title == titles.end() ? r.grid : title->second}});
    }
    return out;
}

// Sums sales and stock over the variants of each model that is not archived. A model with variants
// but no sales stays in the list with zeros; one without variants does not appear, because of the
// join.
Records GeyimStore::gy_model_report(const Record& start, const Record& end) {
    const SoldMap sold = _gy_sold(start, end);
    const ProductList products = this->products();
    const auto stock = positive_stock(*products);
    std::vector<ModelRow> models;
    std::unordered_map<std::string, size_t> at;
    for (const Record& v : conn().query(
             "SELECT v.product_id, v.size, m.id, m.name, m.code, m.grid, m.category FROM "
             "gy_variants v JOIN gy_models m ON m.id = v.model_id WHERE m.archived = 0")) {
        auto [it, fresh] = at.try_emplace(text_of(v["id"]), models.size());
        if (fresh) {
            ModelRow row;
            row.model = {{"id", v["id"]},
                         {"name", v["name"]},
                         {"code", v["code"]},
                         {"grid", v["grid"]},
                         {"category", v["category"]}};
            models.push_back(std::move(row));
        }
        // Taken only after the push_back above, which may reallocate `models` and would leave an
        // earlier reference dangling.
        ModelRow& m = models[it->second];
        const std::string pid = text_of(v["product_id"]), size = text_of(v["size"]);
        if (auto s = sold.find(pid); s != sold.end()) m.qty += s->second.qty, m.revenue += s->second.revenue;
        const double in_stock = stock_in(stock, pid);
        m.stock += in_stock;
        // A size comes back once per colour but is listed once.
        if (std::find(m.sizes.begin(), m.sizes.end(), size) == m.sizes.end()) m.sizes.push_back(size);
        // One colour in stock is enough: if M is left in black and gone in white, M does not count
        // as run out.
        if (in_stock > 0) m.stocked.insert(size);
    }
    std::map<std::string, SizeOrder> orders;
    Records out;
    for (ModelRow& m : models) {
        const std::string grid = text_of(m.model["grid"]);
        auto o = orders.find(grid);
        if (o == orders.end()) o = orders.emplace(grid, _size_key(grid)).first;
        // out_sizes is filled by walking the sorted list, so it keeps the same order. With sizes
        // S, M, L and only M in stock it becomes S, L.
        Texts sizes = o->second.sorted(m.sizes), out_sizes;
        for (const std::string& s : sizes)
            if (!m.stocked.count(s)) out_sizes.push_back(s);
        // The model record is moved out here, so `grid` had to be copied from it beforehand.
        Record row = std::move(m.model);
        row["qty"] = py_round(m.qty, 3);
        row["revenue"] = money(m.revenue);
        row["stock"] = py_round(m.stock, 3);
        row["out_sizes"] = out_sizes;
        row["sizes"] = sizes;
        row["sell_through"] = share_sold(m.qty, m.stock);
        out.push_back(std::move(row));
    }
    // The lowered name is made once per row instead of at each comparison. The pointers lead into
    // `out`, which must not grow or shrink until the rows are moved out below.
    std::vector<std::pair<std::string, Record*>> named;
    for (Record& r : out) named.emplace_back(pylower(text_of(r["name"])), &r);
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        const double ra = number_of((*a.second)["revenue"]), rb = number_of((*b.second)["revenue"]);
        // Highest revenue first; equal revenue falls back to the name regardless of letter case.
        if (ra != rb) return ra > rb;
        return a.first < b.first;
    });
    Records sorted;
    for (auto& [name, r] : named) sorted.push_back(std::move(*r));
    return sorted;
}

// Lists models that have stock and whose last completed sale is older than `days`. With 30 days, a
// model last sold 40 days ago is listed and one sold 10 days ago is not. A model never sold is
// judged by its creation time, so one added 5 days ago is left out.
Records GeyimStore::gy_slow(const Record& days) {
    if (!days.is_number()) throw ValidationError("Gün sayı rəqəmlə verilməlidir");
    // Fractions of a day count: 1.5 becomes 36 hours.
    const auto window = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double, std::ratio<86400>>(days.get<double>()));
    const std::string since = iso_micro(now() - window);
    std::unordered_map<std::string, std::string> last;
    // The last sale is sought over all time, not just the window, because it is also shown in the
    // result. The quantity test keeps goods taken back in an exchange from passing as a fresh
    // sale.
    for (const Record& row : conn().query(
             "SELECT v.model_id AS mid, MAX(s.created_at) AS at FROM sale_items i JOIN sales s ON "
             "s.id = i.sale_id JOIN gy_variants v ON v.product_id = i.product_id WHERE s.status = "
             "'completed' AND i.quantity > 0 GROUP BY v.model_id"))
        last[text_of(row["mid"])] = text_of(row["at"]);
    Records out;
    for (const Record& m : gy_models("", "")) {
        if (number_of(m["stock"]) <= 0) continue;
        auto l = last.find(text_of(m["id"]));
        // Times are compared as text; a sale exactly at the bound still counts as recent.
        if (l != last.end() && l->second >= since) continue;
        if (l == last.end() && text_of(m["created_at"]) >= since) continue;
        out.push_back({{"id", m["id"]},
                       {"name", m["name"]},
                       {"code", m["code"]},
                       {"category", m["category"]},
                       {"stock", m["stock"]},
                       {"value", m["value"]},
                       {"last_sale", l == last.end() ? "" : l->second},
                       {"created_at", m["created_at"]}});
    }
    std::stable_sort(out.begin(), out.end(), [](const Record& a, const Record& b) {
        const std::string la = text_of(a["last_sale"]), lb = text_of(b["last_sale"]);
        // The empty text sorts before any date, so models never sold come first, then those with
        // the oldest last sale. Ties put the larger stock value first.
        if (la != lb) return la < lb;
        return number_of(a["value"]) > number_of(b["value"]);
    });
    return out;
}

}  // namespace varokan::clothing
