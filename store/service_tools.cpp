// Service data tools: removing a sale for good, with or without giving its goods back.
#include <optional>
#include <string>

#include "store/data_store.h"

namespace varokan {

namespace {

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
        // Only a standing sale still holds its goods: a refunded one gave them back.
        if (restore_stock && text_of(member(sale, "status")) == "completed")
            restock_lines(sale["items"]);
        delete_sale_rows(conn(), sale["id"]);
    });
    reload_products();
    return std::nullopt;
}

}  // namespace varokan
