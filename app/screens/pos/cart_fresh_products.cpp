// The fresh product records of cart lines: the catalogue's current record, with the price
// (and on a box line the name) that belong to the line put back.
#include "app/screens/pos/cart_fresh_products.h"

namespace varokan::app {

namespace {

// The product fields a line owns: its price when it carries a price source (typed at the
// till, or the wholesale buyer's) or is a box line; its name on a box line, where the name
// tells the number of boxes.
bool owns_price(const Record& line) { return line.contains("ws") || line.contains("mk_box"); }
bool owns_name(const Record& line) { return line.contains("mk_box"); }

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

void add_line_ids(const Record& lines, std::unordered_set<std::string>& ids) {
    if (!lines.is_array()) return;
    std::string scratch;
    for (const Record& line : lines)
        if (const std::string* id = id_text(member(member(line, "product"), "id"), scratch)) ids.insert(*id);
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

Record fresh_product_of(const Record& line, const Record& current) {
    Record fresh = current;
    const Record& held = member(line, "product");
    if (owns_price(line)) keep_field(fresh, held, "price");
    if (owns_name(line)) keep_field(fresh, held, "name");
    return fresh;
}

bool put_fresh_products(Record& lines, const ProductIndex& index) {
    if (!lines.is_array()) return false;
    bool changed = false;
    for (Record& line : lines) {
        const Record& held = member(line, "product");
        const Record& id = member(held, "id");
        if (id.is_null()) continue;
        auto it = index.find(text_of(id));
        if (it == index.end() || !it->second->is_object() || it->second->empty()) continue;
        Record fresh = fresh_product_of(line, *it->second);
        if (fresh == held) continue;
        line["product"] = std::move(fresh);
        changed = true;
    }
    return changed;
}

}  // namespace varokan::app
