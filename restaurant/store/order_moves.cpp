// Moving a bill to another table, and joining bills: a bill moved to a table that has an open
// bill merges into it, a split-off bill merges back with equal lines joined again, and a
// table's open bills gather into its first one. Every merge leaves an alias from the old bill
// id to the bill that took its lines, so a terminal's later write on the old id still lands.
#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/clock.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

constexpr const char* NO_TABLE = "Stol tapılmadı";
constexpr const char* MERGED_NOTE = "birləşdirildi";

// Moving and joining bills are one right: a bill moved to an occupied table merges anyway.
void require_move_right(RestoranStore& s, const Record& who) {
    if (!RestoranStore::rs_can(who, staff_action_name(StaffAction::Move), s.rs_fo_settings()))
        throw PermissionError("Hesabı köçürmək üçün icazəniz yoxdur — menecerə müraciət edin");
}

// Is the bill held by a fresh lock of another terminal than the one `staff` works on?
bool held_elsewhere(RestoranStore& s, const std::string& oid, const Record& staff) {
    try {
        s._rs_lock_guard(oid, staff);
        return false;
    } catch (const ValidationError&) {
        return true;
    }
}

// Do two lines of two bills stand for the same dish in the same state, so that one can
// take the other's quantity?
bool same_line(const Record& a, const Record& b) {
    if (truth_of(a["void"]) || truth_of(b["void"])) return false;
    const Record pa = a["product_id"], pb = b["product_id"];
    const bool same_product = (pa.is_null() && pb.is_null()) ||
                              (!pa.is_null() && !pb.is_null() && text_of(pa) == text_of(pb));
    return same_product && number_of(a["price"]) == number_of(b["price"]) &&
           truth_of(a["sent"]) == truth_of(b["sent"]) && text_of(a["note"]) == text_of(b["note"]);
}

// Records where a merged-away bill went; an older alias of the same id is replaced.
void write_alias(Database& db, const std::string& src, const std::string& dst) {
    db.run("INSERT OR REPLACE INTO rs_order_alias (src, dst) VALUES (?, ?)", {src, dst});
}

// Inside a transaction: every line of `src` goes to `dst` (keeping its row and uid), with
// `combine` first adding each unsent-alike line's quantity to the first equal line of
// `dst`; `dst` gains the guests of `src`. The bills are the records read before the write.
void move_lines(Database& db, const Record& src, const Record& dst, bool combine) {
    const std::string dst_id = text_of(dst["id"]);
    if (combine)
        for (const Record& line : src["items"])
            for (const Record& target : dst["items"])
                if (same_line(line, target)) {
                    // The sum kept to 3 decimals, as every stored quantity is.
                    db.run("UPDATE rs_order_items SET qty = ROUND(qty + ?, 3) WHERE id = ?",
                           {line["qty"], target["row"]});
                    db.run("DELETE FROM rs_order_items WHERE id = ?", {line["row"]});
                    break;
                }
    db.run("UPDATE rs_order_items SET order_id = ? WHERE order_id = ?", {dst_id, src["id"]});
    db.run("UPDATE rs_orders SET guests = guests + ? WHERE id = ?", {src["guests"], dst_id});
}

}  // namespace

std::string RestoranStore::rs_move_order(const std::string& oid, const std::string& table_id,
                                         const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    require_move_right(*this, who);
    const Record bill = _rs_open(oid);
    const std::string id = text_of(bill["id"]);
    _rs_lock_guard(id, staff);
    if (text_of(bill["table_id"]) == table_id) return id;
    Record table;
    for (const Record& t : rs_tables())
        if (text_of(t["id"]) == table_id) {
            table = t;
            break;
        }
    if (table.is_null()) throw ValidationError(NO_TABLE);
    const Record target_id = rs_open_order_of(table_id);
    const bool merge = !target_id.is_null();
    if (merge) _rs_lock_guard(text_of(target_id), staff);
    Database& db = conn();
    db.transaction([&] {
        if (!merge) {
            db.run("UPDATE rs_orders SET table_id = ?, table_name = ?, hall_name = ? WHERE id = ?",
                   {table_id, table["name"], table["hall_name"], id});
            return;
        }
        move_lines(db, bill, Record{{"id", target_id}, {"items", Record::array()}}, false);
        db.run(
            "UPDATE rs_orders SET status = 'void', closed_at = ?, closed_by = ?, note = ? "
            "WHERE id = ?",
            {iso_seconds(now()), who["name"], MERGED_NOTE, id});
        write_alias(db, id, text_of(target_id));
    });
    audit(std::string("Front office: ") + (merge ? "birləşdirmə" : "köçürmə"),
          "№" + text_of(bill["number"]) + ": " + text_of(bill["table_name"]) + " → " +
              text_of(table["name"]));
    return merge ? text_of(target_id) : id;
}

std::string RestoranStore::rs_merge_into(const std::string& src, const std::string& dst,
                                         bool combine, const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    require_move_right(*this, who);
    const Record from = _rs_open(src);
    const Record into = _rs_open(dst);
    const std::string from_id = text_of(from["id"]), into_id = text_of(into["id"]);
    if (from_id == into_id) return into_id;
    _rs_lock_guard(from_id, staff);
    _rs_lock_guard(into_id, staff);
    Database& db = conn();
    db.transaction([&] {
        move_lines(db, from, into, combine);
        db.run("DELETE FROM rs_orders WHERE id = ?", {from_id});
        write_alias(db, from_id, into_id);
    });
    return into_id;
}

Record RestoranStore::rs_merge_table(const std::string& table_id, const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    require_move_right(*this, who);
    const Records open = conn().query(
        "SELECT id FROM rs_orders WHERE table_id = ? AND status = 'open' "
        "ORDER BY opened_at, rowid",
        {table_id});
    if (open.empty()) return nullptr;
    const std::string first = text_of(open[0]["id"]);
    // A bill another terminal works on is left as it is: that terminal is told when it
    // tries to take the bill, and the next gathering joins it.
    if (held_elsewhere(*this, first, staff)) return first;
    for (size_t i = 1; i < open.size(); ++i) {
        const std::string id = text_of(open[i]["id"]);
        if (!held_elsewhere(*this, id, staff)) rs_merge_into(id, first, false, staff);
    }
    return first;
}

}  // namespace varokan::restaurant
