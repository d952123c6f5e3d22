// The lines of an open bill: adding a dish or goods (or one more of the same unsent line),
// and changing the quantity and the note of a line until it is sent.
#include <algorithm>
#include <cmath>

#include "restaurant/store/order_rows.h"
#include "restaurant/store/product_kinds.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

constexpr const char* NOT_ON_MENU = "Bu məhsul menyuda satılmır";
constexpr const char* BAD_QUANTITY = "Məhsulun sayı düzgün deyil";
// Counted in characters by cut_chars, so a longer note is shortened and not refused.
constexpr size_t LINE_NOTE_CHARS = 80;

// Takes the pointer from product_by_id, so a null pointer counts as not sellable, just like a kind
// outside RS_SELLABLE.
bool is_sellable(const Record* product) {
    if (!product) return false;
    const std::string kind = rs_kind_of(*product);
    return std::find(RS_SELLABLE.begin(), RS_SELLABLE.end(), kind) != RS_SELLABLE.end();
}

// A quantity to add: more than 0, to 3 decimals.
double added_quantity(const Record& qty) {
    const std::optional<double> q = given_quantity(qty);
    if (!q || *q <= 0) throw ValidationError(BAD_QUANTITY);
    return *q;
}

// A unit price a caller names: a number of 0 or more, as money.
double named_price(const Record& price) {
    // NAN is the fallback for a value that is not a number. It would pass the `p < 0` test, so the
    // isfinite check has to catch it; booleans are refused on their own.
    const double p = number_of(price, NAN);
    if (!std::isfinite(p) || p < 0 || price.is_boolean())
        throw ValidationError("Qiymət düzgün deyil");
    return checked_amount(money(p));
}

// The front office's add of one more of a dish goes to the newest unsent line of it that
// has no note; returns that line's uid, or std::nullopt when there is none.
std::optional<std::string> add_to_same_line(Database& db, const std::string& order_id,
                                            const std::string& product_id, double amount) {
    // A sent line is left out because extra quantity on it would never show as unsent, and a line
    // with a note because the note would then cover the added portion too.
    const Record same = db.query_one(
        "SELECT id, uid, qty FROM rs_order_items WHERE order_id = ? AND product_id = ? "
        "AND sent = 0 AND void = 0 AND note = '' ORDER BY id DESC LIMIT 1",
        {order_id, product_id});
    if (same.is_null()) return std::nullopt;
    // Rounding the sum removes binary noise: 0.1 + 0.2 is stored as 0.3, not 0.30000000000000004.
    // The limit is checked on the merged total, not just on the added amount.
    const double merged = checked_quantity(py_round(number_of(same["qty"]) + amount, 3));
    db.transaction([&] {
        db.run("UPDATE rs_order_items SET qty = ? WHERE id = ?", {merged, same["id"]});
    });
    return text_of(same["uid"]);
}

std::string first_text(const Record& a, const Record& b, const std::string& fallback) {
    if (is_given(a)) return text_of(a);
    if (is_given(b)) return text_of(b);
    return fallback;
}

}  // namespace

// Tries the sources in order: the price a terminal named, the product on sale, then the stored row
// of the product. A named price without the price right is not refused but passed over, so the
// line gets the product's own price.
double RestoranStore::_rs_line_price(const Record& who, const Record* product,
                                     const std::string& product_id, const Record& item_uid,
                                     const Record& price) {
    const bool price_right = rs_can(who, staff_action_name(StaffAction::Price), rs_fo_settings());
    if (is_given(item_uid) && !price.is_null() && price_right) return named_price(price);
    if (product) return number_of((*product)["price"]);
    // A product no longer on sale (archived) keeps its last price.
    const Record stored = conn().scalar("SELECT price FROM products WHERE id = ?", {product_id});
    if (!stored.is_null()) return number_of(stored);
    // With no product row at all, staff with the price right get a line at 0, and others are
    // refused.
    if (price_right) return 0.0;
    throw ValidationError(NOT_ON_MENU);
}

