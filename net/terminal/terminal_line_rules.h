// The order store's rules for opening a bill and changing its lines, applied by a
// restaurant terminal to its own copy of a bill while the server cannot be reached or
// earlier writes still wait in its queue. They take and change plain records (a local bill
// with its `items`), read no store and start no thread, so they are the same on every
// thread; the terminal store calls them holding its lock. A refusal is a ValidationError
// with the server's own words and leaves the record as it was.
#pragma once

#include <cstdint>
#include <string>

#include "store/record.h"

namespace varokan::net {

// Words a terminal shows the same as the server does.
inline constexpr const char* RS_LINE_SENT_QTY = "Mətbəxə göndərilib — yalnız ləğv etmək olar";
inline constexpr const char* RS_LINE_SENT_NOTE = "Mətbəxə göndərilib — qeydi dəyişmək olmaz";
inline constexpr const char* RS_VOID_NO_REASON = "Ləğvin səbəbini yazın";
inline constexpr const char* RS_VOID_BAD_QTY = "Ləğv sayı düzgün deyil";
inline constexpr const char* RS_BAD_LINE_QTY = "Məhsulun sayı düzgün deyil";
inline constexpr const char* RS_TABLE_ELSEWHERE =
    "🔒 Oflayn — bu stol başqa kompüterdə açılıb, yalnız baxmaq olar";
inline constexpr const char* RS_TABLE_NOT_KEPT = "Oflayn rejim: stolun məlumatı bu kompüterdə yoxdur";
inline constexpr const char* RS_NO_VOID_RIGHT =
    "Ləğv etmək üçün icazəniz yoxdur — menecerə müraciət edin";

// A quantity as a caller gives it (a number, or text with a point as the decimal mark),
// rounded to 3 decimals; a value that is no number is refused with RS_BAD_LINE_QTY.
double rs_line_qty(const Record& qty);
// A quantity to add to a bill: as `rs_line_qty`, and more than 0.
double rs_added_qty(const Record& qty);

// The next number of a bill opened on this terminal without the server: `num` is the
// counter {day, n}; a counter of another day (or none) starts again at 900, so the first
// bill of `today` is 901. Changes `num`.
int64_t rs_next_offline_number(Record& num, const std::string& today);

// What a bill opened without the server starts as: the table's floor tile (or its table
// record) names the table and hall, `staff` the waiter, `guests` as a whole number of at
// least 1; marked as this terminal's own and locked to `term`.
struct OfflineOpening {
    std::string id, opened_at, term;
    int64_t number = 0;
    double service_pct = 0.0;
};
Record rs_offline_order(const OfflineOpening& o, const std::string& table_id, const Record& tile,
                        const Record& staff, const Record& guests);

// The index of line `line_id` (compared as text) in the bill's `items`; -1 when absent.
int rs_line_index(const Record& order, const std::string& line_id);

// Sets the quantity of an unsent line; 0 or less removes exactly that line.
void rs_local_set_qty(Record& order, int index, double qty);
// Sets the note of an unsent line: trimmed and cut to 80 characters, as the server stores it.
void rs_local_set_note(Record& line, const Record& note);

// A void as the terminal records it: what, why, by whom, when and the id of a split part.
struct LocalVoid {
    double qty = 0;
    std::string reason, by, at, void_id;
};
// Checks a void of `qty` with `reason` against the line (the reason first), and gives the
// void with the reason trimmed and cut as the server keeps it.
LocalVoid rs_checked_void(const Record& line, const Record& qty, const Record& reason);
// Voids the line wholly, or in part with a sent, void split line appended to the bill.
void rs_local_void(Record& order, int index, const LocalVoid& v);

// Marks every line neither void nor sent as sent at `at` and gives copies of them, in line
// order (an empty list when there is nothing to send).
Records rs_local_send(Record& order, const std::string& at);
// The station tickets of sent lines: station id -> copies of its lines; a line whose
// station is not in `station_map` goes under the map's first station. An empty map stands
// for the one station "kitchen".
Record rs_station_tickets(const Records& sent, const Record& station_map);

// The first line of the bill that an addition of `product_id` may raise: not sent, not
// void, without a note; -1 when there is none.
int rs_mergeable_line(const Record& order, const std::string& product_id);
// A new line added on this terminal, with the price, name and station it sends the server.
struct AddedLine {
    std::string id, at, name, station;
    double price = 0.0;
};
AddedLine rs_added_line(const Record& product, const std::string& item_uid, const std::string& at);
Record rs_local_line(const AddedLine& a, const std::string& product_id, double qty,
                     const Record& staff);

}  // namespace varokan::net
