// A goods receipt sent from another shop's computer: each line carries a snapshot of its
// product, the supplier comes by name; both are found here or made, and the goods are
// received as an ordinary receipt of this shop. Every line is matched and checked first;
// the supplier, the new products and the receipt are then written in one transaction, so a
// refused or failed receipt leaves no new product or supplier behind. A reference, when the
// sender gives one, stands in the receipt's note and makes a repeated delivery (after a
// lost reply) answer with the receipt already written. Administrators only.
#include <string>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/list_query.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/product_match.h"
#include "store/receipt_rows.h"
#include "store/roles.h"
#include "store/stock_transfers.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// The figures of a line a receipt takes over unchanged; the free part ("gift") among them.
const char* const ITEM_FIELDS[] = {"quantity", "cost", "sale_price", "gift"};

// The id of the supplier named `name` in any letter case, made when there is none.
Record supplier_for(DataStore& store, const std::string& name) {
    const Record known = supplier_id_named(store.conn(), name);
    if (!known.is_null()) return known;
    const Record made = store.add_supplier(name);
    if (made[0].is_null()) throw ValidationError(text_of(made[1]));
    return made[0];
}

// The receipt's item of `line` for the product `pid`.
Record receipt_item(const Record& line, const std::string& pid) {
    Record item{{"product_id", pid}};
    for (const char* f : ITEM_FIELDS)
        if (line.is_object() && line.contains(f)) item[f] = line[f];
    return item;
}

// The completed receipt whose note carries the marker of `ref`, or null.
Record receipt_with_ref(Database& db, const std::string& ref) {
    return db.scalar(
        "SELECT id FROM receipts WHERE status = 'completed' AND note LIKE ? ESCAPE '\\' "
        "ORDER BY created_at LIMIT 1",
        {contains_pattern(ref_marker(ref))});
}

}  // namespace

Record DataStore::receipt_external(const Record& lines, const Record& supplier_name,
                                   const Record& invoice_no, const Record& note, const Record& user,
                                   const Record& username, const Record& paid, const Record& ref) {
    check_admin_actor(*this);
    const std::string reference = text_of(ref).empty() ? "" : checked_ref(ref);
    if (!reference.empty())
        if (const Record first = receipt_with_ref(conn(), reference); !first.is_null())
            return get_receipt(first);
    if (!lines.is_array() || lines.empty()) throw ValidationError("Qaimə boşdur");

    // Every line is matched and its figures checked before anything is made.
    ProductMatcher matcher(products());
    Texts found;
    Record planned = Record::array();
    GoodsById goods;
    for (const Record& line : lines) {
        found.push_back(matcher.find(line));
        const Record& p = matcher.product(*this, found.back());
        goods.emplace(found.back(), GoodsState{text_of(member(p, "name")), number_of(member(p, "stock")),
                                               number_of(member(p, "cost"))});
        planned.push_back(receipt_item(line, found.back()));
    }
    receipt_rows(planned, goods);
    if (const Record refusal = check_pay_amount(paid); !refusal.is_null())
        throw ValidationError("Ödənildi: " + text_of(refusal));

    const std::string supplier = trim(text_of(supplier_name));
    const std::string number = trim(text_of(invoice_no));
    const std::string noted = reference.empty() ? text_of(note) : note_with_ref(note, reference);
    Record written;
    try {
        conn().transaction([&] {
            const Record sid = supplier.empty() ? Record() : supplier_for(*this, supplier);
            // The receipt reads its products from the list, new ones included.
            if (matcher.create(*this) > 0) reload_products();
            Record items = Record::array();
            for (size_t i = 0; i < found.size(); ++i)
                items.push_back(receipt_item(lines[i], matcher.id_of(found[i])));
            written = add_receipt(items, supplier, number, noted, user, username, sid, paid, "",
                                  number.empty());
        });
    } catch (...) {
        reload_products();  // products made inside the rolled-back transaction are gone
        throw;
    }
    // The receipt has refreshed its goods in the list; new ones were read in above.
    audit("Başqa mağazadan qaimə yazıldı",
          "Qaimə № " + text_of(written["invoice_no"]) + " — " + supplier + " " +
              plain_money(money(number_of(written["total"]))) + " ₼, " +
              std::to_string(lines.size()) + " sətir");
    return written;
}

}  // namespace varokan
