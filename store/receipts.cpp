// Goods receipts: recording one (stock up, cost to the weighted average, new sale prices),
// the proposed invoice number, reading and listing receipts and the amounts paid on them.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "store/clock.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/list_query.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/receipt_goods.h"
#include "store/receipt_rows.h"
#include "store/roles.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

// Products the product list refreshes in place at once.
constexpr size_t RECEIPT_REFRESH_ROWS = 200;

// A number the caller gives for a line, or NaN when it is none.
double line_number(const Record& v) { return number_of(v, NAN); }

// Refuses the line of `name` with `what` when `v` is not a number.
double line_value(const Record& v, const std::string& name, const char* what) {
    const double d = line_number(v);
    if (!std::isfinite(d)) throw ValidationError(name + ": " + what + " rəqəmlə yazılmalıdır");
    return d;
}

// The line's quantity, purchase price and free units, checked.
struct LineFigures {
    double quantity, cost, gift;
};

LineFigures line_figures(const Record& item, const std::string& name) {
    const double quantity =
        checked_quantity(round_places(line_value(member(item, "quantity"), name, "say"), 3));
    // The unit cost keeps the decimals it came with: a cost worked out from an invoice's
    // line total (10.00 for 3000 units is 0.003333) must give that total back, which four
    // decimals cannot. The product's average cost is still kept to four.
    const double cost = checked_amount(
        round_places(line_value(member(item, "cost"), name, "alış qiyməti"), LINE_COST_PLACES));
    if (quantity <= 0) throw ValidationError(name + ": say 0-dan böyük olmalıdır");
    if (cost < 0) throw ValidationError(name + ": alış qiyməti mənfi ola bilməz");
    const Record& given_gift = member(item, "gift");
    const double gift = given_gift.is_null() || (given_gift.is_string() && text_of(given_gift).empty())
                            ? 0.0
                            : round_places(line_value(given_gift, name, "hədiyyə sayı"), 3);
    if (gift < 0 || gift > quantity + 1e-9)
        throw ValidationError(name + ": hədiyyə sayı 0 ilə " + num_txt(quantity) +
                              " arasında olmalıdır");
    return {quantity, cost, gift};
}

// The sale price a line sets, or null when it sets none.
Record line_sale_price(const Record& item) {
    const Record& given = member(item, "sale_price");
    if (given.is_null()) return nullptr;
    const double price = number_of(given, NAN);
    if (!std::isfinite(price)) throw ValidationError("Satış qiyməti rəqəmlə yazılmalıdır");
    return checked_amount(price);
}

bool sets_price(const Record& sale_price) {
    return !sale_price.is_null() && number_of(sale_price) > 0;
}

// Prices closer than this are the same price (binary noise of typed decimals).
constexpr double SAME_PRICE = 0.004;


}  // namespace

ReceiptRows receipt_rows(const Record& items, const GoodsById& by_id) {
    ReceiptRows out;
    std::unordered_map<std::string, GoodsState> running;
    for (const Record& item : items) {
        const std::string pid = text_of(member(item, "product_id"));
        auto found = by_id.find(pid);
        if (pid.empty() || found == by_id.end())
            throw ValidationError("Məhsul tapılmadı: " + pid);
        auto seen = running.find(pid);
        const GoodsState& product = seen == running.end() ? found->second : seen->second;
        const LineFigures f = line_figures(item, product.name);
        ReceiptRow row;
        row.product_id = pid;
        row.name = product.name;
        row.quantity = f.quantity;
        row.cost = f.cost;
        row.gift = f.gift;
        row.total = money((f.quantity - f.gift) * f.cost);
        const double averaging = f.gift != 0 ? row.total / f.quantity : f.cost;
        row.old_cost = product.cost;
        row.old_stock = product.stock;
        row.new_cost = DataStore::weighted_cost(product.stock, product.cost, f.quantity, averaging);
        row.new_stock = round_places(product.stock + f.quantity, 3);
        row.sale_price = line_sale_price(item);
        out.total += row.total;
        running[pid] = GoodsState{product.name, row.new_stock, row.new_cost};
        out.rows.push_back(std::move(row));
    }
    return out;
}

