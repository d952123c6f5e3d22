// The fresh product records of cart lines: the catalogue's current record, with the price
// (and on a box line the name) that belong to the line put back.
#include "app/screens/pos/cart_fresh_products.h"

namespace varokan::app {

namespace {

// The product fields a line owns: its price when it carries a price source (typed at the
// till, or the wholesale buyer's) or is a box line; its name on a box line, where the name
// tells the number of boxes.
bool has(const CartLine& line, const char* key) { return line.rest.is_object() && line.rest.contains(key); }
bool owns_price(const CartLine& line) { return has(line, "ws") || has(line, "mk_box"); }
bool owns_name(const CartLine& line) { return has(line, "mk_box"); }

void keep_field(Record& fresh, const Record& held, const char* key) {
    if (held.is_object() && held.contains(key))
        fresh[key] = held[key];
    else
        fresh.erase(key);
}

}  // namespace

// The id of a product or line record as text; a text id is not copied.
const std::string* id_text(const Record& id, std::string& scratch) {
    if (id.is_null()) return nullptr;
    if (id.is_string()) return &id.get_ref<const std::string&>();
    scratch = text_of(id);
    return &scratch;
}

void add_line_ids(const Cart& lines, std::unordered_set<std::string>& ids) {
    for (const CartLine& line : lines)
        if (line.product.id) ids.insert(*line.product.id);
}

ProductIndex index_products(const Records& products, const std::unordered_set<std::string>& wanted) {
    ProductIndex index;
    if (wanted.empty()) return index;
    std::string scratch;
    for (const Record& p : products) {
        const std::string* id = id_text(member(p, "id"), scratch);
        if (id && wanted.count(*id)) index.emplace(*id, &p);
    }
    return index;
}

Record fresh_product_of(const CartLine& line, const Record& current) {
    Record fresh = current;
    if (!owns_price(line) && !owns_name(line)) return fresh;
    const Record held = to_record(line.product);
    if (owns_price(line)) keep_field(fresh, held, "price");
    if (owns_name(line)) keep_field(fresh, held, "name");
    return fresh;
}

bool put_fresh_products(Cart& lines, const ProductIndex& index) {
    bool changed = false;
    for (CartLine& line : lines) {
        if (!line.product.id) continue;
        auto it = index.find(*line.product.id);
        if (it == index.end() || !it->second->is_object() || it->second->empty()) continue;
        Record fresh = fresh_product_of(line, *it->second);
        if (fresh == to_record(line.product)) continue;
        line.product = cart_product_of(fresh);
        changed = true;
    }
    return changed;
}

}  // namespace varokan::app
