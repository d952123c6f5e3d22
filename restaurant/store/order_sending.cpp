// Sending a bill's unsent lines to their preparation stations, grouped for the station
// tickets.
#include <set>

#include "restaurant/store/order_rows.h"
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"

namespace varokan::restaurant {

namespace {

// The uids a terminal names, or std::nullopt for every unsent line.
std::optional<std::set<std::string>> named_lines(const Record& item_uids) {
    if (item_uids.is_null()) return std::nullopt;
    if (!item_uids.is_array())
        throw ValidationError("Yanlış məlumat: sətirlərin siyahısı gözlənilir");
    // An empty list gives an empty set, which selects no line, unlike null; repeated uids collapse
    // into one.
    std::set<std::string> uids;
    for (const Record& u : item_uids) uids.insert(text_of(u));
    return uids;
}

}  // namespace

// Marks the chosen lines sent in one transaction, then groups them by station. Lines already sent
// are skipped, so a repeated call does not ticket them again.
Record RestoranStore::rs_send(const std::string& oid, const Record& staff, const Record& item_uids,
                              const Record& at) {
    _rs_acting_staff(staff);
    const std::optional<std::set<std::string>> named = named_lines(item_uids);
    // A send that names its lines gets an empty answer when the bill is already closed; without
    // names, _rs_open below refuses it. An unknown bill is refused either way.
    if (named && _rs_closed_late(oid)) return Record::object();
    const Record order = _rs_open(oid);
    _rs_lock_guard(text_of(order["id"]), staff);
    Records lines;
    for (const Record& line : order["items"])
        if (!truth_of(line["void"]) && !truth_of(line["sent"]) &&
            (!named || named->count(text_of(line["id"]))))
            lines.push_back(line);
    if (lines.empty()) return Record::object();
    const std::string sent_at = order_time(at);
    std::vector<Params> rows;
    // The UPDATE matches the integer row number, since id holds the uid here.
    for (const Record& line : lines) rows.push_back({sent_at, line["row"]});
    conn().transaction([&] {
        conn().run_many("UPDATE rs_order_items SET sent = 1, sent_at = ? WHERE id = ?", rows);
    });
    const Record stations = rs_station_map();
    const std::string first = stations.begin().key();
    Record tickets = Record::object();
    for (Record& line : lines) {
        const std::string station = text_of(line["station"]);
        // These records were read before the update, so the stored values are repeated on them.
        line["sent"] = 1;
        line["sent_at"] = sent_at;
        // A line whose station is not in the map goes on the first station's ticket instead of
        // being left out.
        Record& list = tickets[stations.contains(station) ? station : first];
        if (list.is_null()) list = Record::array();
        list.push_back(std::move(line));
    }
    return tickets;
}

}  // namespace varokan::restaurant
