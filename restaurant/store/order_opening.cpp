// Opening a bill on a table, and the hall floor: each table with its open bill, the bill's
// raw line sum and its number of unsent lines.
#include <cmath>
#include <unordered_map>

#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/table_clashes.h"
#include "store/editions.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

// The most guests a bill may have, as the bill header allows.
constexpr double OPENING_MAX_GUESTS = 500;

// Guests as a whole number, a fraction cut off; nothing, 0 or less is one guest.
int64_t opening_guests(const Record& guests) {
    if (!is_given(guests)) return 1;
    const double g = number_of(guests, NAN);
    if (!std::isfinite(g) || g > OPENING_MAX_GUESTS || guests.is_boolean())
        throw ValidationError("Qonaq sayı düzgün deyil");
    return std::max<int64_t>(1, static_cast<int64_t>(std::trunc(g)));
}

// A bill number a terminal gave (from 901 when offline); std::nullopt for none or 0.
std::optional<int64_t> given_number(const Record& number) {
    if (!is_given(number)) return std::nullopt;
    const double n = number_of(number, NAN);
    if (!std::isfinite(n) || std::fabs(n) > 1e9 || number.is_boolean())
        throw ValidationError("Hesabın nömrəsi düzgün deyil");
    const auto whole = static_cast<int64_t>(std::trunc(n));
    return whole == 0 ? std::nullopt : std::optional<int64_t>(whole);
}

std::optional<double> given_percent(const Record& pct) {
    if (pct.is_null()) return std::nullopt;
    const double p = number_of(pct, NAN);
    if (!std::isfinite(p) || pct.is_boolean())
        throw ValidationError("Xidmət haqqı rəqəm olmalıdır");
    if (p < 0 || p > 100) throw ValidationError("Xidmət haqqı 0 ilə 100% arasında olmalıdır");
    return p;
}

// Terminals number the bills they open offline from 901 each on their own: a number that
// another bill opened on the same day already has gives way to that day's next one, so no
// two bills of a day share a number.
int64_t free_number(Database& db, int64_t number, const std::string& opened_at) {
    const std::string day = opened_at.substr(0, 10);
    const char* same_day = " FROM rs_orders WHERE substr(opened_at, 1, 10) = ?";
    if (db.scalar(std::string("SELECT 1") + same_day + " AND number = ?", {day, number}).is_null())
        return number;
    return db.scalar(std::string("SELECT MAX(number)") + same_day, {day}).get<int64_t>() + 1;
}

}  // namespace

std::string RestoranStore::rs_open_order(const std::string& table_id, const Record& staff,
                                         const Record& guests, const Record& oid, const Record& at,
                                         const Record& number, const Record& service_pct) {
    const Record who = _rs_acting_staff(staff);
    if (is_given(oid)) {
        if (!conn().scalar("SELECT 1 FROM rs_orders WHERE id = ?", {text_of(oid)}).is_null())
            return text_of(oid);
    } else if (const Record open = rs_open_order_of(table_id); !open.is_null()) {
        return text_of(open);
    }
    Record table;
    for (const Record& t : rs_tables())
        if (text_of(t["id"]) == table_id) table = t;
    if (table.is_null()) throw ValidationError("Stol tapılmadı");
    const std::string id = is_given(oid) ? text_of(oid) : uid();
    const int64_t guest_count = opening_guests(guests);
    const std::string opened_at = order_time(at);
    const std::optional<int64_t> fixed_number = given_number(number);
    const double pct = given_percent(service_pct).value_or(number_of(rs_settings()["service_pct"]));
    std::string clash;
    conn().transaction([&] {
        const int64_t day_number =
            fixed_number ? free_number(conn(), *fixed_number, opened_at) : _rs_next_number();
        conn().run(
            "INSERT INTO rs_orders (id, number, table_id, table_name, hall_name, waiter_id, "
            "waiter_name, guests, opened_at, service_pct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, day_number, table_id, table["name"], table["hall_name"], who["id"], who["name"],
             guest_count, opened_at, pct});
        // Only a terminal's own opening lands on a taken table: kept for the manager.
        if (is_given(oid)) clash = note_table_clash(*this, id, table, day_number, opened_at, who);
    });
    if (!clash.empty()) audit(TABLE_CLASH, clash);
    return id;
}

Records RestoranStore::rs_floor(const Record& hall_id) {
    std::unordered_map<std::string, Record> bills;
    for (Record& row :
         conn().query("SELECT o.*, "
                      "(SELECT TOTAL(i.price * i.qty) FROM rs_order_items i "
                      " WHERE i.order_id = o.id AND i.void = 0) AS \"sum\", "
                      "(SELECT COUNT(*) FROM rs_order_items i "
                      " WHERE i.order_id = o.id AND i.void = 0 AND i.sent = 0) AS unsent "
                      "FROM rs_orders o WHERE o.status = 'open' ORDER BY o.rowid")) {
        const std::string table_id = text_of(row["table_id"]);
        if (table_id.empty()) continue;
        // A table with more than one open bill (terminals that opened it without the
        // server) shows its first bill with the others beside it, none of them hidden.
        auto [it, first] = bills.try_emplace(table_id, row);
        if (!first) it->second["others"].push_back(std::move(row));
    }
    Records floor = rs_tables(hall_id);
    for (Record& table : floor) {
        auto it = bills.find(text_of(table["id"]));
        table["order"] = it == bills.end() ? Record(nullptr) : it->second;
    }
    return floor;
}

}  // namespace varokan::restaurant
