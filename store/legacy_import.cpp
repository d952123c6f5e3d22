// Taking over the data of older releases at the first opening of an edition database:
// the common database that held both editions, and the oldest "data.json" file.
#include <map>
#include <stdexcept>

#include "store/data_store.h"
#include "store/file_bytes.h"
#include "store/json_text.h"
#include "store/product_fields.h"
#include "store/sale_writer.h"
#include "store/store_opening.h"

namespace varokan {

namespace {

int64_t count_rows(Database& db, const char* table) {
    return db.scalar(std::string("SELECT COUNT(*) FROM ") + table).get<int64_t>();
}

[[noreturn]] void bad_file(const std::string& path, const std::string& why) {
    throw std::runtime_error("Köhnə məlumat faylı oxunmadı: " + path + " — " + why);
}

// The list under `key` of the file's top level: absent or null is an empty list.
Records list_of(const Record& data, const char* key, const std::string& path) {
    const Record& v = member(data, key);
    if (v.is_null()) return {};
    if (!v.is_array()) bad_file(path, std::string("'") + key + "' siyahı deyil");
    return Records(v.begin(), v.end());
}

// Member `key` of a record of the file that must have it.
const Record& needed(const Record& r, const char* key, const char* what, const std::string& path) {
    if (!r.is_object() || !r.contains(key))
        bad_file(path, std::string(what) + " qeydində '" + key + "' yoxdur");
    return r[key];
}

Record or_default(const Record& r, const char* key, Record fallback) {
    return r.contains(key) ? r[key] : fallback;
}

// Product names of the file (every edition) to their ids; a later name wins.
using NameMap = std::map<std::string, Record>;

std::string name_key(const Record& name) { return name.dump(); }

NameMap product_names(const Records& products, const std::string& path) {
    NameMap names;
    for (const Record& p : products) {
        const Record& id = needed(p, "id", "məhsul", path);
        names[name_key(needed(p, "name", "məhsul", path))] = id;
    }
    return names;
}

bool of_type(const Record& p, const std::string& product_type) {
    const Record type = or_default(p, "type", "market");
    return type.is_string() && type.get<std::string>() == product_type;
}

Params shift_row(const Record& sh, const std::string& path) {
    return {needed(sh, "id", "növbə", path),
            needed(sh, "username", "növbə", path),
            needed(sh, "full_name", "növbə", path),
            needed(sh, "opened_at", "növbə", path),
            or_default(sh, "opening_cash", 0),
            member(sh, "closed_at"),
            member(sh, "counted_cash"),
            or_default(sh, "status", "closed"),
            _jdump(member(sh, "summary"))};
}

// A sale of the file made whole: lines without a product id find it by name, and a
// missing subtotal is the total.
Record completed_sale(Record sale, const NameMap& names) {
    if (!sale.is_object()) return sale;
    if (sale.contains("items") && sale["items"].is_array()) {
        for (Record& item : sale["items"]) {
            if (!item.is_object() || item.contains("product_id")) continue;
            auto it = names.find(name_key(member(item, "name")));
            item["product_id"] = it == names.end() ? Record() : it->second;
        }
    }
    if (!sale.contains("subtotal") && sale.contains("total")) sale["subtotal"] = sale["total"];
    return sale;
}

}  // namespace

Record StoreOpening::split_legacy_db() {
    Database& db = store_.conn();
    int64_t removed = 0;
    db.transaction(
        [&] { removed = db.run("DELETE FROM products WHERE type != ?", {store_.product_type()}); });
    Record report = {{"source", "varokan.db"}};
    report["products"] = count_rows(db, "products");
    report["removed"] = removed;
    report["sales"] = count_rows(db, "sales");
    report["shifts"] = count_rows(db, "shifts");
    return report;
}

Record StoreOpening::import_json(const std::string& path) {
    Database& db = store_.conn();
    const Record data = Record::parse(read_file_bytes(path));
    if (!data.is_object()) bad_file(path, "faylın quruluşu tanınmadı");
    const Records products = list_of(data, "products", path);
    const Records sales = list_of(data, "sales", path);
    const Records shifts = list_of(data, "shifts", path);
    const NameMap names = product_names(products, path);

    int64_t imported = 0;
    db.transaction([&] {
        for (const Record& p : products) {
            if (!of_type(p, store_.product_type())) continue;
            Record row = p;
            if (!row.contains("barcode")) row["barcode"] = "";
            write_product_row(db, row);
            ++imported;
        }
        for (const Record& sh : shifts)
            db.run(
                "INSERT INTO shifts(id, username, full_name, opened_at, opening_cash, "
                "closed_at, counted_cash, status, summary) VALUES (?,?,?,?,?,?,?,?,?)",
                shift_row(sh, path));
        for (const Record& sale : sales) write_sale(db, completed_sale(sale, names));
    });
    Record report = {{"source", "data.json"}};
    report["products"] = imported;
    report["sales"] = static_cast<int64_t>(sales.size());
    report["shifts"] = static_cast<int64_t>(shifts.size());
    return report;
}

}  // namespace varokan
