/*
 * Keeps and looks up who sent a customer's message, in a JSON map stored in the meta table beside
 * the marks. Recording reads the whole map, replaces one customer's entry and writes it all back.
 */
#include "store/sender_marks.h"

#include "store/json_text.h"
#include "store/meta_table.h"

namespace varokan {

namespace {

std::string senders_key(const std::string& marks_key) { return marks_key + "_by"; }

Record senders(Database& db, const std::string& marks_key) {
    const Record map = json_or(text_of(read_meta(db, senders_key(marks_key), "")), Record::object());
    // A stored value that is not an object reads as an empty map, so the next `record_sender`
    // replaces it with a fresh one.
    return map.is_object() ? map : Record::object();
}

}  // namespace

void record_sender(Database& db, const std::string& marks_key, const std::string& cid, const std::string& user) {
    Record map = senders(db, marks_key);
    map[cid] = user;
    write_meta(db, senders_key(marks_key), json_line(map));
}

std::unordered_map<std::string, std::string> marks_by_customer(const Record& marks) {
    std::unordered_map<std::string, std::string> out;
    if (!marks.is_object()) return out;
    out.reserve(marks.size());
    for (const auto& [cid, at] : marks.items()) out.emplace(cid, text_of(at));
    return out;
}

std::string sender_of(Database& db, const std::string& marks_key, const std::string& cid) {
    return text_of(member(senders(db, marks_key), cid));
}

}  // namespace varokan
