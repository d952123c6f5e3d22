// The meta table: the key-value settings store of an edition database.
#include "store/data_store.h"
#include "store/meta_table.h"

namespace varokan {

// A missing row and a stored NULL both give `default_`, but an empty text counts as a value and is
// returned, so a key cleared by writing "" does not fall back to the default.
Record read_meta(Database& db, const std::string& key, const Record& default_) {
    Record row = db.query_one("SELECT value FROM meta WHERE key = ?", {key});
    if (row.is_null() || row["value"].is_null()) return default_;
    return row["value"];
}

void write_meta(Database& db, const std::string& key, const Record& value) {
    db.transaction([&] {
        db.run("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", {key, value});
    });
}

Record DataStore::get_meta(const std::string& key, const Record& default_) {
    return read_meta(conn(), key, default_);
}

// Values that are not text are turned into text first, so the number 5 is kept as "5";
// `write_meta` called directly stores what it is given.
void DataStore::set_meta(const std::string& key, const Record& value) {
    write_meta(conn(), key, value.is_string() ? value : Record(text_of(value)));
    if (key == "scale_prefixes" || key == "scale_code_len") apply_scale_format();
}

}  // namespace varokan
