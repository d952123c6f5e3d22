/*
 * Turns product records into the request for a printed list. chosen() filters and sorts pointers
 * into the caller's records, then a4_product_list_request walks them once, adding headings,
 * numbering the rows and summing the stock's value. The headers, the alignments and the cells of
 * product_row are built separately, so a column added to one must be added at the same place in
 * the others.
 */
#include "app/a4/a4_product_list.h"

#include <algorithm>
#include <map>

#include "app/a4/a4_fields.h"
#include "store/quantity_text.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// A blank category is replaced, any other is returned untrimmed, and the filter compares that
// exact text. Choosing A4_OTHER_CATEGORY therefore takes products without a category and those
// that carry this very name.
std::string category_of(const Record& p) {
    const std::string c = field(p, "category");
    return trim(c).empty() ? A4_OTHER_CATEGORY : c;
}

double figure(const Record& p, const char* key) { return number_of(member(p, key), 0.0); }

// The trim drops the space left at the end when the product has no unit.
std::string stock_text(const Record& p) { return trim(fmt_qty(figure(p, "stock")) + " " + field(p, "unit")); }

// The chosen products in reading order: by category first when grouped, then by name;
// products that read alike keep the store's order.
std::vector<const Record*> chosen(const Records& products, const A4ListChoice& choice) {
    // The sort keys are computed once per product, not in each comparison. `product` points into
    // the caller's list, which must outlive the result.
    struct Keyed {
        std::string category, name;
        const Record* product;
    };
    std::vector<Keyed> kept;
    std::map<std::string, std::string> category_keys;  // a shop has few categories: each keyed once
    for (const Record& p : products) {
        const std::string category = category_of(p);
        if (!choice.category.empty() && category != choice.category) continue;
        // Written as a negation so that a stock that is not a number is left out too.
        if (choice.in_stock && !(figure(p, "stock") > 0)) continue;
        std::string key;
        if (choice.grouped) {
            // `made` is true only the first time a category is met, so later products reuse its
            // key.
            auto [at, made] = category_keys.try_emplace(category);
            if (made) at->second = reading_key(category);
            // Ungrouped, the key stays empty for all products, so the names alone decide the
            // order.
            key = at->second;
        }
        kept.push_back({std::move(key), reading_key(field(p, "name")), &p});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Keyed& a, const Keyed& b) {
        return a.category != b.category ? a.category < b.category : a.name < b.name;
    });
    std::vector<const Record*> out;
    for (const Keyed& k : kept) out.push_back(k.product);
    return out;
}

Records product_row(const Record& p, int number, bool with_cost) {
    Records row{number, field(p, "name"), field(p, "barcode")};
    if (with_cost) row.push_back(a4_m(figure(p, "cost")));
    row.push_back(a4_m(figure(p, "price")));
    row.push_back(stock_text(p));
    return row;
}

Records heading_row(const std::string& category, std::size_t columns) {
    // The text goes into the name column, index 1, so `columns` must be at least 2; the list has
    // five or six.
    Records row(columns, "");
    row[1] = "▸ " + az_upper(category);
    return row;
}

}  // namespace

std::optional<A4Request> a4_product_list_request(const Records& products, const A4ListChoice& choice,
                                                 const std::string& today) {
    const std::vector<const Record*> list = chosen(products, choice);
    if (list.empty()) return std::nullopt;
    A4Request req;
    req.title = choice.category.empty() ? "Malların siyahısı" : "Mallar — " + choice.category;
    req.headers = {"№", "Mal", "Barkod"};
    Texts aligns = {"l", "l", "l"};
    if (choice.with_cost) {
        req.headers.push_back("Alış");
        aligns.push_back("r");
    }
    req.headers.insert(req.headers.end(), {"Satış", "Say"});
    aligns.insert(aligns.end(), {"r", "r"});
    int count = 0;
    double value = 0.0;
    // Holding no value, it differs from every category, so the first product always gets a
    // heading.
    std::optional<std::string> last_heading;
    for (const Record* p : list) {
        const std::string category = category_of(*p);
        if (choice.grouped && category != last_heading) {
            req.rows.push_back(heading_row(category, req.headers.size()));
            last_heading = category;
        }
        // Negative stock counts as zero and does not lower the sum: 3 pieces at 2.50 and -2 at
        // 4.00 give 7.50.
        value += std::max(figure(*p, "stock"), 0.0) * figure(*p, "price");
        // Heading rows take no number, so the numbering runs on across categories and `count` ends
        // as the number of products shown in `meta`.
        req.rows.push_back(product_row(*p, ++count, choice.with_cost));
    }
    req.meta = {{"Tarix", today}, {"Mal sayı", count}};
    req.totals = {{"Qalığın satış dəyəri", a4_m(value) + " ₼"}};
    req.fname = "mallar";
    req.aligns = aligns;
    return req;
}

}  // namespace varokan::app