std::string insert_receipt(DataStore& store, const ReceiptRows& rows, const ReceiptHeader& head) {
    const Record refusal = DataStore::check_pay_amount(head.paid);
    if (!refusal.is_null()) throw ValidationError("Ödənildi: " + text_of(refusal));
    Database& db = store.conn();
    const std::string id = uid();
    std::string supplier = trim(text_of(head.supplier));
    if (!head.supplier_id.is_null()) {
        const Record known = store.get_supplier(head.supplier_id);
        if (known.is_object()) supplier = text_of(member(known, "name"));
    }
    const bool warehouse = head.location == "wh";
    db.run("INSERT INTO receipts(id, created_at, supplier, supplier_id, paid, invoice_no, note, "
           "total, user, username, location) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {id, head.created_at.is_null() ? Record(iso_micro(now())) : head.created_at, supplier,
            head.supplier_id, money(head.paid), trim(text_of(head.invoice_no)),
            trim(text_of(head.note)), money(rows.total), head.user, head.username,
            warehouse ? "wh" : ""});
    for (const ReceiptRow& r : rows.rows) {
        db.run("INSERT INTO receipt_items(receipt_id, product_id, name, quantity, cost, old_cost, "
               "new_cost, old_stock, new_stock, sale_price, total, gift) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {id, r.product_id, r.name, r.quantity, r.cost, r.old_cost, r.new_cost, r.old_stock,
                r.new_stock, r.sale_price, r.total, r.gift});
        if (sets_price(r.sale_price))
            db.run("UPDATE products SET stock = ?, cost = ?, price = ? WHERE id = ?",
                   {r.new_stock, r.new_cost, money(r.sale_price), r.product_id});
        else
            db.run("UPDATE products SET stock = ?, cost = ? WHERE id = ?",
                   {r.new_stock, r.new_cost, r.product_id});
        if (warehouse)
            db.run("UPDATE products SET wh_stock = ROUND(wh_stock + ?, 3) WHERE id = ?",
                   {r.quantity, r.product_id});
    }
    return id;
}

// A receipt that changes a product's sale price needs the right to change prices.
void check_price_right(DataStore& store, const ReceiptRows& rows) {
    if (actor_may(store, "product_edit")) return;
    for (const ReceiptRow& r : rows.rows) {
        const Record* p = store.product_by_id(r.product_id);
        if (!sets_price(r.sale_price) || !p) continue;
        if (std::fabs(number_of(r.sale_price) - number_of(member(*p, "price"))) > SAME_PRICE)
            throw PermissionError("\"" + r.name + "\": satış qiymətini dəyişməyə hüququnuz yoxdur");
    }
}

void check_supplier_known(DataStore& store, const Record& supplier_id) {
    if (supplier_id.is_null() || text_of(supplier_id).empty()) return;
    if (store.get_supplier(supplier_id).is_null()) throw ValidationError("Firma tapılmadı");
}

double DataStore::weighted_cost(const Record& old_stock, const Record& old_cost, double qty,
                                double cost) {
    const double old = std::max(number_of(old_stock), 0.0);
    if (old + qty <= 0) return round_places(cost, 4);
    return round_places((old * number_of(old_cost) + qty * cost) / (old + qty), 4);
}

Record DataStore::check_pay_amount(const Record& amount, const Record& zero_ok) {
    const bool empty = amount.is_null() || (amount.is_string() && text_of(amount).empty());
    const double read = empty ? 0.0 : number_of(amount, NAN);
    if (!std::isfinite(read)) return "Məbləğ düzgün deyil";
    const double v = money(read);
    const bool zero_allowed = truth_of(zero_ok);
    if (v < 0 || (v == 0 && !zero_allowed))
        return zero_allowed ? "Məbləğ mənfi ola bilməz" : "Məbləğ 0-dan böyük olmalıdır";
    if (v > MAX_PAY)
        return "Məbləğ çox böyükdür (" + fmt_money(v) +
               ") — yəqin ki, barkod səhvən ödəniş xanasına oxunub. Məbləği yoxlayın.";
    return nullptr;
}

