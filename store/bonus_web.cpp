// The store's side of the customer bonus page: whether the shop publishes bonuses, each
// customer's code for the page, and the salted phone hash the page knows customers by.
#include <map>
#include <set>
#include <string>

#include "store/bonus_codes.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr size_t BONUS_KEY_CHARS = 32;
constexpr size_t SHOP_CHARS = 150;
constexpr size_t MESSAGE_CHARS = 120;

// An amount of the published list: rounded to the nearest hundredth of the stored double
// (the page's own rule, not the till's half-up money), a zero or missing one as integer 0.
Record page_amount(const Record& v) {
    const double d = py_round(number_of(v), 2);
    return d == 0 ? Record(0) : Record(d);
}

// The latest sale that was not refunded, per customer: its day, total and bonus earned.
std::map<std::string, Record> latest_purchases(Database& db) {
    std::map<std::string, Record> out;
    for (const Record& r : db.query(
             "SELECT customer_id, created_at, total, bonus_earned FROM sales "
             "WHERE customer_id IS NOT NULL AND customer_id != '' AND status != 'refunded' "
             "ORDER BY created_at"))
        out[text_of(r["customer_id"])] = Record{{"ld", cut_chars(text_of(r["created_at"]), 10)},
                                               {"ls", page_amount(r["total"])},
                                               {"lb", page_amount(r["bonus_earned"])}};
    return out;
}

std::string meta_text(DataStore& store, const char* key) {
    const Record v = store.get_meta(key, "");
    return v.is_null() ? "" : text_of(v);
}

}  // namespace

Record DataStore::bonus_web_on() { return text_of(get_meta("bonus_web", "")) == "1"; }

std::string DataStore::bonus_web_key() {
    std::string key = text_of(get_meta("bonus_web_key", ""));
    if (key.size() >= BONUS_KEY_CHARS) return key;
    key = hex_of(random_bytes(BONUS_KEY_CHARS / 2));
    write_meta(conn(), "bonus_web_key", key);
    return key;
}

std::string DataStore::bonus_hash_prefix() {
    const std::string prefix = text_of(get_meta("bonus_hash_prefix", ""));
    if (!prefix.empty()) return prefix;
    // Written once, so that the shop's value holds from then on wherever it is read.
    write_meta(conn(), "bonus_hash_prefix", BONUS_HASH_PREFIX_DEFAULT);
    return BONUS_HASH_PREFIX_DEFAULT;
}

Record DataStore::bonus_code(const Record& cid) { return bonus_code_with(bonus_web_key(), cid); }

Record DataStore::bonus_web_payload() {
    const std::map<std::string, Record> latest = latest_purchases(conn());
    const std::string key = bonus_web_key();
    const std::string prefix = bonus_hash_prefix();
    const Record none = Record{{"ld", ""}, {"ls", 0}, {"lb", 0}};
    Record rows = Record::array();
    std::set<std::string> used;
    for (const Record& c :
         conn().query("SELECT id, phone, bonus FROM customers WHERE active = 1 AND phone != ''")) {
        // Of customers whose phones end in the same nine digits only the first is published.
        const std::string h = bonus_phone_hash_with(prefix, c["phone"]);
        if (h.empty() || !used.insert(h).second) continue;
        const std::string code = bonus_code_with(key, c["id"]);
        const auto found = latest.find(text_of(c["id"]));
        const Record& last = found == latest.end() ? none : found->second;
        rows.push_back(Record{{"h", h},
                              {"c", sha256_hex("QLD8|" + h + "|" + code)},
                              {"b", page_amount(c["bonus"])},
                              {"ld", last["ld"]},
                              {"ls", last["ls"]},
                              {"lb", last["lb"]}});
    }
    return Record{{"shop", cut_chars(meta_text(*this, "business_name"), SHOP_CHARS)},
                  {"rows", rows},
                  {"pct", meta_text(*this, "customer_bonus_pct")},
                  {"msg", cut_chars(meta_text(*this, "bonus_web_msg"), MESSAGE_CHARS)}};
}

Record DataStore::bonus_phone_hash(const Record& phone) {
    // A phone without nine digits has no hash, and needs no salt to say so.
    if (bonus_phone9(phone).empty()) return "";
    return bonus_phone_hash_with(bonus_hash_prefix(), phone);
}

}  // namespace varokan
