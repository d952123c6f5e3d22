// Voiding a bill line, wholly or in part, with a reason: the voided quantity stays on the
// bill as a void line, and every void is written to the audit log.
#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

// Quantities closer than this count as equal.
constexpr double VOID_QTY_EPS = 1e-9;
constexpr size_t REASON_CHARS = 100;

// What a void records: the reason as stored, who voided and when.
struct VoidMark {
    std::string reason, by, at;
};

// Voids `qty` of `line` in one transaction: the line itself when that is all of it, else
// the line keeps the rest and a sent, void line `part_uid` holds the voided part.
void write_void(Database& db, const Record& line, double qty, const VoidMark& mark,
                const std::string& part_uid) {
    const double held = number_of(line["qty"]);
    db.transaction([&] {
        if (qty >= held - VOID_QTY_EPS) {
            db.run(
                "UPDATE rs_order_items SET void = 1, void_reason = ?, void_by = ?, void_at = ? "
                "WHERE id = ?",
                {mark.reason, mark.by, mark.at, line["id"]});
            return;
        }
        db.run("UPDATE rs_order_items SET qty = ? WHERE id = ?",
               {py_round(held - qty, 3), line["id"]});
        db.run(
            "INSERT INTO rs_order_items (order_id, product_id, name, price, qty, station, note, "
            "sent, sent_at, void, void_reason, void_by, void_at, added_by, created_at, uid) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, 1, ?, ?, ?, ?, ?, ?)",
            {line["order_id"], line["product_id"], line["name"], line["price"], qty,
             line["station"], line["note"], line["sent_at"], mark.reason, mark.by, mark.at,
             line["added_by"], line["created_at"], part_uid});
    });
}

}  // namespace

std::string RestoranStore::rs_void_item(const Record& item_id, const Record& qty,
                                        const Record& reason, const Record& staff,
                                        const Record& void_uid, const Record& at) {
    const Record who = _rs_acting_staff(staff);
    if (!rs_can(who, staff_action_name(StaffAction::Void), rs_fo_settings()))
        throw PermissionError("Ləğv etmək üçün icazəniz yoxdur — menecerə müraciət edin");
    const bool from_terminal = is_given(void_uid);
    const std::string part_uid = text_of(void_uid);
    if (from_terminal && (_rs_line_exists(part_uid) || _rs_closed_late(nullptr, item_id)))
        return part_uid;
    Record line;
    try {
        line = _rs_item(item_id);
    } catch (const ValidationError&) {
        if (from_terminal && _rs_line_exists(text_of(item_id), true)) return part_uid;
        throw;
    }
    if (truth_of(line["void"])) return text_of(line["uid"]);
    _rs_lock_guard(text_of(line["order_id"]), staff);
    const std::string why = trim(reason.is_null() ? std::string() : text_of(reason));
    if (why.empty()) throw ValidationError("Ləğvin səbəbini yazın");
    const double held = number_of(line["qty"]);
    const std::optional<double> q = given_quantity(qty);
    if (!q || *q <= 0 || *q > held + VOID_QTY_EPS) throw ValidationError("Ləğv sayı düzgün deyil");
    write_void(conn(), line, *q,
               {cut_chars(why, REASON_CHARS), text_of(who["name"]), order_time(at)},
               from_terminal ? part_uid : uid());
    const Record order = rs_order(text_of(line["order_id"]));
    audit("Front office: ləğv", text_of(member(order, "table_name")) + " №" +
                                    text_of(member(order, "number")) + ": " +
                                    text_of(line["name"]) + " × " + num_txt(*q) + " — " + why);
    return from_terminal ? part_uid : text_of(line["uid"]);
}

}  // namespace varokan::restaurant
