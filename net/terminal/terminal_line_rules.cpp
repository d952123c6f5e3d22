// The order store's line rules on a terminal's own copy of a bill: see terminal_line_rules.h.
#include "net/terminal/terminal_line_rules.h"

#include <cmath>

#include "restaurant/store/order_rows.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// Quantities closer than this count as equal, as on the server.
constexpr double QTY_EPS = 1e-9;
constexpr size_t LINE_NOTE_CHARS = 80;
constexpr size_t VOID_REASON_CHARS = 100;

std::string given_text(const Record& v, const std::string& fallback) {
    return restaurant::is_given(v) ? text_of(v) : fallback;
}

}  // namespace

double rs_line_qty(const Record& qty) {
    const std::optional<double> q = restaurant::given_quantity(qty);
    if (!q) throw ValidationError(RS_BAD_LINE_QTY);
    return *q;
}

// Zero passes rs_line_qty, where it serves to remove a line, but adding zero is refused here.
double rs_added_qty(const Record& qty) {
    const double q = rs_line_qty(qty);
    if (q <= 0) throw ValidationError(RS_BAD_LINE_QTY);
    return q;
}

int64_t rs_next_offline_number(Record& num, const std::string& today) {
    // A counter of today at 905 gives 906 and is left at 906; one of yesterday at 905 is replaced
    // and gives 901.
    if (!num.is_object() || text_of(member(num, "day")) != today)
        num = Record{{"day", today}, {"n", 900}};
    const int64_t next = static_cast<int64_t>(number_of(num["n"], 900)) + 1;
    num["n"] = next;
    return next;
}

Record rs_offline_order(const OfflineOpening& o, const std::string& table_id, const Record& tile,
                        const Record& staff, const Record& guests) {
    const double g = number_of(guests, 0);
    // 2.7 guests become 2, and 0 or -3 become 1. Infinity and NaN are caught first, because
    // converting them to an integer is undefined.
    const int64_t guest_count =
        std::isfinite(g) ? std::max<int64_t>(1, static_cast<int64_t>(std::trunc(g))) : 1;
    return Record{{"id", o.id},
                  {"number", o.number},
                  {"table_id", table_id},
                  {"table_name", text_of(member(tile, "name"))},
                  {"hall_name", text_of(member(tile, "hall_name"))},
                  {"waiter_id", member(staff, "id")},
                  {"waiter_name", text_of(member(staff, "name"))},
                  {"guests", guest_count},
                  {"note", ""},
                  {"status", "open"},
                  {"opened_at", o.opened_at},
                  {"closed_at", nullptr},
                  {"discount_pct", 0.0},
                  {"service_pct", o.service_pct},
                  {"bill_printed", 0},
                  {"items", Record::array()},
                  {"mine", true},
                  {"lock_term", o.term},
                  {"lock_name", text_of(member(staff, "name"))}};
}

// The index holds only until `items` changes: removing a line shifts those after it, so look it up
// again after each edit.
int rs_line_index(const Record& order, const std::string& line_id) {
    const Record& items = member(order, "items");
    if (!items.is_array()) return -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (text_of(member(items[i], "id")) == line_id) return static_cast<int>(i);
    return -1;
}

// `index` must be a position inside `items`, so a -1 from rs_line_index has to be handled before
// the call. The sent check comes before any change, which leaves a refused bill untouched.
void rs_local_set_qty(Record& order, int index, double qty) {
    Record& items = order["items"];
    if (truth_of(items[index]["sent"])) throw ValidationError(RS_LINE_SENT_QTY);
    if (qty <= 0)
        items.erase(static_cast<size_t>(index));
    else
        items[index]["qty"] = qty;
}

void rs_local_set_note(Record& line, const Record& note) {
    if (truth_of(member(line, "sent"))) throw ValidationError(RS_LINE_SENT_NOTE);
    // Trimmed before the cut, so that leading spaces do not use up the allowed characters.
    line["note"] = cut_chars(trim(given_text(note, "")), LINE_NOTE_CHARS);
}

LocalVoid rs_checked_void(const Record& line, const Record& qty, const Record& reason) {
    const std::string why = trim(given_text(reason, ""));
    if (why.empty()) throw ValidationError(RS_VOID_NO_REASON);
    const std::optional<double> q = restaurant::given_quantity(qty);
    // On a line of 2, voiding 0.5 or 2 passes, while 0, -1 and 2.001 are refused. The small margin
    // keeps binary rounding from refusing a void of the whole line.
    if (!q || *q <= 0 || *q > number_of(member(line, "qty")) + QTY_EPS)
        throw ValidationError(RS_VOID_BAD_QTY);
    // `by`, `at` and `void_id` stay empty here; the caller fills them in before rs_local_void.
    LocalVoid v;
    v.qty = *q;
    v.reason = cut_chars(why, VOID_REASON_CHARS);
    return v;
}

