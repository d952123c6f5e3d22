/*
 * Collects the barcodes already in use and gives new ones to products without a main barcode.
 * give_barcodes builds the set of taken codes once, from active and archived products, and
 * fresh_code adds each draw to it, so later draws of the same run are made against the earlier
 * ones.
 */
#include "app/screens/labels/label_codes.h"

#include "store/barcode_rules.h"
#include "store/product_fields.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

void add_code(std::set<std::string>& codes, const std::string& code) {
    if (!code.empty()) codes.insert(code);
}

// The shop's products, archived ones too.
Records every_product(StoreInterface& store) {
    Records all;
    if (const ProductList list = store.products()) all = *list;
    const Records archived = store.archived_products();
    all.insert(all.end(), archived.begin(), archived.end());
    return all;
}

// A code no product holds yet, by the shop's codes and by the store's own look-up.
std::string fresh_code(StoreInterface& store, std::set<std::string>& taken) {
    for (;;) {
        const std::string code = generate_internal_barcode(taken);
        // Inserted before the look-up, so a code the store already knows is in the set for the
        // next draw.
        taken.insert(code);
        const Record owner = store.find_by_barcode(code);
        if (owner.is_null() || (owner.is_object() && owner.empty())) return code;
    }
}

}  // namespace

std::set<std::string> known_codes(const Records& products) {
    std::set<std::string> codes;
    for (const Record& p : products) {
        add_code(codes, trim(field(p, "barcode")));
        add_code(codes, trim(field(p, "box_barcode")));
        for (const std::string& alt : alt_codes(p)) add_code(codes, trim(alt));
    }
    return codes;
}

int give_barcodes(StoreInterface& store, std::vector<Record*> products,
                  const std::function<void(std::size_t index)>& given) {
    bool any = false;
    for (const Record* p : products) any = any || field(*p, "barcode").empty();
    // Leaves before the whole product list is read when no product needs a code.
    if (!any) return 0;
    std::set<std::string> taken = known_codes(every_product(store));
    int made = 0;
    for (std::size_t i = 0; i < products.size(); ++i) {
        Record& p = *products[i];
        if (!field(p, "barcode").empty()) continue;
        const std::string code = fresh_code(store, taken);
        // The store is written first: if this throws, the caller's record keeps its empty barcode.
        store.update_product(field(p, "id"), Record{{"barcode", code}});
        p["barcode"] = code;
        ++made;
        if (given) given(i);
    }
    return made;
}

}  // namespace varokan::app
