// Service data tools: removing a sale for good, with or without giving its goods back.
#include <optional>
#include <string>

#include "store/data_store.h"

namespace varokan {

namespace {

// Puts the goods of a standing sale back into stock under the store's stock rules.
void restore_sale_stock(DataStore& store, const Record& sale) {
    if (text_of(member(sale, "status")) != "completed") return;
    for (const Record& item : sale["items"])
        store._change_stock(item, number_of(member(item, "quantity")));
}

void delete_sale_rows(Database& db, const Record& sale_id) {
    db.run("DELETE FROM sale_items WHERE sale_id = ?", {sale_id});
    db.run("DELETE FROM sales WHERE id = ?", {sale_id});
}

}  // namespace

// Only the sale and its lines go: its gift-card moves, the customer's bonus and debt, the
// shift's figures and the safe are not touched.
std::optional<std::string> DataStore::delete_sale(const Record& sale_id, bool restore_stock) {
    const Record sale = get_sale(sale_id);
    if (sale.is_null()) return "Satış tapılmadı";
    conn().transaction([&] {
        if (restore_stock) restore_sale_stock(*this, sale);
        delete_sale_rows(conn(), sale["id"]);
    });
    _reload_products();
    return std::nullopt;
}

}  // namespace varokan
