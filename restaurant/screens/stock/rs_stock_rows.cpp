/*
 * Turns the store's product records into table rows and summary figures, and defines the kind
 * segments that the filter is made of. rs_stock_rows filters first, sorts light entries that point
 * at the records, then formats the rows and adds up the figures in one pass, so the figures cover
 * just the listed products. The segments are built once and the title and kind lookups all read
 * that one list.
 */
#include "restaurant/screens/stock/rs_stock_rows.h"

#include <algorithm>

#include "restaurant/store/product_kinds.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// A given kind is compared directly, without consulting RS_STOCKED.
bool stocked(const std::string& kind, const std::optional<std::string>& only) {
    if (only) return kind == *only;
    return std::find(RS_STOCKED.begin(), RS_STOCKED.end(), kind) != RS_STOCKED.end();
}

bool found_by(const std::string& q, const Record& p) {
    if (q.empty() || nmatch(q, member(p, "name"))) return true;
    return pylower(text_of(member(p, "category"))).find(q) != std::string::npos;
}

// `p` points into the caller's product list, which must stay unchanged while these entries are in
// use. The keys are lowered once here and not again at each comparison.
struct Listed {
    std::string cat, name;  // lower case, the sort keys
    const Record* p;
};

// A product's status word and tag, counted into `out`.
std::pair<const char*, const char*> status_of(double stock, double min, RsStockList& out) {
    // Zero or less is tested before the minimum, so a product is counted once. With a minimum of
    // 5, a stock of 5 is low, 5.5 has no status, and 0 is out and not low.
    if (stock <= 0) {
        ++out.out;
        return {stock < 0 ? "Mənfi" : "Bitib", "red"};
    }
    if (stock <= min) {
        ++out.low;
        return {"Azdır", "amber"};
    }
    return {"", nullptr};
}

}  // namespace

const std::vector<RsStockSegment>& rs_stock_segments() {
    static const std::vector<RsStockSegment> segments = [] {
        std::vector<RsStockSegment> out{{"Hamısı", RS_STOCKED}};
        // The outer loop sets the order, whatever the order of the titles; a kind without a plural
        // title gets no segment.
        for (const std::string& kind : RS_STOCKED)
            for (const auto& [key, title] : RS_KIND_PLURAL)
                if (key == kind) out.push_back({title, {kind}});
        return out;
    }();
    return segments;
}

Texts rs_stock_titles() {
    Texts titles;
    for (const RsStockSegment& s : rs_stock_segments()) titles.push_back(s.title);
    return titles;
}

Texts rs_segment_kinds(const std::string& title) {
    for (const RsStockSegment& s : rs_stock_segments())
        if (s.title == title) return s.kinds;
    return RS_STOCKED;
}

std::string rs_segment_title(const std::optional<std::string>& kind) {
    // The size test passes over the first segment, which holds the whole stocked list.
    if (kind)
        for (const RsStockSegment& s : rs_stock_segments())
            if (s.kinds.size() == 1 && s.kinds.front() == *kind) return s.title;
    return rs_stock_segments().front().title;
}

// The order must match the values put together in rs_stock_rows.
app::ColumnDefs rs_stock_columns() {
    return {{"name", "Ad", 260, "w", true},         {"cat", "Kateqoriya", 140, "w", false},
            {"qty", "Qalıq", 110, "e", false},      {"min", "Min.", 80, "e", false},
            {"cost", "Orta maya", 100, "e", false}, {"value", "Dəyər", 110, "e", false},
            {"st", "Vəziyyət", 100, "center", false}};
}

RsStockList rs_stock_rows(const Records& list, const std::optional<std::string>& kind,
                          const std::string& q) {
    std::vector<Listed> kept;
    for (const Record& p : list) {
        if (!stocked(rs_kind_of(p), kind) || !found_by(q, p)) continue;
        kept.push_back({pylower(text_of(member(p, "category"))), pylower(text_of(member(p, "name"))), &p});
    }
    // UTF-8 bytes compare in code-point order: Ə (U+018F) comes after every ASCII letter.
    std::stable_sort(kept.begin(), kept.end(), [](const Listed& a, const Listed& b) {
        // The sort is stable, so products with equal category and name keep their order in `list`.
        return a.cat != b.cat ? a.cat < b.cat : a.name < b.name;
    });
    RsStockList out;
    out.rows.reserve(kept.size());
    for (const Listed& k : kept) {
        const Record& p = *k.p;
        const double stock = number_of(member(p, "stock"));
        const double min = number_of(member(p, "min_stock"));
        const double cost = number_of(member(p, "cost"));
        // Negative stock is worth nothing: 4 at a cost of 2.5 adds 10, while -3 adds 0 although
        // the row still shows -3.
        const double value = std::max(stock, 0.0) * cost;
        out.total += value;
        const auto [word, tag] = status_of(stock, min, out);
        const std::string unit = text_of(member(p, "unit"));
        out.rows.push_back(app::TableRow{
            text_of(member(p, "id")),
            Record::array({text_of(member(p, "name")), text_of(member(p, "category")),
                           fmt_qty(stock) + " " + unit, fmt_qty(min), fmt_money(cost), fmt_money(value),
                           word}),
            tag ? Texts{tag} : Texts{}});
    }
    return out;
}

}  // namespace varokan::restaurant
