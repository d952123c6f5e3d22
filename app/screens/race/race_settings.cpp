/*
 * Reads and writes the race settings as one JSON text in the store's meta and fetches the
 * rankings. RaceData parses the text anew for each call, so a save by _race_set shows in the next
 * read. _race_rows joins the settings with the store's ranking and, for the cashiers, drops
 * administrators.
 */
#include "app/screens/race/race_settings.h"

#include <cmath>
#include <set>

#include "app/fixed_tables/tables.h"
#include "store/json_text.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

// Off only when the stored value is JSON false.
bool on_unless_false(const Record& v) { return !(v.is_boolean() && !v.get<bool>()); }

// The truth of a stored value: non-zero numbers, non-empty texts, lists and objects.
bool truth(const Record& v) {
    // Any non-empty text counts as true, "0" and "false" included.
    if (v.is_string()) return !v.get_ref<const std::string&>().empty();
    return truth_of(v);
}

// A whole number stored as a float loses its fraction: 50.0 becomes "50", while 50.5 goes through
// text_of. The 1e15 limit keeps the cast within long long.
std::string prize_of(const Record& v) {
    if (!truth(v)) return "";
    std::string text;
    if (v.is_number_float() && std::isfinite(v.get<double>()) &&
        v.get<double>() == std::trunc(v.get<double>()) && std::fabs(v.get<double>()) < 1e15)
        text = std::to_string(static_cast<long long>(v.get<double>()));
    else
        text = text_of(v);
    return cut_chars(text, RACE_PRIZE_CHARS);
}

// Users whose role is exactly Admin or Super (active or not); none when they cannot be listed.
std::set<std::string> administrators(StoreInterface& store) {
    std::set<std::string> out;
    try {
        const Record users = store.list_users();
        for (const Record& u : users.is_array() ? users : Record::array()) {
            const std::string role = text_of(member(u, "role"));
            if (role == "Admin" || role == "Super") out.insert(text_of(member(u, "username")));
        }
    } catch (const std::exception&) {
        // Nobody is left out.
    }
    return out;
}

}  // namespace

// Two readings are used on purpose of the defaults: `pos` and `cashiers` stay on unless JSON false
// is stored, so even a stored 0 leaves them on, while `admins` and `sellers` need a true value.
RaceSettings race_settings_of(const std::string& stored) {
    const Record r = json_or(stored.empty() ? "{}" : stored, Record::object());
    const Record o = r.is_object() ? r : Record::object();
    RaceSettings s;
    s.pos = on_unless_false(member(o, "pos"));
    const Record& period = member(o, "period");
    s.period = period.is_string() ? race_period_of(period.get<std::string>()) : "day";
    s.prize = prize_of(member(o, "prize"));
    s.admins = truth(member(o, "admins"));
    s.cashiers = on_unless_false(member(o, "cashiers"));
    s.sellers = truth(member(o, "sellers"));
    return s;
}

std::string race_settings_text(const RaceSettings& s) {
    return json_line(Record{{"pos", s.pos},
                            {"period", s.period},
                            {"prize", s.prize},
                            {"admins", s.admins},
                            {"cashiers", s.cashiers},
                            {"sellers", s.sellers}});
}

RaceData::RaceData(StoreInterface& store, std::function<void()> invalidate_views)
    : store_(store), invalidate_views_(std::move(invalidate_views)) {}

RaceSettings RaceData::_race_cfg() { return race_settings_of(text_of(store_.get_meta("race_cfg", ""))); }

// Reads, changes and writes the whole text. Keys in `changes` other than the six are skipped, and
// unknown keys in the stored text are not carried over.
void RaceData::_race_set(const Record& changes) {
    RaceSettings s = _race_cfg();
    for (const auto& [key, value] : changes.items()) {
        if (key == "pos") s.pos = truth(value);
        else if (key == "period") s.period = race_period_of(text_of(value));
        else if (key == "prize") s.prize = cut_chars(text_of(value), RACE_PRIZE_CHARS);
        else if (key == "admins") s.admins = truth(value);
        else if (key == "cashiers") s.cashiers = truth(value);
        else if (key == "sellers") s.sellers = truth(value);
    }
    // The save comes first, so that screens built again read the new settings; if it throws, the
    // kept screens are not dropped.
    store_.set_meta("race_cfg", race_settings_text(s));
    if (invalidate_views_) invalidate_views_();
}

bool RaceData::_race_on(const std::string& kind) {
    const RaceSettings s = _race_cfg();
    return kind == "seller" ? s.sellers : s.cashiers;
}

Records RaceData::_race_rows(const std::string& period, const Record& start, const Record& end,
                             const std::string& kind) {
    Records rows;
    RaceSettings s;
    // Covers the settings as well as the query, since reading either can throw.
    try {
        s = _race_cfg();
        const std::string p = period.empty() ? s.period : period;
        rows = kind == "seller" ? store_.seller_race(p, start, end) : store_.cashier_race(p, start, end);
    } catch (const std::exception&) {
        return {};
    }
    if (kind == "seller" || s.admins) return rows;
    const std::set<std::string> admins = administrators(store_);
    Records kept;
    // Filtering keeps the order, so the rows remain ranked: when an administrator was first, the
    // next cashier kept becomes the leader.
    for (Record& r : rows)
        if (!admins.count(text_of(member(r, "username")))) kept.push_back(std::move(r));
    return kept;
}

}  // namespace varokan::app
