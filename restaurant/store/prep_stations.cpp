// The preparation stations: where sent lines are made, with the printer of each. Products
// name their station by id; a save that drops a station moves its products to the first.
#include "restaurant/store/prep_stations.h"

#include <set>

#include "restaurant/store/restoran_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

constexpr size_t STATION_NAME_CHARS = 30;
constexpr size_t PRINTER_CHARS = 120;

Record station(const std::string& id, const std::string& name, const std::string& printer) {
    return Record{{"id", id}, {"name", name}, {"printer", printer}};
}

// The save's list: named rows in order, blank rows left out, names unique in lower case.
Records cleaned_stations(const Record& items) {
    Records out;
    std::set<std::string> seen;
    for (const Record& item : items.is_array() ? items : Record::array()) {
        const std::string name = cut_chars(trim(text_of(member(item, "name"))), STATION_NAME_CHARS);
        if (name.empty()) continue;
        if (!seen.insert(pylower(name)).second)
            throw ValidationError("\"" + name + "\" iki dəfə yazılıb");
        const std::string given_id = text_of(member(item, "id"));
        out.push_back(station(given_id.empty() ? uid() : given_id, name,
                              cut_chars(text_of(member(item, "printer")), PRINTER_CHARS)));
    }
    if (out.empty()) throw ValidationError("Ən azı bir hazırlanma yeri olmalıdır");
    return out;
}

std::string audit_details(const Records& stations) {
    std::string details;
    for (const Record& s : stations) {
        const std::string printer = text_of(s["printer"]);
        if (!details.empty()) details += ", ";
        details += text_of(s["name"]) + " → " + (printer.empty() ? "çek printeri" : printer);
    }
    return details;
}

}  // namespace

Records stations_in(Database& db) {
    Records out;
    const Record stored = json_or(text_of(read_meta(db, "rs_stations", "")), Record::array());
    if (stored.is_array())
        for (const Record& s : stored) {
            const std::string id = text_of(member(s, "id"));
            const std::string name = text_of(member(s, "name"));
            if (s.is_object() && !id.empty() && !name.empty())
                out.push_back(station(id, name, text_of(member(s, "printer"))));
        }
    if (out.empty())
        for (const auto& [id, name] : RS_STATIONS)
            out.push_back(station(id, name, text_of(read_meta(db, "rs_printer_" + id, ""))));
    return out;
}

Records RestoranStore::rs_stations() { return stations_in(conn()); }

Record RestoranStore::rs_station_map() {
    Record map = Record::object();
    for (const Record& s : rs_stations()) {
        const std::string id = text_of(s["id"]);
        if (!map.contains(id)) map[id] = s["name"];
    }
    return map;
}

Records RestoranStore::rs_save_stations(const Record& items) {
    const Records stations = cleaned_stations(items);
    Params ids{stations.front()["id"]};
    std::string marks;
    for (const Record& s : stations) {
        ids.push_back(s["id"]);
        marks += marks.empty() ? "?" : ",?";
    }
    Database& db = conn();
    // Moving the products and storing the list commit together, so that no product is
    // left on a station the stored list does not hold.
    db.transaction([&] {
        db.run("UPDATE products SET rs_station = ? WHERE rs_station NOT IN (" + marks + ")", ids);
        write_meta(db, "rs_stations", json_line(Record(stations)));
    });
    reload_products();
    audit("Front office: hazırlanma yerləri", audit_details(stations));
    return stations;
}

}  // namespace varokan::restaurant
