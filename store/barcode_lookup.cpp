// The store operations that turn a code into a product, answered from the code tables of
// the in-memory product list (no scan reaches the database), and those answers over any
// list's tables, which a LAN till whose server is away gives from its own list.
#include "store/barcode_rules.h"
#include "store/data_store.h"
#include "store/product_codes.h"

namespace varokan {

namespace {

std::string code_text(const Record& code) { return code.is_null() ? std::string() : text_of(code); }

// The non-empty PLUs of the loaded (not archived) products.
Texts loaded_plus(const Records& products) {
    Texts out;
    for (const Record& p : products) {
        const Record& plu = member(p, "plu");
        if (!plu.is_null() && !trim(text_of(plu)).empty()) out.push_back(text_of(plu));
    }
    return out;
}

}  // namespace

Record product_of_barcode(const ProductCodes& codes, const Record& code) {
    return product_or_null(codes.find_by_barcode(code_text(code)));
}

Record product_of_plu(const ProductCodes& codes, const Record& plu) {
    return product_or_null(codes.find_by_plu(plu));
}

Record product_of_scale_code(const ProductCodes& codes, const Record& code) {
    return product_or_null(codes.find_by_scale_code(code));
}

Record resolved_scan(const ProductCodes& codes, const Record& code) {
    const ProductCodes::Resolved r = codes.resolve(code_text(code), current_scale_format());
    return Record::array({product_or_null(r.product), r.qty});
}

const ProductCodes& DataStore::product_codes() { return product_codes_.of(products()); }

Record DataStore::find_by_barcode(const Record& code) { return product_of_barcode(product_codes(), code); }

Record DataStore::find_by_plu(const Record& plu) { return product_of_plu(product_codes(), plu); }

std::string DataStore::next_plu() {
    // Archived goods keep their PLU and may come back: the table is read, not the list.
    Texts plus;
    try {
        conn().each_row("SELECT plu FROM products WHERE plu IS NOT NULL AND TRIM(plu) <> ''", {},
                        [&](sqlite3_stmt* st) {
                            plus.push_back(text_of(Database::value_at(st, 0)));
                        });
    } catch (const std::exception&) {
        plus = loaded_plus(*products());
    }
    return next_free_plu(plus);
}

Record DataStore::find_by_scale_code(const Record& code) {
    return product_of_scale_code(product_codes(), code);
}

Record DataStore::resolve_barcode(const Record& code) { return resolved_scan(product_codes(), code); }

}  // namespace varokan
