/*
 * Keeps the state of the phone link as JSON texts in the store's meta values and turns waiting
 * stock counts into one inventory document. A count enters through store_count, which appends it
 * to the waiting list and remembers its id. plan_counts later splits that list and merges the
 * chosen part per product, and apply_counts books the result and writes back what is left. Pairing
 * data lives in two separate maps, and a device has a usable key only while it is in both. Each
 * change reads a whole value, edits the copy and writes it back, so two changes to the same value
 * must not overlap.
 */
#include "net/vrbridge.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

#include "store/clock.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/money.h"
#include "store/phone_devices.h"
#include "store/phone_sale.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::net::vrbridge {

namespace {

constexpr size_t CID_CHARS = 24;
constexpr size_t ZONE_CHARS = 40;
constexpr size_t NOTE_CHARS = 200;
constexpr size_t DEVICE_NAME_CHARS = 40;
// Enough of a product's newest moves to reach back to any count still waiting.
constexpr int LEDGER_ROWS = 1000000;

Record meta_json(StoreInterface& store, const char* key, Record fallback) {
    return json_or(text_of(store.get_meta(key, "")), std::move(fallback));
}

// A stored value of another JSON type is replaced by an empty object, so callers can look up and
// add keys without checking the type first.
Record meta_map(StoreInterface& store, const char* key) {
    Record m = meta_json(store, key, Record::object());
    return m.is_object() ? m : Record::object();
}

Records meta_list(StoreInterface& store, const char* key) {
    const Record list = meta_json(store, key, Record::array());
    Records out;
    if (list.is_array())
        for (const Record& r : list) out.push_back(r);
    return out;
}

void set_meta_json(StoreInterface& store, const char* key, const Record& value) {
    store.set_meta(key, value.dump());
}

double round3(double v) { return py_round(v, 3); }

// The product's stock change (in less out) by the moves recorded after `ts`.
double moves_after(StoreInterface& store, const std::string& pid, const std::string& ts) {
    const Record ledger = store.product_ledger(pid, LEDGER_ROWS);
    double change = 0;
    // The times are compared as texts, which follows time order only while both sides use the same
    // layout. The comparison is strict: a move stamped exactly `ts` is taken as already seen by
    // the count. With 5 in and 2 out after `ts` the change is 3.
    for (const Record& row : member(ledger, "rows"))
        if (field(row, "at") > ts) change += number_of(member(row, "in")) - number_of(member(row, "out"));
    return change;
}

// When the count was stored, to the microsecond ("at"; "ts" keeps only the second, and
// moves within that second would fall on the wrong side of it).
std::string count_time(const Record& c) {
    const std::string at = field(c, "at");
    return at.empty() ? field(c, "ts") : at;
}

// Recognises the refusal by words in its message, in lower case: one for a difference, one for
// empty. The store's wording is therefore part of the contract; a message without either word
// makes apply_counts rethrow and leave the counts waiting.
bool count_refusal_means_nothing(const std::exception& e) {
    const std::string low = pylower(e.what());
    return low.find("fərq") != std::string::npos || low.find("boş") != std::string::npos;
}

// The lines of a count message that name active products, each {id, n} to 3 decimals.
Record count_items(StoreInterface& store, const Record& items) {
    const PhoneProducts products(store);
    Record out = Record::array();
    if (!items.is_array()) return out;
    for (const Record& line : items) {
        const std::string id = text_of(member(line, "id"));
        // NAN is the fallback, so a value that yields it fails the isfinite test and only that
        // line is dropped. A count of 0 is kept, since finding none is a valid result. An id given
        // twice stays as two lines, which plan_counts adds up.
        const double n = phone_number(member(line, "n"), NAN);
        if (!products.find(id) || !std::isfinite(n) || n < 0) continue;
        out.push_back(Record{{"id", id}, {"n", round3(n)}});
    }
    return out;
}

bool holds(const Records& list, const char* key, const std::string& value) {
    return std::any_of(list.begin(), list.end(), [&](const Record& r) { return field(r, key) == value; });
}

}  // namespace

