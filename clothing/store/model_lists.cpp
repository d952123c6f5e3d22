// The read side of the models: the model list with its search and category filter, one
// model's card with its variants, the till's variant map, brands and categories. Stock,
// barcodes, prices and names come from the in-memory product list, never from the clothing
// tables.
#include <unordered_map>
#include <unordered_set>

#include "clothing/store/geyim_store.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

double product_number(const Record& p, const char* key) { return number_of(member(p, key)); }

// One active variant of a model in the list: its colour, size and product.
struct ListedVariant {
    std::string color, size;
    // Points into the product list, so it is valid only while the caller holds that list.
    const Record* product;
};

// Does the model pass the search text `q` (trimmed and lower-cased already)?
bool matches_search(const Record& model, const std::vector<ListedVariant>& variants,
                    const std::string& q) {
    if (q.empty()) return true;
    // Name, code and brand match on any part, ignoring case, while a barcode further down has to
    // equal the search text in full.
    for (const char* key : {"name", "code", "brand"})
        if (pylower(text_of(model[key])).find(q) != std::string::npos) return true;
    for (const ListedVariant& v : variants)
        if (text_of(member(*v.product, "barcode")) == q) return true;
    return false;
}

// The size orders of the grids met in one call, each read once.
class GridOrders {
  public:
    explicit GridOrders(GeyimStore& store) : store_(store) {}
    // The reference stays valid while other grids are added, because an unordered_map does not
    // move its elements when it grows.
    const SizeOrder& of(const std::string& grid) {
        auto it = orders_.find(grid);
        if (it == orders_.end()) it = orders_.emplace(grid, store_._size_key(grid)).first;
        return it->second;
    }

  private:
    GeyimStore& store_;
    std::unordered_map<std::string, SizeOrder> orders_;
};

}  // namespace

// Maps product ids to pointers into the given list, which must therefore outlive the index and
// stay unchanged. If an id came twice, the first product would be kept.
ProductIndex index_products(const Records& products) {
    ProductIndex index;
    index.reserve(products.size());
    for (const Record& p : products) index.emplace(text_of(p["id"]), &p);
    return index;
}

// Joins in memory: variants are first grouped by model, then the active models are walked by name
// and filled from their group, which spares a query per model.
Records GeyimStore::gy_models(const Record& q, const Record& category) {
    // Held to the end of the call because the index and the groups point into it.
    const ProductList products = this->products();
    const ProductIndex index = index_products(*products);
    std::unordered_map<std::string, std::vector<ListedVariant>> groups;
    for (const Record& row : conn().query("SELECT * FROM gy_variants")) {
        auto p = index.find(text_of(row["product_id"]));
        // A variant whose product is not in the list in memory is left out of the counts, sizes
        // and stock.
        if (p == index.end()) continue;
        groups[text_of(row["model_id"])].push_back(
            {text_of(row["color"]), text_of(row["size"]), p->second});
    }
    const std::string search = pylower(trim(text_of(q)));
    // A blank category means no filter; otherwise the text must be equal, case included.
    const std::string only = text_of(category);
    GridOrders orders(*this);
    // A model without variants is still listed, with zero stock, and this gives the reference
    // below something to bind to.
    const std::vector<ListedVariant> none;
    Records out;
    // The rows are taken by non-const reference so that they can be extended in place and then
    // moved into the result.
    for (Record& model :
         conn().query("SELECT * FROM gy_models WHERE archived = 0 ORDER BY name")) {
        if (!only.empty() && text_of(model["category"]) != only) continue;
        auto g = groups.find(text_of(model["id"]));
        const std::vector<ListedVariant>& variants = g == groups.end() ? none : g->second;
        if (!matches_search(model, variants, search)) continue;
        Record colors = Record::array(), sizes = Record::array();
        double stock = 0, value = 0;
        for (const ListedVariant& v : variants) {
            colors.push_back(v.color);
            sizes.push_back(v.size);
            const double s = product_number(*v.product, "stock");
            stock += s;
            // Negative stock lowers the total but not the value: 5 and -2 pieces at a cost of 10
            // give stock 3 and value 50.
            value += std::max(s, 0.0) * product_number(*v.product, "cost");
        }
        model["colors"] = _split_list(colors);
        model["sizes"] = orders.of(text_of(model["grid"])).sorted(_split_list(sizes));
        model["stock"] = py_round(stock, 3);
        // Here this is a count, whereas the card from model_card has the list of variants under
        // the same key.
        model["variants"] = static_cast<int64_t>(variants.size());
        model["value"] = money(value);
        out.push_back(std::move(model));
    }
    return out;
}

Record GeyimStore::gy_model(const std::string& mid) {
    // An unknown id gives null before the index over the whole product list is built.
    if (_model_row(mid).is_null()) return nullptr;
    const ProductList products = this->products();
    return model_card(mid, index_products(*products));
}