void rs_local_void(Record& order, int index, const LocalVoid& v) {
    Record& line = order["items"][index];
    const double held = number_of(line["qty"]);
    // A whole void keeps the line's id and quantity and only marks it, so `void_id` goes unused.
    // The margin also stops a split from leaving a remainder of practically nothing.
    if (v.qty >= held - QTY_EPS) {
        line["void"] = 1;
        line["void_reason"] = v.reason;
        line["void_by"] = v.by;
        line["void_at"] = v.at;
        return;
    }
    // Voiding 1 of 3 leaves 2 on this line and appends a void part of 1. Rounding clears binary
    // residue: 0.3 - 0.1 is 0.19999999999999998 and is stored as 0.2.
    line["qty"] = py_round(held - v.qty, 3);
    // Copied so that the part keeps the product, price and station of its line; the fields that
    // differ are overwritten below.
    Record part = line;
    part["id"] = v.void_id;
    part["qty"] = v.qty;
    part["sent"] = 1;
    part["void"] = 1;
    part["void_reason"] = v.reason;
    part["void_by"] = v.by;
    part["void_at"] = v.at;
    // The server's row number and uid belong to the line that keeps the rest.
    part.erase("row");
    if (part.contains("uid")) part["uid"] = v.void_id;
    // Done last, because growing the array may move its elements and leave `line` dangling.
    order["items"].push_back(std::move(part));
}

Records rs_local_send(Record& order, const std::string& at) {
    Records sent;
    for (Record& line : order["items"]) {
        if (truth_of(member(line, "void")) || truth_of(member(line, "sent"))) continue;
        line["sent"] = 1;
        line["sent_at"] = at;
        // Copied after marking, so the copies carry `sent` and `sent_at`. The marks also make a
        // second call skip these lines, so they are not handed out twice.
        sent.push_back(line);
    }
    return sent;
}

Record rs_station_tickets(const Records& sent, const Record& station_map) {
    const Record stations = station_map.is_object() && !station_map.empty()
                                ? station_map
                                : Record{{"kitchen", "Mətbəx"}};
    // Needs at least one station, which the fallback above ensures. If bar comes first in a map of
    // bar and kitchen, a line for grill goes under bar.
    const std::string first = stations.begin().key();
    Record tickets = Record::object();
    for (const Record& line : sent) {
        const std::string station = text_of(member(line, "station"));
        Record& list = tickets[stations.contains(station) ? station : first];
        // Indexing a new station creates a null, which becomes a list at its first line; a station
        // without lines therefore gets no ticket.
        if (list.is_null()) list = Record::array();
        list.push_back(line);
    }
    return tickets;
}

int rs_mergeable_line(const Record& order, const std::string& product_id) {
    const Record& items = member(order, "items");
    if (!items.is_array()) return -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const Record& line = items[i];
        if (!line.contains("product_id") || text_of(line["product_id"]) != product_id) continue;
        if (truth_of(member(line, "sent")) || truth_of(member(line, "void"))) continue;
        // Raising a line that has a note would apply the note to the added pieces too.
        if (restaurant::is_given(member(line, "note"))) continue;
        return static_cast<int>(i);
    }
    return -1;
}

AddedLine rs_added_line(const Record& product, const std::string& item_uid, const std::string& at) {
    AddedLine a;
    a.id = item_uid;
    a.at = at;
    a.name = text_of(member(product, "name"));
    // The same id as the fallback station in rs_station_tickets.
    a.station = given_text(member(product, "rs_station"), "kitchen");
    const double price = number_of(member(product, "price"), 0.0);
    // Keeps NaN and infinity out of the bill and out of the price sent to the server.
    a.price = std::isfinite(price) ? price : 0.0;
    return a;
}

Record rs_local_line(const AddedLine& a, const std::string& product_id, double qty,
                     const Record& staff) {
    // The id and time are those the queued write carries as `item_uid` and `at`, so the local line
    // and the server's refer to the same addition. With `sent` and `void` at 0 the line can still
    // be changed, and rs_local_send will pick it up.
    return Record{{"id", a.id},           {"product_id", product_id},
                  {"name", a.name},       {"price", a.price},
                  {"qty", qty}, {"station", a.station},
                  {"note", ""},           {"sent", 0},
                  {"sent_at", nullptr},   {"void", 0},
                  {"void_reason", nullptr}, {"void_by", nullptr},
                  {"void_at", nullptr},   {"added_by", text_of(member(staff, "name"))},
                  {"created_at", a.at}};
}

}  // namespace varokan::net
