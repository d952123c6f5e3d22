// Changes to a bill as a whole: guests, note, discount percent and the printed mark of an
// open bill, and closing a bill that has nothing chargeable on it.
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "restaurant/store/order_rows.h"
#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

constexpr int64_t MAX_GUESTS = 500;
constexpr size_t NOTE_CHARS = 200;

// The number of guests: a number cut towards zero, or a text that holds a whole number.
int64_t guests_of(const Record& v) {
    double n = NAN;
    if (v.is_number()) {
        n = std::trunc(v.get<double>());
    } else if (v.is_string()) {
        const std::string text = trim(v.get<std::string>());
        char* end = nullptr;
        errno = 0;
        const long long whole = std::strtoll(text.c_str(), &end, 10);
        if (!text.empty() && end == text.c_str() + text.size() && errno == 0)
            n = static_cast<double>(whole);
        else
            throw ValidationError("Qonaq sayı tam ədəd olmalıdır");
    } else {
        throw ValidationError("Qonaq sayı tam ədəd olmalıdır");
    }
    if (!(n >= 1 && n <= MAX_GUESTS)) throw ValidationError("Qonaq sayı düzgün deyil");
    return static_cast<int64_t>(n);
}

// The discount percent to two decimals; an empty text counts as 0.
double discount_of(const Record& v) {
    const bool blank = v.is_string() && trim(v.get<std::string>()).empty();
    return checked_percent(blank ? Record(0) : v, 0, 100, "Endirim rəqəm olmalıdır",
                           "Endirim 0 ilə 100% arasında olmalıdır");
}

bool has_live_line(const Record& order) {
    for (const Record& line : order["items"])
        if (!truth_of(line["void"])) return true;
    return false;
}

}  // namespace

void RestoranStore::rs_set_order(const std::string& oid, const Record& guests, const Record& note,
                                 const Record& discount_pct, const Record& bill_printed,
                                 const Record& at, const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    // A change a terminal queued while offline is dropped when the bill closed meanwhile.
    if (is_given(at) && _rs_closed_late(oid)) return;
    const Record order = _rs_open(oid);
    const std::string id = text_of(order["id"]);
    _rs_lock_guard(id, staff);

    std::string assignments;
    Params values;
    const auto set = [&](const char* column, Record value) {
        assignments += (assignments.empty() ? "" : ", ") + std::string(column) + " = ?";
        values.push_back(std::move(value));
    };
    if (!guests.is_null()) set("guests", guests_of(guests));
    if (!note.is_null()) set("note", cut_chars(trim(text_of(note)), NOTE_CHARS));
    std::optional<double> discount;
    if (!discount_pct.is_null()) {
        if (!rs_can(who, staff_action_name(StaffAction::Discount), rs_fo_settings()))
            throw PermissionError("Endirim etmək icazəniz yoxdur");
        discount = discount_of(discount_pct);
        set("discount_pct", *discount);
    }
    if (!bill_printed.is_null()) set("bill_printed", truth_of(bill_printed) ? 1 : 0);
    if (assignments.empty()) return;

    // The discount is recorded before it is stored: a change that then fails still shows.
    if (discount && *discount != number_of(order["discount_pct"]))
        audit("Front office: endirim", text_of(order["table_name"]) + " №" +
                                           text_of(order["number"]) + ": " + short_form(*discount) +
                                           "%");
    values.push_back(id);
    Database& db = conn();
    db.transaction(
        [&] { db.run("UPDATE rs_orders SET " + assignments + " WHERE id = ?", values); });
}

void RestoranStore::rs_close_empty(const std::string& oid, const Record& staff) {
    const Record who = _rs_acting_staff(staff);
    const Record order = rs_order(oid);
    if (order.is_null() || text_of(order["status"]) != "open") return;
    const std::string id = text_of(order["id"]);
    _rs_lock_guard(id, staff);
    if (has_live_line(order)) throw ValidationError("Hesabda məhsul var");
    Database& db = conn();
    db.transaction([&] {
        if (order["items"].empty())
            db.run("DELETE FROM rs_orders WHERE id = ?", {id});
        else
            db.run(
                "UPDATE rs_orders SET status = 'void', closed_at = ?, closed_by = ? WHERE id = ?",
                {iso_seconds(now()), who["name"], id});
    });
}

}  // namespace varokan::restaurant