// The index is passed in so that a caller with many models, such as the import, builds it once.
// The variants come without a filter on the model's archived flag, and the figures are read from
// the index.
Record GeyimStore::model_card(const std::string& mid, const ProductIndex& index) {
    Record card = _model_row(mid);
    if (card.is_null()) return nullptr;
    Record entries = Record::array(), colors = Record::array(), sizes = Record::array();
    double stock = 0;
    for (const Record& row : conn().query("SELECT * FROM gy_variants WHERE model_id = ?", {mid})) {
        auto p = index.find(text_of(row["product_id"]));
        if (p == index.end()) continue;
        const Record& product = *p->second;
        const double s = product_number(product, "stock");
        entries.push_back({{"product_id", product["id"]},
                           {"color", text_of(row["color"])},
                           {"size", text_of(row["size"])},
                           {"stock", s},
                           {"wh_stock", product_number(product, "wh_stock")},
                           {"barcode", text_of(member(product, "barcode"))},
                           {"price", product_number(product, "price")},
                           {"cost", product_number(product, "cost")},
                           {"name", text_of(product["name"])}});
        colors.push_back(row["color"]);
        sizes.push_back(row["size"]);
        stock += s;
    }
    Texts distinct_colors = _split_list(colors);
    // A card shows at least one colour entry, an empty one for a model without colours; the list
    // from gy_models leaves its colours empty instead.
    if (distinct_colors.empty()) distinct_colors = {""};
    card["colors"] = distinct_colors;
    card["sizes"] = _size_key(text_of(card["grid"])).sorted(_split_list(sizes));
    card["variants"] = std::move(entries);
    card["stock"] = py_round(stock, 3);
    return card;
}

// Returns two maps: "v" leads from a product id to its model, colour and size, and "m" from a
// model id to the model's fields. Models are read first because the variant pass keeps only those
// whose model is in active.
Record GeyimStore::gy_variant_map() {
    // The maps are built straight into their member lists: keys are unique (table keys), and
    // a record's own insert would search its members one by one for each of many thousands.
    Record::object_t models, variants;
    std::unordered_set<std::string> active;
    std::unordered_map<std::string, Texts> orders;
    for (const Record& row : conn().query("SELECT * FROM gy_models WHERE archived = 0")) {
        Record entry;
        for (const char* key : {"name", "code", "grid", "season", "brand", "category", "price"})
            entry[key] = row[key];
        const std::string grid = text_of(row["grid"]);
        auto order = orders.find(grid);
        if (order == orders.end()) order = orders.emplace(grid, gy_size_order(grid)).first;
        // This is the size order of the whole grid, not just the sizes the model has; it is
        // fetched once per grid.
        entry["sizes"] = order->second;
        const std::string mid = text_of(row["id"]);
        active.insert(mid);
        models.emplace_back(mid, std::move(entry));
    }
    // Eight variants per model is only a guess at the space needed; more still fit, at the price
    // of moving the list as it grows.
    variants.reserve(active.size() * 8);
    conn().each_row("SELECT product_id, model_id, color, size FROM gy_variants", {},
                    [&](sqlite3_stmt* st) {
                        std::string mid = text_of(Database::value_at(st, 1));
                        // Drops variants of archived models, which are absent from "m" and would
                        // point nowhere.
                        if (!active.count(mid)) return;
                        Record entry = Record::object();
                        auto& members = entry.get_ref<Record::object_t&>();
                        members.reserve(3);
                        // The id is moved only after the check above, its last other use.
                        members.emplace_back("m", std::move(mid));
                        members.emplace_back("c", Database::value_at(st, 2));
                        members.emplace_back("s", Database::value_at(st, 3));
                        variants.emplace_back(text_of(Database::value_at(st, 0)), std::move(entry));
                    });
    return {{"v", Record(std::move(variants))}, {"m", Record(std::move(models))}};
}

// The column has no collation of its own, so SQLite sorts by bytes: capitals come before small
// letters, and names starting with a letter such as "Ə" come after the plain Latin ones.
Texts GeyimStore::gy_brands() {
    Texts out;
    for (const Record& b : conn().column("SELECT DISTINCT brand FROM gy_models WHERE brand <> '' "
                                         "AND archived = 0 ORDER BY brand"))
        out.push_back(text_of(b));
    return out;
}

// Blanks are not filtered out as they are for brands; an edit that clears the category stores
// "Digər".
Texts GeyimStore::gy_categories() {
    Texts out;
    for (const Record& c : conn().column(
             "SELECT DISTINCT category FROM gy_models WHERE archived = 0 ORDER BY category"))
        out.push_back(text_of(c));
    return out;
}

}  // namespace varokan::clothing
