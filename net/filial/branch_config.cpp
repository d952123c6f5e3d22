/*
 * Keeps the branch configuration as JSON text in the store's meta and answers from it whether the
 * store is linked or the centre. Text that is empty or not JSON reads as the caller's fallback.
 */
#include "net/filial/branch_config.h"

#include <unistd.h>

#include "store/data_store.h"
#include "store/store_interface.h"

namespace varokan::filial {

std::string json_text(const Record& r) {
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw.
    return r.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

Record meta_json(StoreInterface& st, const std::string& key, const Record& fallback) {
    const std::string text = text_of(st.get_meta(key, ""));
    if (text.empty()) return fallback;
    try {
        return Record::parse(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

Record cfg(StoreInterface& st) {
    const Record c = meta_json(st, CFG_KEY, Record::object());
    return c.is_object() ? c : Record::object();
}

void save_cfg(StoreInterface& st, const Record& c) { st.set_meta(CFG_KEY, json_text(c)); }

bool linked(const Record& c) {
    return given(member(c, "gid")) && given(member(c, "key")) && given(member(c, "bid"));
}

bool on(StoreInterface& st) { return linked(cfg(st)); }

bool is_centre(const Record& c) {
    // The first test matters: with both fields absent, the comparison alone would be true.
    return given(member(c, "bid")) && field(c, "bid") == field(c, "main");
}

DataStore* local_store(StoreInterface& st) {
    if (!st.is_local()) return nullptr;
    auto* ds = dynamic_cast<DataStore*>(&st);
    return ds && !ds->db_path().empty() ? ds : nullptr;
}

bool is_local(StoreInterface& st) { return local_store(st) != nullptr; }

void leave(StoreInterface& st) {
    // Empty text reads back as an empty object, so on() is false from here.
    st.set_meta(CFG_KEY, "");
    st.set_meta(CAT_SNAP_KEY, "");
}

std::string _device_name() {
    char buf[256] = {0};
    // One byte is held back, so the zeroed last byte ends the text even when a long name was cut.
    if (::gethostname(buf, sizeof buf - 1) != 0 || buf[0] == 0) return "Kompüter";
    std::string name(buf);
    // Cut to 40 characters, never inside a UTF-8 letter.
    size_t pos = 0, count = 0;
    while (pos < name.size() && count < 40) {
        const unsigned char ch = static_cast<unsigned char>(name[pos]);
        // The lead byte gives the letter's length: 0xC9 starts a two-byte letter, so 40 such
        // letters take 80 bytes.
        pos += ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
        ++count;
    }
    return name.substr(0, std::min(pos, name.size()));
}

}  // namespace varokan::filial
