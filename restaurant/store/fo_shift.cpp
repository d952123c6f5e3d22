// The front-office shift: finding it, opening it with the cash in the drawer, the Z that
// closes it with the counted cash and stores its report, the closed shifts of a period and
// the bills paid today. Opening and closing act for the staff member of the session token.
#include "restaurant/store/fo_shift.h"

#include <cmath>
#include <cstdlib>

#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/cash_tables.h"
#include "store/clock.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const char* const NO_OPEN_SHIFT = "Açıq növbə yoxdur";
const char* const OPEN_BILLS_BLOCK_Z = " stolda açıq hesab var — Z-dən əvvəl bağlayın";

bool counts_as_zero(const Record& v) {
    return v.is_null() || (v.is_number() && v.get<double>() == 0.0) ||
           (v.is_string() && trim(v.get_ref<const std::string&>()).empty());
}

// A text that is wholly a plain decimal number: sign, digits, point, exponent. Keeps
// "nan", "inf" and hexadecimal forms, which the C reader would take, out of the drawer.
bool plain_decimal(const std::string& text) {
    if (text.empty() || text.find_first_not_of("+-0123456789.eE") != std::string::npos)
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string with_points(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// A shift row as the shift operations hand it out: its summary decoded.
Record decoded_shift(Record row) {
    if (!row.is_null()) row["summary"] = _jload(member(row, "summary"));
    return row;
}

// Refuses staff who may not work the front-office shift (a waiter, under the front office's
// rules): a terminal can call the shift operations by name, so the store checks it itself.
void require_shift_right(bool allowed) {
    if (!allowed)
        throw PermissionError(
            "Kassa növbəsini yalnız kassir və ya menecer aça və bağlaya bilər — onun PIN kodu "
            "lazımdır");
}

std::string today_start() { return iso_date(now()) + "T00:00:00"; }

}  // namespace

double fo_cash_amount(const Record& typed, const std::string& not_number,
                      const std::string& negative) {
    if (counts_as_zero(typed)) return 0.0;
    double amount = NAN;
    if (typed.is_number()) {
        amount = typed.get<double>();
    } else if (typed.is_string()) {
        const std::string text = with_points(trim(typed.get_ref<const std::string&>()));
        if (plain_decimal(text)) amount = std::strtod(text.c_str(), nullptr);
    }
    if (!std::isfinite(amount)) throw ValidationError(not_number);
    const double rounded = money(amount);
    if (rounded < 0) throw ValidationError(negative);
    return checked_amount(rounded);
}

Record RestoranStore::rs_fo_shift() { return open_shift_for(RS_FO_USER); }

Record RestoranStore::rs_open_fo_shift(const Record& staff, const Record& opening_cash) {
    const Record who = _rs_acting_staff(staff);
    require_shift_right(rs_can(who, staff_action_name(StaffAction::Shift), rs_fo_settings()));
    const double cash =
        fo_cash_amount(opening_cash, "Kassadakı pul rəqəm olmalıdır", "Mənfi ola bilməz");
    const std::string name = text_of(who["name"]);
    // With a shift already open the core hands it back as it is: its opener and its
    // opening cash stand.
    Record shift = open_shift(RS_FO_USER, name, cash, nullptr, nullptr);
    audit("Front office: növbə açıldı", name + ", kassada " + plain_money(cash));
    return shift;
}

Record RestoranStore::rs_close_fo_shift(const Record& staff, const Record& counted_cash) {
    const Record who = _rs_acting_staff(staff);
    require_shift_right(rs_can(who, staff_action_name(StaffAction::Shift), rs_fo_settings()));
    const Record open = rs_fo_shift();
    if (open.is_null()) throw ValidationError(NO_OPEN_SHIFT);
    // A bill that still holds a live line would be paid after its shift's Z: such bills
    // block the Z, before the count is even read.
    const int64_t open_bills = _rs_open_bill_count();
    if (open_bills > 0) throw ValidationError(std::to_string(open_bills) + OPEN_BILLS_BLOCK_Z);
    const double counted =
        fo_cash_amount(counted_cash, "Sayılan pul rəqəm olmalıdır", "Sayılan pul mənfi ola bilməz");
    const std::string name = text_of(who["name"]);
    const std::string id = text_of(open["id"]);

    // The core close and the stored report are one transaction: a report that fails
    // leaves the shift open, never closed with half its figures.
    Record closed, report;
    conn().transaction([&] {
        closed = close_shift(id, counted, nullptr);
        if (closed.is_null()) throw ValidationError(NO_OPEN_SHIFT);
        report = rs_shift_report(closed);
        report["closed_by"] = name;
        conn().run("UPDATE shifts SET summary = ? WHERE id = ?", {_jdump(report), id});
    });
    audit("Front office: Z", "Z №" + text_of(report["z_no"]) + ", cəmi " +
                                 plain_money(number_of(member(report, "total"))) + ", bağladı " +
                                 name);
    closed["summary"] = report;
    return closed;
}

Records RestoranStore::rs_z_list(const Record& start, const Record& end) {
    std::string sql = "SELECT * FROM shifts WHERE username = ? AND status = 'closed'";
    Params params{RS_FO_USER};
    if (!text_of(start).empty()) {
        sql += " AND closed_at >= ?";
        params.push_back(text_of(start));
    }
    if (!text_of(end).empty()) {
        sql += " AND closed_at < ?";
        params.push_back(text_of(end));
    }
    Records out;
    for (const Record& row : conn().query(sql + " ORDER BY closed_at DESC", params))
        out.push_back(decoded_shift(row));
    return out;
}

Records RestoranStore::rs_today_paid() {
    return conn().query(
        "SELECT * FROM rs_orders WHERE status = 'paid' AND closed_at >= ? "
        "ORDER BY closed_at DESC, rowid DESC",
        {today_start()});
}

Record RestoranStore::_rs_stored_shift(const Record& shift) {
    const std::string id = text_of(member(shift, "id"));
    if (id.empty()) return nullptr;
    return decoded_shift(conn().query_one("SELECT * FROM shifts WHERE id = ?", {id}));
}

}  // namespace varokan::restaurant
