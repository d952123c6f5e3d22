// Posting a return to a supplier, a write-off or a stocktake: the lines are built and
// checked first, then the document, its lines and the stock changes are written in one
// transaction, then the product list is read again. Posting changes no unit cost and
// writes no audit row.
#include <algorithm>
#include <cmath>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/product_cache.h"
#include "store/roles.h"
#include "store/stock_docs.h"
#include "store/stock_rights.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan {
namespace {

bool contains(const Texts& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// A numeric 0 is not blank, so a cost given as 0 stays 0 and does not become the fallback.
bool is_blank(const Record& v) {
    return v.is_null() || (v.is_string() && trim(v.get_ref<const std::string&>()).empty());
}

// Builds a stocktake line against the stock `s`, or gives null when nothing differs. With `s` 10,
// a count of 7.5 and cost 2, the delta is -2.5, the quantity 2.5 and the total -5; a surplus gives
// a positive delta and total.
Record count_line(const Record& item, const Record& product, double s) {
    const std::string name = text_of(product["name"]);
    const double counted = line_quantity(member(item, "counted"), name, "sayılan miqdar");
    if (counted < 0) throw ValidationError(name + ": sayılan miqdar mənfi ola bilməz");
    // Rounding comes before the comparison, so binary noise in the subtraction does not pass for a
    // difference.
    const double d = py_round(counted - s, 3);
    if (std::fabs(d) < STOCK_TOLERANCE) return nullptr;
    const double cost = number_of(member(product, "cost"));
    return Record{{"product_id", product["id"]},
                  {"name", name},
                  {"quantity", std::fabs(d)},
                  {"delta", d},
                  {"cost", cost},
                  {"old_stock", s},
                  {"new_stock", counted},
                  {"counted", counted},
                  {"total", money(d * cost)}};
}

}  // namespace

double line_number(const Record& v, const std::string& name, const char* what) {
    // Anything that is neither a number nor a string, null and booleans included, becomes NAN, so
    // the one isfinite check refuses it together with unreadable text and infinities.
    const double d = v.is_number() || v.is_string() ? number_of(v, NAN) : NAN;
    if (!std::isfinite(d)) throw ValidationError(name + ": " + what + " rəqəmlə yazılmalıdır");
    return d;
}

double line_cost(const Record& given, const std::string& name, double fallback) {
    // The fallback goes back as it is: the rounding, sign check and bound below apply to a typed
    // cost only.
    if (is_blank(given)) return fallback;
    const double cost = py_round(line_number(given, name, "qiymət"), 4);
    if (cost < 0) throw ValidationError(name + ": qiymət mənfi ola bilməz");
    return checked_amount(cost);
}

// Turns an outgoing quantity into a line with a negative delta: 2 units at cost 1.5 from a stock
// of 5 give delta -2, new stock 3 and total 3. The document's own total is summed by the caller.
Record out_line(const Record& item, const Record& product, double s) {
    const std::string name = text_of(product["name"]);
    const double q = line_quantity(member(item, "quantity"), name, "say");
    // The quantity is already rounded to 3 decimals, so 0.0004 has become 0 and is refused here.
    if (q <= 0) throw ValidationError(name + ": say 0-dan böyük olmalıdır");
    // Without the tolerance, a stock computed as 0.7 - 0.4, which is slightly under 0.3 in binary,
    // would refuse a quantity of 0.3.
    if (q > s + STOCK_TOLERANCE)
        throw ValidationError(name + ": stokda cəmi " + num_txt(s) + " " +
                              text_of(member(product, "unit")) + " var");
    const double cost = line_cost(member(item, "cost"), name, number_of(member(product, "cost")));
    return Record{{"product_id", product["id"]},
                  {"name", name},
                  {"quantity", q},
                  {"delta", -q},
                  {"cost", cost},
                  {"old_stock", s},
                  {"new_stock", py_round(s - q, 3)},
                  {"counted", nullptr},
                  {"total", money(q * cost)}};
}

// Repeats are refused because every line is measured against the same starting stock: two lines of
// 6 would each fit a stock of 10 and together take 12. The result refers into `by_id`, which must
// outlive it.
const Record& line_product(const ProductsById& by_id, const Record& item, Texts& seen) {
    const std::string pid = text_of(member(item, "product_id"));
    const auto it = by_id.find(pid);
    if (pid.empty() || it == by_id.end()) throw ValidationError("Məhsul tapılmadı: " + pid);
    if (contains(seen, pid))
        throw ValidationError(text_of(it->second["name"]) + ": sənəddə iki dəfə var");
    seen.push_back(pid);
    return it->second;
}

double line_quantity(const Record& v, const std::string& name, const char* what) {
    const double q = py_round(line_number(v, name, what), 3);
    // Bounds the size on both sides but lets a negative quantity through; count_line and out_line
    // check the sign themselves.
    if (std::fabs(q) > MAX_QUANTITY)
        throw ValidationError(name + ": " + what + " çox böyükdür (ən çoxu " +
                              num_txt(MAX_QUANTITY) + ")");
    return q;
}

std::string goods_refusal(const std::string& head, const Texts& lines, const std::string& tail) {
    constexpr size_t SHOWN = 8;
    std::string text = head;
    // The line break goes between lines only, so `head` and `tail` must bring their own
    // separators. Lines after the eighth are dropped without a mark.
    for (size_t i = 0; i < lines.size() && i < SHOWN; ++i) text += (i ? "\n" : "") + lines[i];
    return text + tail;
}

ProductsById all_products(Database& db) {
    ProductsById out;
    // The key is built before insert_or_assign moves the row into the map, so reading the id and
    // moving the row in one call is sound.
    for (Record& row : read_product_records(db, "SELECT * FROM products"))
        out.insert_or_assign(text_of(row["id"]), std::move(row));
    return out;
}

// Every kind but "inventory" is treated as goods going out, so the caller must have settled the
// kind first. The first bad line throws and no partial result is returned.
std::pair<Records, double> stock_doc_rows(const std::string& kind, const Record& items,
                                          const ProductsById& by_id, const char* no_difference) {
    Records rows;
    double total = 0;
    Texts seen;
    for (const Record& item : items) {
        const Record& product = line_product(by_id, item, seen);
        const double s = number_of(member(product, "stock"));
        if (kind == "inventory") {
            Record line = count_line(item, product, s);
            if (line.is_null()) continue;
            // Sums the unrounded products, not the rounded `total` of each line, so this sum can
            // differ slightly from the line totals added up.
            total += number_of(line["delta"]) * number_of(line["cost"]);
            rows.push_back(std::move(line));
        } else {
            Record line = out_line(item, product, s);
            total += number_of(line["total"]);
            rows.push_back(std::move(line));
        }
    }
    // A stocktake ends here when every count matches. Outgoing kinds give one line per item, so
    // for them it takes an empty list, which add_stock_doc and edit_stock_doc refuse earlier.
    if (rows.empty()) throw ValidationError(no_difference);
    return {std::move(rows), total};
}

namespace {

// Transfers are left out because transfer_out and transfer_in write them, with a reference to
// check.
const Texts POSTED_KINDS = {"supplier_return", "writeoff", "inventory"};

// Returns belong to the stock documents screen; write-offs and stocktakes to administrators.
void check_kind_right(DataStore& store, const std::string& kind) {
    if (kind == "supplier_return")
        check_view_actor(store, STOCK_DOCS_VIEW);
    else
        check_admin_actor(store);
}

}  // namespace

ProductsById products_of(const DataStore& store, const Record& items, const std::string& location) {
    ProductsById by_id;
    for (const Record& item : items) {
        const std::string pid = text_of(member(item, "product_id"));
        const Record* product = store.product_by_id(pid);
        // An unknown id is skipped without an error here; line_product then refuses it by its id.
        if (!product) continue;
        // Works on a copy, so putting a location's quantity into `stock` leaves the store's own
        // product as it was.
        Record copy = *product;
        if (location == "wh") copy["stock"] = wh_qty(*product);
        if (location == "store") copy["stock"] = store_qty(*product);
        by_id.insert_or_assign(pid, std::move(copy));
    }
    return by_id;
}

void place_count(Database& db, const std::string& id, const std::string& location,
                 const Records& rows) {
    if (location.empty()) return;
    db.run("UPDATE stock_docs SET location = ? WHERE id = ?", {location, id});
    // insert_stock_doc has already added the delta to the whole stock, so a count on the shop
    // floor needs no more; one in the warehouse must move `wh_stock` by the same amount.
    if (location != "wh") return;
    for (const Record& r : rows)
        db.run("UPDATE products SET wh_stock = ROUND(wh_stock + ?, 3) WHERE id = ?",
               {r["delta"], r["product_id"]});
}

std::string checked_counterparty(DataStore& store, const std::string& kind,
                                 const Record& supplier_id, const Record& note) {
    if (kind == "writeoff" && is_blank(note))
        throw ValidationError("Silinmə aktında səbəbi (qeyd) yazın");
    if (kind != "supplier_return") return "";
    // A blank id skips the look-up and ends in the same refusal as a supplier that is not found.
    const Record found = is_blank(supplier_id) ? Record() : store.get_supplier(supplier_id);
    if (!found.is_object() || found.empty())
        throw ValidationError("Firmaya qaytarma üçün firmanı seçin");
    return text_of(found["name"]);
}

// Rights, head and lines are all checked before the transaction opens, so a refusal leaves the
// database untouched.
std::string DataStore::add_stock_doc(const Record& kind_, const Record& items,
                                     const Record& supplier_id, const Record& doc_no,
                                     const Record& note, const Record& user, const Record& username,
                                     const Record& location_) {
    const std::string kind = text_of(kind_);
    if (!contains(POSTED_KINDS, kind)) throw ValidationError("Naməlum sənəd növü");
    check_kind_right(*this, kind);
    if (!items.is_array() || items.empty()) throw ValidationError("Sənəd boşdur");
    const std::string supplier = checked_counterparty(*this, kind, supplier_id, note);
    std::string location;
    // In all other cases the location stays empty, even if one was given: the lines are measured
    // against the whole stock and place_count does nothing.
    if (kind == "inventory" && warehouse_on(*this) && (location_ == "store" || location_ == "wh"))
        location = location_.get<std::string>();

    const auto [rows, total] = stock_doc_rows(kind, items, products_of(*this, items, location));
    const auto [who, login] = acting_user(user, username);
    const StockDocHead head{kind, supplier_id, supplier, doc_no, note, who, login, nullptr};
    std::string id;
    // Both calls share one transaction, so a failure in place_count also undoes the document and
    // its stock changes.
    conn().transaction([&] {
        id = insert_stock_doc(conn(), head, rows, total);
        place_count(conn(), id, location, rows);
    });
    // Runs after the commit and rereads the products on the lines only; counted products without a
    // difference have no line and did not change.
    refresh_products(line_product_ids(rows));
    return id;
}

}  // namespace varokan
