// What the order store reads of the front-office setup: the tables of the halls and the
// preparation stations lines are sent to.
#include "restaurant/store/restoran_store.h"
#include "store/json_text.h"
#include "store/meta_table.h"

namespace varokan::restaurant {

Records RestoranStore::rs_tables(const Record& hall_id) {
    const std::string sql =
        "SELECT t.id, t.hall_id, t.name, t.seats, t.kind, t.sort, h.name AS hall_name "
        "FROM rs_tables t JOIN rs_halls h ON h.id = t.hall_id ";
    const std::string order = " ORDER BY h.sort, t.sort, t.rowid";
    if (hall_id.is_null() || text_of(hall_id).empty()) return conn().query(sql + order);
    return conn().query(sql + "WHERE t.hall_id = ?" + order, {text_of(hall_id)});
}

Record RestoranStore::rs_station_map() {
    Record map = Record::object();
    const Record stored = json_or(text_of(read_meta(conn(), "rs_stations", "")), Record::array());
    if (stored.is_array())
        for (const Record& s : stored) {
            const std::string id = text_of(member(s, "id"));
            const std::string name = text_of(member(s, "name"));
            if (!id.empty() && !name.empty() && !map.contains(id)) map[id] = name;
        }
    if (map.empty())
        for (const auto& [id, name] : RS_STATIONS) map[id] = name;
    return map;
}

}  // namespace varokan::restaurant