Record DataStore::add_receipt(const Record& items, const Record& supplier, const Record& invoice_no,
                              const Record& note, const Record& user, const Record& username,
                              const Record& supplier_id, const Record& paid,
                              const Record& location, const Record& numbered) {
    if (!items.is_array() || items.empty()) throw ValidationError("Qaimə boşdur");
    GoodsById by_id;
    for (const Record& item : items) {
        const std::string pid = text_of(member(item, "product_id"));
        if (by_id.count(pid)) continue;
        if (const Record* p = product_by_id(pid))
            by_id.emplace(pid, GoodsState{text_of(member(*p, "name")),
                                          number_of(member(*p, "stock")),
                                          number_of(member(*p, "cost"))});
    }
    const ReceiptRows rows = receipt_rows(items, by_id);
    check_price_right(*this, rows);
    check_supplier_known(*this, supplier_id);
    ReceiptHeader head{supplier,
                       invoice_no,
                       note,
                       acting_name(user),
                       actor_username().empty() ? text_of(username) : actor_username(),
                       supplier_id,
                       paid,
                       nullptr,
                       text_of(location)};
    std::string id;
    conn().transaction([&] {
        // Taken inside the write: two tills confirming at once never share a number.
        if (truth_of(numbered)) head.invoice_no = next_invoice_no();
        id = insert_receipt(*this, rows, head);
    });
    // Only the received goods changed: refreshing them, a few at a time (the product list
    // refreshes so many rows in place), gives the list, its version and change history as
    // a full reload of 50,000 products would, in a fraction of its time.
    Texts changed;
    for (const auto& [pid, state] : by_id) {
        changed.push_back(pid);
        if (changed.size() == RECEIPT_REFRESH_ROWS) {
            reload_products_of(changed);
            changed.clear();
        }
    }
    if (!changed.empty()) reload_products_of(changed);
    return get_receipt(id);
}

std::string DataStore::next_invoice_no() {
    return next_number(conn().column("SELECT invoice_no FROM receipts"));
}

Record DataStore::get_receipt(const Record& rid) { return receipt_with_lines(conn(), rid); }

namespace {

// The WHERE clause and its values shared by the receipts list and its summary: the period
// (`start` included, `end` excluded), the search text as a literal part of the supplier,
// the invoice number or a line's product name, and the versions an edit replaced left out
// unless asked for.
struct ReceiptFilter {
    std::string where;
    Params params;
};

ReceiptFilter receipt_filter(const Record& start, const Record& end, const Record& q,
                             const Record& include_edited) {
    ReceiptFilter f;
    auto add = [&](const std::string& condition, const Params& values) {
        f.where += (f.where.empty() ? " WHERE " : " AND ") + condition;
        f.params.insert(f.params.end(), values.begin(), values.end());
    };
    if (!truth_of(include_edited))
        add("NOT (r.status = 'cancelled' AND COALESCE(r.cancelled_by, '') LIKE '%(düzəliş)')", {});
    if (!start.is_null()) add("r.created_at >= ?", {stored_time(start)});
    if (!end.is_null()) add("r.created_at < ?", {stored_time(end)});
    const std::string search = text_of(q);
    if (!search.empty()) {
        const std::string pattern = contains_pattern(pylower(search));
        add("(pylower(COALESCE(r.supplier, '')) LIKE ? ESCAPE '\\' OR "
            "pylower(COALESCE(r.invoice_no, '')) LIKE ? ESCAPE '\\' OR EXISTS (SELECT 1 FROM "
            "receipt_items i WHERE i.receipt_id = r.id AND pylower(i.name) LIKE ? ESCAPE '\\'))",
            {pattern, pattern, pattern});
    }
    return f;
}

}  // namespace

Records DataStore::list_receipts(const Record& start, const Record& end, const Record& q,
                                 const Record& limit, const Record& include_edited) {
    ReceiptFilter f = receipt_filter(start, end, q, include_edited);
    f.params.push_back(list_limit(limit));
    return conn().query("SELECT r.*, (SELECT COUNT(*) FROM receipt_items i WHERE i.receipt_id = "
                        "r.id) AS lines FROM receipts r" +
                            f.where + " ORDER BY r.created_at DESC LIMIT ?",
                        f.params);
}

Record DataStore::receipts_summary(const Record& start, const Record& end, const Record& q) {
    const ReceiptFilter f = receipt_filter(start, end, q, false);
    const Record row = conn().query_one(
        "SELECT COALESCE(SUM(r.status = 'completed'), 0) AS completed, "
        "COALESCE(SUM(CASE WHEN r.status = 'completed' THEN r.total END), 0) AS total, "
        "COALESCE(SUM(r.status <> 'completed'), 0) AS cancelled FROM receipts r" +
            f.where,
        f.params);
    return Record{{"completed", static_cast<int64_t>(number_of(member(row, "completed")))},
                  {"total", money(member(row, "total"))},
                  {"cancelled", static_cast<int64_t>(number_of(member(row, "cancelled")))}};
}

Records DataStore::receipt_payments(const Record& sid) {
    return conn().query(
        "SELECT id, created_at, invoice_no, paid, total, user FROM receipts WHERE supplier_id = ? "
        "AND status = 'completed' AND paid <> 0 ORDER BY created_at DESC",
        {text_of(sid)});
}

}  // namespace varokan
