// Moves between the warehouse and the shop floor: a move changes only the warehouse part of
// each product, never its total stock or cost. A move is edited by taking it back and
// writing a new one under the same number and date, or cancelled by taking it back, as long
// as the goods are still where it put them. Taking a move back while warehouse mode is off
// would leave a warehouse part that no screen shows, so both are refused then.
#include "store/wh_moves.h"

#include <algorithm>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/note_text.h"
#include "store/pricing.h"
#include "store/roles.h"
#include "store/stock_docs.h"
#include "store/stock_rights.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan {

const char* const WAREHOUSE_OFF = "Anbar rejimi bağlıdır (Parametrlər → Anbar)";
const char* const NOT_EDITABLE = "Bu sənəd artıq ləğv edilib / düzəldilib";

namespace {

const char* const GOODS_GONE = "Mal artıq satılıb / yerini dəyişib:\n";

Record move_line(const Record& product, double q, double new_wh, double old_wh) {
    // A product without a cost moves at 0: the line's cost column holds a number.
    const double cost = number_of(member(product, "cost"));
    return Record{{"product_id", product["id"]},
                  {"name", product["name"]},
                  {"quantity", q},
                  {"delta", 0.0},
                  {"cost", cost},
                  {"old_stock", old_wh},
                  {"new_stock", new_wh},
                  {"counted", nullptr},
                  {"total", money(q * cost)}};
}

// Sets each row's product's warehouse part to the row's `new_stock`.
void write_warehouse_parts(Database& db, const Records& rows) {
    for (const Record& r : rows)
        db.run("UPDATE products SET wh_stock = ? WHERE id = ?", {r["new_stock"], r["product_id"]});
}

std::string lines_audit(const Records& rows, double total) {
    return std::to_string(rows.size()) + " mal, " + plain_money(money(total)) + " ₼ (maya ilə)";
}

// +1 when taking back a move out of the warehouse (the goods return there), -1 for a move in.
double take_back_sign(const std::string& kind) { return kind == "wh_out" ? 1.0 : -1.0; }

bool is_move(const Record& doc) {
    const std::string kind = text_of(member(doc, "kind"));
    return std::find(WH_KINDS.begin(), WH_KINDS.end(), kind) != WH_KINDS.end();
}

// The lines of a move on `copies` whose product taking the move back leaves below zero.
Texts short_after_take_back(const Records& items, const ProductsById& copies) {
    Texts failing;
    for (const Record& line : items) {
        const auto it = copies.find(text_of(line["product_id"]));
        if (it == copies.end()) continue;
        const double wh = number_of(member(it->second, "wh_stock"));
        if (wh >= -STOCK_TOLERANCE && store_qty(it->second) >= -STOCK_TOLERANCE) continue;
        failing.push_back("• " + text_of(it->second["name"]) + ": " +
                          (wh < 0 ? "anbarda" : "mağazada") + " çatmır");
    }
    return failing;
}

// The lines of a move whose goods are no longer all where it put them.
Texts moved_on(const std::string& kind, const Records& items, const ProductsById& products) {
    Texts failing;
    for (const Record& line : items) {
        const auto it = products.find(text_of(line["product_id"]));
        if (it == products.end()) continue;
        const bool out = kind == "wh_out";
        const double left = out ? store_qty(it->second) : wh_qty(it->second);
        if (left + STOCK_TOLERANCE >= number_of(line["quantity"])) continue;
        failing.push_back("• " + text_of(it->second["name"]) +
                          (out ? ": mağazada " : ": anbarda ") + num_txt(left) + " qalıb");
    }
    return failing;
}

void mark_cancelled(Database& db, const Record& did, const std::string& by) {
    db.run(
        "UPDATE stock_docs SET status = 'cancelled', cancelled_at = ?, cancelled_by = ? "
        "WHERE id = ?",
        {iso_micro(now()), by, did});
}

}  // namespace

std::pair<Records, double> wh_rows(const std::string& kind, const Record& items,
                                   const ProductsById& by_id) {
    Records rows;
    double total = 0;
    Texts seen;
    for (const Record& item : items) {
        const Record& product = line_product(by_id, item, seen);
        const std::string name = text_of(product["name"]);
        const double q = line_quantity(member(item, "quantity"), name, "say");
        if (q <= 0) throw ValidationError(name + ": say 0-dan böyük olmalıdır");
        const double wh = wh_qty(product), shop = store_qty(product);
        const std::string unit = " " + text_of(member(product, "unit")) + " var";
        if (kind == "wh_out" && q > wh + STOCK_TOLERANCE)
            throw ValidationError(name + ": anbarda cəmi " + num_txt(wh) + unit);
        if (kind == "wh_in" && q > shop + STOCK_TOLERANCE)
            throw ValidationError(name + ": mağazada cəmi " + num_txt(shop) + unit);
        const double new_wh = py_round(kind == "wh_out" ? wh - q : wh + q, 3);
        rows.push_back(move_line(product, q, new_wh, wh));
        total += number_of(rows.back()["total"]);
    }
    return {std::move(rows), total};
}