// Returns the uid of the line that holds the dish, which is an older line's uid when the quantity
// was merged. A terminal supplies its own uid in `item_uid`, which makes a repeated send harmless.
std::string RestoranStore::rs_add_item(const std::string& oid, const std::string& product_id,
                                       const Record& staff, const Record& qty,
                                       const Record& item_uid, const Record& at,
                                       const Record& price, const Record& name,
                                       const Record& station) {
    const Record who = _rs_acting_staff(staff);
    const bool from_terminal = is_given(item_uid);
    if (from_terminal) {
        const std::string line_uid = text_of(item_uid);
        // Must run before the bill is opened and the lock checked: a line already stored is not
        // added twice, and one for a bill closed meanwhile is dropped. Either way the terminal
        // gets its uid back as if accepted.
        if (_rs_line_exists(line_uid) || _rs_closed_late(oid)) return line_uid;
    }
    // The id comes from the bill found, not from `oid`, because a merged bill's old id leads to
    // another bill.
    const std::string order_id = text_of(_rs_open(oid)["id"]);
    _rs_lock_guard(order_id, staff);
    const Record* product = product_by_id(product_id);
    // A terminal may add a product that is not sellable here if it sends a name, which labels the
    // line when the product is not found.
    if (!is_sellable(product) && !(from_terminal && is_given(name)))
        throw ValidationError(NOT_ON_MENU);
    const double amount = added_quantity(qty);
    if (!from_terminal) {
        // Merging comes before pricing, so the joined line keeps the price it was stored with.
        const auto merged = add_to_same_line(conn(), order_id, product_id, amount);
        if (merged) return *merged;
    }
    const double unit_price = _rs_line_price(who, product, product_id, item_uid, price);
    const Record none;
    const std::string line_name = first_text(product ? (*product)["name"] : none, name, "");
    // The caller's station wins, then the product's, then "kitchen".
    const std::string line_station =
        first_text(station, product ? member(*product, "rs_station") : none, "kitchen");
    const std::string created_at = order_time(at);
    const std::string line_uid = from_terminal ? text_of(item_uid) : uid();
    conn().transaction([&] {
        conn().run(
            "INSERT INTO rs_order_items (order_id, product_id, name, price, qty, station, "
            "added_by, created_at, uid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {order_id, product_id, line_name, unit_price, amount, line_station, who["name"],
             created_at, line_uid});
    });
    return line_uid;
}

// Sets the quantity outright and does not add to it; 0 or less deletes the line.
void RestoranStore::rs_set_item_qty(const Record& item_id, const Record& qty, const Record& at,
                                    const Record& staff) {
    _rs_acting_staff(staff);
    // A queued change to a line that is gone or on a closed bill is dropped silently, before the
    // line is loaded.
    if (is_given(at) && (_rs_closed_late(nullptr, item_id) || !_rs_line_exists(text_of(item_id))))
        return;
    const Record line = _rs_item(item_id);
    // The caller names only the line, so the bill to check for a lock is read from it.
    _rs_lock_guard(text_of(line["order_id"]), staff);
    if (truth_of(line["sent"]))
        throw ValidationError("Mətbəxə göndərilib — yalnız ləğv etmək olar");
    const std::optional<double> q = given_quantity(qty);
    if (!q) throw ValidationError(BAD_QUANTITY);
    conn().transaction([&] {
        if (*q <= 0)
            conn().run("DELETE FROM rs_order_items WHERE id = ?", {line["id"]});
        else
            conn().run("UPDATE rs_order_items SET qty = ? WHERE id = ?", {*q, line["id"]});
    });
}

void RestoranStore::rs_set_item_note(const Record& item_id, const Record& note, const Record& at,
                                     const Record& staff) {
    _rs_acting_staff(staff);
    if (is_given(at) && _rs_closed_late(nullptr, item_id)) return;
    const Record line = _rs_item(item_id);
    _rs_lock_guard(text_of(line["order_id"]), staff);
    if (truth_of(line["sent"])) throw ValidationError("Mətbəxə göndərilib — qeydi dəyişmək olmaz");
    // A null note clears the stored one, which lets a later front office add merge into this line
    // again. Trimming first keeps outer spaces from using up the 80 characters.
    const std::string text =
        cut_chars(trim(note.is_null() ? std::string() : text_of(note)), LINE_NOTE_CHARS);
    conn().transaction([&] {
        conn().run("UPDATE rs_order_items SET note = ? WHERE id = ?", {text, line["id"]});
    });
}

}  // namespace varokan::restaurant
