// The store's side of the customer bonus page: whether the shop publishes bonuses, each
// customer's code for the page, and the salted phone hash the page knows customers by.
#include "store/bonus_codes.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/meta_table.h"

namespace varokan {

namespace {

constexpr size_t BONUS_KEY_CHARS = 32;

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

Record DataStore::bonus_phone_hash(const Record& phone) {
    // A phone without nine digits has no hash, and needs no salt to say so.
    if (bonus_phone9(phone).empty()) return "";
    return bonus_phone_hash_with(bonus_hash_prefix(), phone);
}

}  // namespace varokan
