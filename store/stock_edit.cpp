// Editing a posted return, write-off or stocktake: in one transaction the posted version is
// reversed and kept as a cancelled old version with the edit mark, and a new version under
// the same number and date is written and applied. A stocktake's edit measures every count
// against the stock at counting time kept on the old lines, so sales since do not distort it.
#include <algorithm>
#include <cstdio>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/roles.h"
#include "store/stock_docs.h"
#include "store/warehouse_stock.h"
#include "store/wh_moves.h"

namespace varokan {
namespace {

// Reverses the old version's lines (the warehouse part too for a warehouse count, never
// below zero) and marks it cancelled by `editor`.
void retire_old_version(Database& db, const Record& old, const std::string& editor) {
    const bool warehouse = old["location"] == "wh";
    for (const Record& line : old["items"]) {
        if (text_of(line["product_id"]).empty()) continue;
        db.run("UPDATE products SET stock = ROUND(stock - ?, 3) WHERE id = ?",
               {line["delta"], line["product_id"]});
        if (warehouse)
            db.run("UPDATE products SET wh_stock = MAX(0, ROUND(wh_stock - ?, 3)) WHERE id = ?",
                   {line["delta"], line["product_id"]});
    }
    db.run(
        "UPDATE stock_docs SET status = 'cancelled', cancelled_at = ?, cancelled_by = ? "
        "WHERE id = ?",
        {iso_micro(now()), editor, old["id"]});
}

std::string signed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%+.2f", money(v));
    return buf;
}

// The products as the old count measured them: a product of the old version at its stock
// at counting time and the cost of its line, any other at its quantity in the count's place.
ProductsById count_bases(Database& db, const Record& old) {
    ProductsById by_id = all_products(db);
    const std::string location = text_of(old["location"]);
    for (auto& [pid, p] : by_id) {
        if (location == "wh") p["stock"] = wh_qty(p);
        if (location == "store") p["stock"] = store_qty(p);
    }
    for (const Record& line : old["items"]) {
        const auto it = by_id.find(text_of(line["product_id"]));
        if (it == by_id.end()) continue;
        it->second["stock"] = py_round(number_of(line["old_stock"]), 3);
        it->second["cost"] = line["cost"];
    }
    return by_id;
}

// The products as if the old version had never been posted.
ProductsById unposted(Database& db, const Record& old) {
    ProductsById by_id = all_products(db);
    for (const Record& line : old["items"]) {
        const auto it = by_id.find(text_of(line["product_id"]));
        if (it == by_id.end()) continue;
        it->second["stock"] =
            py_round(number_of(it->second["stock"]) - number_of(line["delta"]), 3);
    }
    return by_id;
}

}  // namespace

std::string DataStore::edit_stock_doc(const Record& did, const Record& items,
                                      const Record& supplier_id, const Record& note,
                                      const Record& user, const Record& username) {
    check_admin_actor(*this);
    const Record old = get_stock_doc(did);
    if (old.is_null() || old["status"] != "completed") throw ValidationError(NOT_EDITABLE);
    const std::string kind = old["kind"];
    if (std::find(WH_KINDS.begin(), WH_KINDS.end(), kind) != WH_KINDS.end())
        return edit_wh_move(did, items, note, user, username);
    if (kind != "inventory" && kind != "supplier_return" && kind != "writeoff")
        throw ValidationError("Bu sənəd növünü düzəltmək olmaz — ləğv edib yenisini yazın");
    if (!items.is_array() || items.empty()) throw ValidationError("Sənəd boşdur");
    const bool count = kind == "inventory";
    const std::string supplier = count ? "" : checked_counterparty(*this, kind, supplier_id, note);
    const auto [rows, total] =
        count
            ? stock_doc_rows(kind, items, count_bases(conn(), old),
                             "Heç bir məhsulda fərq yoxdur — sənəd yazılmadı (köhnəsini ləğv edin)")
            : stock_doc_rows(kind, items, unposted(conn(), old));
    const auto [who, login] = acting_user(user, username);
    const std::string editor = (who.empty() ? login : who) + " " + EDIT_MARK;
    const std::string location = count ? text_of(old["location"]) : "";
    const StockDocHead head{kind,     count ? Record() : supplier_id,
                            supplier, old["doc_no"],
                            note,     who,
                            login,    old["created_at"]};
    std::string id;
    conn().transaction([&] {
        retire_old_version(conn(), old, editor);
        id = insert_stock_doc(conn(), head, rows, total);
        place_count(conn(), id, location, rows);
    });
    reload_products();
    const double old_total = number_of(old["total"]);
    audit("Sənəd düzəldildi",
          stock_doc_title(kind) + " № " + text_of(old["doc_no"]) + ": " +
              (count ? signed2(old_total) + " → " + signed2(total)
                     : plain_money(money(old_total)) + " → " + plain_money(money(total))) +
              " ₼");
    return id;
}

}  // namespace varokan
