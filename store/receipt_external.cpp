// A goods receipt sent from another shop's computer: each line carries what this store
// needs to know its product (the product's own fields), the supplier comes by name; both
// are found here or made, and the goods are received as an ordinary receipt under this
// store's next invoice number. All of it in one transaction: a refused line leaves no new
// product or supplier behind.
#include <string>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// What another store needs to recognise or create a product.
const char* const SNAP_FIELDS[] = {"name",          "barcode",           "alt_barcodes", "plu",
                                   "category",      "wholesale_price",   "unit",         "price",
                                   "cost",          "weighed",           "min_stock",    "discount_eligible",
                                   "bonus_eligible", "quick",            "vat_eligible"};

// The item fields a posted line carries beside its product's fields.
const char* const ITEM_FIELDS[] = {"quantity", "cost", "sale_price", "gift"};

// The id of the supplier named `name` in any letter case, made when there is none.
Record supplier_for(DataStore& store, const std::string& name) {
    const Record known = supplier_id_named(store.conn(), name);
    if (!known.is_null()) return known;
    const Record made = store.add_supplier(name);
    if (made[0].is_null()) throw ValidationError("Firma: " + text_of(made[1]));
    return made[0];
}

// The active product of the posted line: by barcode, then by name in any letter case.
const Record* known_product(const ProductList& list, const Record& line) {
    if (!list) return nullptr;
    const std::string barcode = trim(text_of(member(line, "barcode")));
    const std::string name = pylower(trim(text_of(member(line, "name"))));
    if (!barcode.empty())
        for (const Record& p : *list)
            if (trim(text_of(member(p, "barcode"))) == barcode) return &p;
    for (const Record& p : *list)
        if (!name.empty() && pylower(trim(text_of(member(p, "name")))) == name) return &p;
    return nullptr;
}

// The product id for a posted line: the known product, else a new one from its fields.
std::string product_for(DataStore& store, const Record& line) {
    if (const Record* p = known_product(store.products(), line)) return text_of(member(*p, "id"));
    if (trim(text_of(member(line, "name"))).empty()) throw ValidationError("Malın adı yoxdur");
    Record fields = Record::object();
    for (const char* f : SNAP_FIELDS)
        if (!member(line, f).is_null()) fields[f] = member(line, f);
    return store.add_product(fields);
}

}  // namespace

Record DataStore::product_snapshot(const Record& p) {
    Record out = Record::object();
    for (const char* f : SNAP_FIELDS) out[f] = member(p, f);
    return out;
}

Record DataStore::receipt_external(const Record& lines, const Record& supplier_name,
                                   const Record& invoice_no, const Record& note, const Record& user,
                                   const Record& username, const Record& paid) {
    if (!lines.is_array() || lines.empty()) throw ValidationError("Qaimə boşdur");
    const std::string supplier = trim(text_of(supplier_name));
    const std::string number = trim(text_of(invoice_no));
    Record written;
    try {
        conn().transaction([&] {
            const Record sid = supplier.empty() ? Record() : supplier_for(*this, supplier);
            Record items = Record::array();
            for (const Record& line : lines) {
                Record item{{"product_id", product_for(*this, line)}};
                for (const char* f : ITEM_FIELDS)
                    if (line.is_object() && line.contains(f)) item[f] = line[f];
                items.push_back(std::move(item));
            }
            written = add_receipt(items, supplier, number, note, user, username, sid, paid, "",
                                  number.empty());
        });
    } catch (...) {
        // Products made before the refusal are gone with the transaction.
        reload_products();
        throw;
    }
    return written;
}

}  // namespace varokan