double bridge_seconds() { return std::chrono::duration<double>(now().time_since_epoch()).count(); }

Record devices(StoreInterface& store) { return meta_map(store, DEVS_KEY); }

Records counts(StoreInterface& store) { return meta_list(store, COUNTS_KEY); }

void set_counts(StoreInterface& store, const Records& list) {
    set_meta_json(store, COUNTS_KEY, Record(list));
}

CountPlan plan_counts(StoreInterface& store, const Texts& cids) {
    // The set makes repeated cids harmless, and a cid that matches no waiting count simply chooses
    // nothing.
    const std::set<std::string> wanted(cids.begin(), cids.end());
    CountPlan plan;
    for (const Record& c : counts(store)) (wanted.count(field(c, "cid")) ? plan.chosen : plan.kept).push_back(c);
    std::map<std::string, size_t> at;           // product id -> its place in plan.products
    std::map<std::string, std::string> latest;  // the latest count time of each product
    std::set<std::string> zones;
    // Example: one count finds 3 of a product at 10:00 and another finds 2 at 11:00, then 1 is
    // sold at 11:30. The total counted is 5, the latest time is 11:00, and the stock to set is 4.
    for (const Record& c : plan.chosen) {
        zones.insert(field(c, "zone"));
        for (const Record& line : member(c, "items")) {
            const std::string pid = text_of(member(line, "id"));
            // For a product met before, emplace changes nothing and returns its existing place.
            // The map holds an index and the reference below is taken after push_back, because
            // growing the vector may move its elements.
            auto [it, fresh] = at.emplace(pid, plan.products.size());
            if (fresh) plan.products.push_back(CountedProduct{pid, 0, 0});
            CountedProduct& p = plan.products[it->second];
            p.counted = round3(p.counted + number_of(member(line, "n")));
            // A new entry starts as an empty text, which sorts before every time, so the first
            // count's time always replaces it.
            latest[pid] = std::max(latest[pid], count_time(c));
        }
    }
    for (CountedProduct& p : plan.products)
        p.now = std::max(0.0, round3(p.counted + moves_after(store, p.pid, latest[p.pid])));
    plan.zones.assign(zones.begin(), zones.end());
    return plan;
}

std::optional<std::string> apply_counts(StoreInterface& store, const Texts& cids,
                                        const std::string& user, const std::string& username) {
    const CountPlan plan = plan_counts(store, cids);
    if (plan.chosen.empty()) throw ValidationError("Sayım seçilməyib");
    Record items = Record::array();
    // The document receives the moved-on stock as its counted amount, not the raw sum from the
    // phones.
    for (const CountedProduct& p : plan.products) items.push_back(Record{{"product_id", p.pid}, {"counted", p.now}});
    std::string joined;
    for (const std::string& z : plan.zones) joined += (joined.empty() ? "" : ", ") + z;
    const std::string note = cut_chars("📱 Telefon sayımı: " + joined, NOTE_CHARS);

    std::optional<std::string> id;
    // A refusal that only says there is nothing to change is swallowed: the id stays empty and the
    // counts still leave the list. Any other error passes through before the list is touched, so
    // the counts keep waiting.
    try {
        id = store.add_stock_doc("inventory", items, nullptr, "", note, user, username, "");
    } catch (const ValidationError& e) {
        if (!count_refusal_means_nothing(e)) throw;
    }
    set_counts(store, plan.kept);
    return id;
}

