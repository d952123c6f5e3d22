// Splitting a bill: chosen lines, or chosen quantities of lines, move to a new open bill on
// the same table, so that one guest pays their part alone while the rest stays on the table.
#include <vector>

#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/pricing.h"

namespace varokan::restaurant {

namespace {

// Quantities closer than this count as equal.
constexpr double QTY_EPS = 1e-9;

// One chosen line and the quantity of it that goes to the new bill.
struct SplitPart {
    Record line;
    double qty;
};

// The bill's lines that are not void, by their text id.
Record live_lines(const Record& bill) {
    Record live = Record::object();
    for (const Record& line : bill["items"])
        if (!truth_of(line["void"])) live[text_of(line["id"])] = line;
    return live;
}

// The request read against the bill's live lines, every check made before anything is
// written: the parts with a positive quantity, in the request's order.
std::vector<SplitPart> read_parts(const Record& bill, const Record& parts) {
    if (!parts.is_null() && !parts.is_object())
        throw ValidationError("Ayrı hesaba seçilənlər düzgün verilməyib");
    const Record live = live_lines(bill);
    std::vector<SplitPart> chosen;
    double chosen_sum = 0.0;
    if (parts.is_object())
        for (const auto& [key, value] : parts.items()) {
            if (!live.contains(key)) throw ValidationError(NO_LINE);
            const Record& line = live[key];
            const std::optional<double> q = given_quantity(value);
            if (!q) throw ValidationError("Ayrılan say rəqəm olmalıdır: " + text_of(line["name"]));
            if (*q <= 0) continue;
            const double held = number_of(line["qty"]);
            if (*q > held + QTY_EPS)
                throw ValidationError(text_of(line["name"]) + ": hesabda " + num_txt(held) +
                                      " var");
            chosen.push_back({line, *q});
            chosen_sum += *q;
        }
    if (chosen.empty()) throw ValidationError("Ayrı hesaba heç nə seçilməyib");
    double live_sum = 0.0;
    for (const auto& [key, line] : live.items()) live_sum += number_of(line["qty"]);
    if (live_sum - chosen_sum <= QTY_EPS)
        throw ValidationError("Hamısı seçilib — bölmək lazım deyil, hesabı tam ödəyin");
    return chosen;
}

// Inside the split's transaction: the new bill row, on the source bill's table.
void insert_split_bill(Database& db, const std::string& id, int64_t number, const Record& bill) {
    db.run(
        "INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, waiter_id, "
        "waiter_name, guests, note, opened_at, discount_pct, service_pct) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
        {id, number, bill["table_id"], bill["table_name"], bill["hall_name"], bill["waiter_id"],
         bill["waiter_name"], split_note(bill["number"]), iso_seconds(now()),
         bill["discount_pct"], bill["service_pct"]});
}

// Inside the split's transaction: a whole line moves with its row and text id; a part is
// taken off the line and becomes a line of its own on the new bill, so that the two
// quantities still add up to the line's.
void move_part(Database& db, const std::string& new_id, const SplitPart& part) {
    const Record& line = part.line;
    const double held = number_of(line["qty"]);
    if (part.qty >= held - QTY_EPS) {
        db.run("UPDATE rs_order_items SET order_id = ? WHERE id = ?", {new_id, line["row"]});
        return;
    }
    db.run("UPDATE rs_order_items SET qty = ? WHERE id = ?",
           {py_round(held - part.qty, 3), line["row"]});
    db.run(
        "INSERT INTO rs_order_items (order_id, product_id, name, price, qty, station, note, sent, "
        "sent_at, added_by, created_at, uid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {new_id, line["product_id"], line["name"], line["price"], part.qty, line["station"],
         line["note"], line["sent"], line["sent_at"], line["added_by"], line["created_at"], uid()});
}

}  // namespace

std::string RestoranStore::rs_split_order(const std::string& oid, const Record& parts,
                                          const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    // The split-off bill is there to be paid by itself: splitting is part of taking payment.
    if (!rs_can(who, staff_action_name(StaffAction::Pay), rs_fo_settings()))
        throw PermissionError("Hesabı bölmək üçün icazəniz yoxdur — kassirə müraciət edin");
    const Record bill = _rs_open(oid);
    const std::string id = text_of(bill["id"]);
    _rs_lock_guard(id, staff);
    const std::vector<SplitPart> chosen = read_parts(bill, parts);
    const std::string new_id = uid();
    Database& db = conn();
    db.transaction([&] {
        insert_split_bill(db, new_id, _rs_next_number(), bill);
        for (const SplitPart& part : chosen) move_part(db, new_id, part);
        db.run("UPDATE rs_orders SET guests = guests - 1 WHERE id = ? AND guests > 1", {id});
    });
    audit("Front office: hesab bölündü", text_of(bill["table_name"]) + " №" +
                                             text_of(bill["number"]) + ": " +
                                             std::to_string(chosen.size()) + " sətir ayrıldı");
    return new_id;
}

}  // namespace varokan::restaurant
