// The meta table: the key-value settings store of an edition database.
#include "store/data_store.h"

namespace varokan {

Record DataStore::get_meta(const std::string& key, const Record& default_) {
    Record row = conn().query_one("SELECT value FROM meta WHERE key = ?", {key});
    if (row.is_null() || row["value"].is_null()) return default_;
    return row["value"];
}

void DataStore::set_meta(const std::string& key, const Record& value) {
    _set_meta(key, value.is_string() ? value : Record(text_of(value)));
    if (key == "scale_prefixes" || key == "scale_code_len") apply_scale_format();
}

void DataStore::_set_meta(const std::string& key, const Record& value) {
    conn().transaction([&] {
        conn().run("INSERT OR REPLACE INTO meta(key, value) VALUES (?, ?)", {key, value});
    });
}

}  // namespace varokan