bool store_count(StoreInterface& store, const std::string& dev, const Record& user,
                 const Record& msg) {
    const std::string username = field(user, "username");
    if (!mobile_can_receive(store, username)) throw PermissionError("Sayım etmək hüququnuz yoxdur");
    // The cid is cleaned and cut before it is compared or stored, so a repeat of the same message
    // gives the same text in both lists.
    const std::string cid = cut_chars(letters_and_numbers(text_of(member(msg, "cid"))), CID_CHARS);
    if (cid.empty()) throw ValidationError("Sayımın nömrəsi yoxdur");
    Records waiting = counts(store);
    Records handled = meta_list(store, CIDS_KEY);
    // Both lists are searched because the handled ids are trimmed to the newest CIDS_KEPT, while a
    // count may still be waiting. This also comes before the limit check, so a repeat of a stored
    // count returns false even when the list is full.
    const bool seen = holds(waiting, "cid", cid) ||
                      std::any_of(handled.begin(), handled.end(), [&](const Record& c) { return text_of(c) == cid; });
    if (seen) return false;
    if (waiting.size() >= COUNTS_MAX) throw ValidationError(COUNTS_FULL);
    Record items = count_items(store, member(msg, "items"));
    if (items.empty()) throw ValidationError("Sayımda mal yoxdur");
    std::string zone = cut_chars(collapse_spaces(text_of(member(msg, "zone"))), ZONE_CHARS);
    // One reading of the clock feeds both "ts" and "at", so the two can't disagree about the
    // second.
    const TimePoint stored_at = now();
    waiting.push_back(Record{{"cid", cid},
                             {"dev", dev},
                             {"user", username},
                             {"uname", field(user, "full_name")},
                             {"zone", zone.empty() ? "—" : zone},
                             {"ts", iso_seconds(stored_at)},
                             {"items", std::move(items)},
                             {"at", iso_micro(stored_at)}});
    // The count is written before its id is remembered. If the second write fails, a repeat is
    // still found in the waiting list.
    set_counts(store, waiting);
    handled.push_back(cid);
    // Drops from the front, where the oldest ids are: with 5001 ids exactly one goes.
    if (handled.size() > CIDS_KEPT) handled.erase(handled.begin(), handled.end() - CIDS_KEPT);
    set_meta_json(store, CIDS_KEY, Record(handled));
    return true;
}

std::optional<std::string> device_key(StoreInterface& store, const std::string& dev) {
    // The device entry is required as well as the key, so a key left without its device counts as
    // unpaired. Text that doesn't decode, or decodes to another length than 32 bytes, also gives
    // nothing.
    if (dev.empty() || !devices(store).contains(dev)) return std::nullopt;
    const Record keys = meta_map(store, KEYS_KEY);
    if (!keys.contains(dev)) return std::nullopt;
    std::optional<std::string> key = base64_decode(text_of(keys[dev]));
    if (!key || key->size() != 32) return std::nullopt;
    return key;
}

void bind_device(StoreInterface& store, const std::string& dev, const std::string& username,
                 const std::string& name, const std::string& key) {
    Record devs = devices(store);
    Record keys = meta_map(store, KEYS_KEY);
    const std::string shown = cut_chars(collapse_spaces(name), DEVICE_NAME_CHARS);
    devs[dev] = Record{{"user", username}, {"name", shown.empty() ? "Telefon" : shown}, {"at", iso_seconds(now())}};
    keys[dev] = base64_encode(key);
    // The key goes in before the device. Stopping between the two writes leaves a key without a
    // device, which device_key ignores. Binding a known device id replaces its user, name and key.
    set_meta_json(store, KEYS_KEY, keys);
    set_meta_json(store, DEVS_KEY, devs);
}

bool forget_device(StoreInterface& store, const std::string& dev) {
    Record devs = devices(store);
    Record keys = meta_map(store, KEYS_KEY);
    // Read before the erase, which would otherwise make the answer false each time. Erasing an
    // absent id is harmless.
    const bool had = devs.contains(dev);
    devs.erase(dev);
    keys.erase(dev);
    set_meta_json(store, DEVS_KEY, devs);  // the device first: without it the key opens nothing
    set_meta_json(store, KEYS_KEY, keys);
    return had;
}

RelayLogin relay_login(StoreInterface& store) {
    const Record r = meta_map(store, RELAY_KEY);
    return {field(r, "shop"), field(r, "token")};
}

void set_relay_login(StoreInterface& store, const RelayLogin& login) {
    set_meta_json(store, RELAY_KEY, Record{{"shop", login.shop}, {"token", login.token}});
}

}  // namespace varokan::net::vrbridge
