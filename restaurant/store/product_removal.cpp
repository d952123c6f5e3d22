// Removing a restaurant product without breaking recipes or history, and turning dishes
// without a recipe into ready goods.
#include "restaurant/store/catalogue_rights.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "store/roles.h"

namespace varokan::restaurant {

namespace {

constexpr size_t USED_IN_SHOWN = 8;

std::string used_in_refusal(const Texts& owners) {
    std::string text = "Bu məhsul reseptlərdə tərkib kimi işlənir:";
    for (size_t i = 0; i < owners.size() && i < USED_IN_SHOWN; ++i) text += "\n• " + owners[i];
    if (owners.size() > USED_IN_SHOWN) text += "\n...";
    return text + "\n\nƏvvəlcə reseptlərdən çıxarın.";
}

bool on_open_order(Database& db, const std::string& pid) {
    return !db.query_one(
                  "SELECT 1 FROM rs_order_items i JOIN rs_orders o ON o.id = i.order_id "
                  "WHERE i.product_id = ? AND i.void = 0 AND o.status = 'open' LIMIT 1",
                  {pid})
                .is_null();
}

bool has_history(Database& db, const std::string& pid) {
    for (const char* table : {"sale_items", "receipt_items", "stock_doc_items"})
        if (!db.query_one(std::string("SELECT 1 FROM ") + table + " WHERE product_id = ? LIMIT 1",
                          {pid})
                 .is_null())
            return true;
    return false;
}

}  // namespace

Texts RestoranStore::rs_used_in(const std::string& pid) {
    Texts names;
    for (const Record& r : conn().column(
             "SELECT DISTINCT p.name FROM rs_recipe_items r JOIN products p ON p.id = r.product_id "
             "WHERE r.ingredient_id = ? ORDER BY p.name COLLATE reading, p.name",
             {pid}))
        names.push_back(text_of(r));
    return names;
}

std::string RestoranStore::rs_remove_product(const std::string& pid) {
    check_admin_actor(*this);  // whoever asks, the session's user must be an administrator
    const Record* listed = product_by_id(pid);
    if (!listed) throw ValidationError("Məhsul tapılmadı");
    const std::string name = text_of((*listed)["name"]);
    if (const Texts owners = rs_used_in(pid); !owners.empty())
        throw ValidationError(used_in_refusal(owners));
    if (has_history(conn(), pid)) {
        conn().transaction([&] {
            conn().run("UPDATE products SET archived = 1, rs_menu = 0 WHERE id = ?", {pid});
        });
        audit("Məhsul arxivə köçürüldü", name);
        reload_products();
        return "archived";
    }
    // An order being served still needs the product to be paid for.
    if (on_open_order(conn(), pid))
        throw ValidationError("Bu məhsul açıq sifarişdədir — sifariş bağlanandan sonra silin");
    // The product and its own recipe go together or not at all.
    conn().transaction([&] {
        conn().run("DELETE FROM rs_recipe_items WHERE product_id = ?", {pid});
        delete_product(pid);
    });
    return "deleted";
}

int64_t RestoranStore::rs_make_goods(const Record& pids) {
    check_catalogue_actor(*this);  // whoever asks, for the session's user
    int64_t converted = 0;
    std::set<std::string> done;  // an id named twice is one product converted once
    for (const Record& id : pids.is_array() ? pids : Record::array()) {
        const std::string pid = text_of(id);
        const Record* listed = product_by_id(pid);
        if (!listed || done.count(pid) || rs_kind_of(*listed) != "dish") continue;
        done.insert(pid);
        // The row is changed only while it is still an active dish without a recipe line
        // in the database itself: another computer may have given it a recipe, another
        // kind or the archive since this store read its list.
        int changed = 0;
        conn().transaction([&] {
            changed = conn().run(
                "UPDATE products SET rs_kind = 'goods' WHERE id = ? AND archived = 0 "
                "AND COALESCE(rs_kind, '') NOT IN ('goods', 'raw', 'semi') "
                "AND NOT EXISTS (SELECT 1 FROM rs_recipe_items WHERE product_id = ?)",
                {pid, pid});
        });
        converted += changed > 0 ? 1 : 0;
    }
    if (converted > 0) {
        reload_products();
        audit("Məhsul növü", std::to_string(converted) + " reseptsiz yemək hazır mala çevrildi");
    }
    return converted;
}

}  // namespace varokan::restaurant
