/*
 * Keeps a JSON record of what each scale was last sent and compares goods with it. The stored text
 * is parsed, one address's snapshot is taken out, and goods are looked up there by PLU key; after
 * an upload the sent goods are merged in and the text is built again. Nothing is kept between
 * calls.
 */
#include "app/screens/scale_upload/scale_sent.h"

#include <cctype>
#include <cmath>

namespace varokan::app {

namespace {

// Gives one key whatever the JSON number type: 12 and 12.0 both become "12", so a stored good is
// found again.
std::string plu_key(const Record& plu) {
    if (plu.is_number_integer()) return std::to_string(plu.get<int64_t>());
    if (plu.is_number()) return std::to_string(static_cast<int64_t>(std::llround(plu.get<double>())));
    return text_of(plu);
}

// Rounds instead of truncating: 1.15 * 100 falls slightly under 115 in floating point and would be
// cut to 114.
int64_t qepik_of(const Record& manat) { return std::llround(number_of(manat) * 100); }

// Whether the snapshot's entry for `key` holds exactly this name and price.
bool same_entry(const Record& snapshot, const std::string& key, const std::string& name, int64_t qepik) {
    if (!snapshot.contains(key)) return false;
    const Record& e = snapshot[key];
    // An entry of another shape counts as different, so its good is sent again.
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number()) return false;
    return e[0].get<std::string>() == name && std::llround(e[1].get<double>()) == qepik;
}

}  // namespace

Record scale_sent_record(const std::string& stored) {
    Record r = Record::parse(stored.empty() ? "{}" : stored, nullptr, false);
    return r.is_object() ? r : Record::object();
}

Record scale_snapshot(const Record& record, const std::string& address) {
    auto it = record.find(address);
    return it != record.end() && it->is_object() ? *it : Record::object();
}

std::string scale_sent_with(const std::string& stored, const std::string& address, const Records& sent) {
    Record record = scale_sent_record(stored);
    Record snap = scale_snapshot(record, address);
    for (const Record& r : sent)
        snap[plu_key(member(r, "plu"))] = Record::array({field(r, "name"), std::llround(number_of(r["price_qepik"]))});
    record[address] = snap;
    // Bytes that are not valid UTF-8 are replaced here; the default handler would throw.
    return record.dump(-1, ' ', false, Record::error_handler_t::replace);
}

std::string scale_status(const Record& item, const Record& snapshot) {
    const std::string key = plu_key(member(item, "PLU No"));
    if (!snapshot.contains(key)) return "new";
    return same_entry(snapshot, key, text_of(member(item, "Name")), qepik_of(member(item, "Unit Price"))) ? "" : "chg";
}

std::string scale_status_text(const std::string& status, const Record& snapshot) {
    // Must come first: against an empty snapshot scale_status reports "new" for each good.
    if (snapshot.empty()) return "—";
    if (status == "new") return "yeni";
    if (status == "chg") return "dəyişib";
    return "✓";
}

Records scale_changed(const Records& records, const Record& snapshot) {
    Records out;
    for (const Record& r : records)
        if (!same_entry(snapshot, plu_key(member(r, "plu")), field(r, "name"), std::llround(number_of(r["price_qepik"]))))
            out.push_back(r);
    return out;
}

std::string scale_upload_question(size_t n, bool only_changed, const std::string& address) {
    const std::string what = only_changed ? "Yalnız dəyişən " + std::to_string(n) + " mal" : std::to_string(n) + " çəki malı";
    return what + " " + address + " ünvanlı tərəziyə yazılsın?\n\nEyni PLU nömrəli köhnə mallar yenilənəcək.";
}

std::string scale_address(const std::string& typed) {
    std::string out;
    // The cast is needed because isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    for (char c : typed)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

}  // namespace varokan::app