std::string DataStore::wh_move(const Record& items, const Record& direction, const Record& note,
                               const Record& user, const Record& username) {
    check_view_actor(*this, WH_MOVE_VIEW);
    if (!warehouse_on(*this)) throw ValidationError(WAREHOUSE_OFF);
    const std::string kind = direction == "out" ? "wh_out" : "wh_in";
    if (!items.is_array() || items.empty()) throw ValidationError("Sənəd boşdur");
    ProductsById by_id;
    for (const Record& item : items)
        if (const Record* p = product_by_id(text_of(member(item, "product_id"))))
            by_id.insert_or_assign(text_of((*p)["id"]), *p);
    const auto [rows, total] = wh_rows(kind, items, by_id);
    const auto [who, login] = acting_user(user, username);
    const StockDocHead head{kind, nullptr, "", "", note, who, login, nullptr};
    std::string id;
    conn().transaction([&] {
        id = insert_stock_doc(conn(), head, rows, total);
        write_warehouse_parts(conn(), rows);
    });
    reload_products();
    audit(stock_doc_title(kind), lines_audit(rows, total));
    return id;
}

std::string DataStore::edit_wh_move(const Record& did, const Record& items, const Record& note,
                                    const Record& user, const Record& username) {
    check_admin_actor(*this);
    const Record old = get_stock_doc(did);
    if (old.is_null() || old["status"] != "completed" || !is_move(old))
        throw ValidationError(NOT_EDITABLE);
    if (!items.is_array() || items.empty()) throw ValidationError("Sənəd boşdur");
    if (!warehouse_on(*this)) throw ValidationError(WAREHOUSE_OFF);
    const std::string kind = old["kind"];
    const double sign = take_back_sign(kind);
    ProductsById copies = all_products(conn());
    for (const Record& line : old["items"]) {
        const auto it = copies.find(text_of(line["product_id"]));
        if (it == copies.end()) continue;
        it->second["wh_stock"] =
            py_round(wh_qty(it->second) + sign * number_of(line["quantity"]), 3);
    }
    if (const Texts failing = short_after_take_back(old["items"], copies); !failing.empty())
        throw ValidationError(goods_refusal(GOODS_GONE, failing, "\n\nDüzəltmək olmaz."));
    const auto [rows, total] = wh_rows(kind, items, copies);
    const auto [who, login] = acting_user(user, username);
    const std::string editor = (who.empty() ? login : who) + " " + EDIT_MARK;
    const StockDocHead head{kind, nullptr, "", old["doc_no"], note, who, login, old["created_at"]};
    std::string id;
    conn().transaction([&] {
        for (const Record& line : old["items"]) {
            const auto it = copies.find(text_of(line["product_id"]));
            if (it == copies.end()) continue;
            conn().run("UPDATE products SET wh_stock = ? WHERE id = ?",
                       {std::max(0.0, number_of(it->second["wh_stock"])), it->first});
        }
        mark_cancelled(conn(), old["id"], editor);
        id = insert_stock_doc(conn(), head, rows, total);
        write_warehouse_parts(conn(), rows);
    });
    reload_products();
    audit("Sənəd düzəldildi", stock_doc_title(kind) + " № " + text_of(old["doc_no"]) + ": " +
                                  std::to_string(rows.size()) + " mal");
    return id;
}

Record cancel_wh_move(DataStore& store, const Record& doc, const std::string& by_user) {
    if (!warehouse_on(store)) return WAREHOUSE_OFF;
    const std::string kind = text_of(doc["kind"]);
    Database& db = store.conn();
    if (const Texts failing = moved_on(kind, doc["items"], all_products(db)); !failing.empty())
        return goods_refusal(GOODS_GONE, failing, "\n\nSənədi ləğv etmək olmaz.");
    const double sign = take_back_sign(kind);
    db.transaction([&] {
        for (const Record& line : doc["items"]) {
            if (text_of(line["product_id"]).empty()) continue;
            db.run("UPDATE products SET wh_stock = MAX(0, ROUND(wh_stock + ?, 3)) WHERE id = ?",
                   {sign * number_of(line["quantity"]), line["product_id"]});
        }
        mark_cancelled(db, doc["id"], by_user);
    });
    store.reload_products();
    return nullptr;
}

}  // namespace varokan
