// Size grids: which are switched on and which sizes each offers (two meta settings read
// afresh at every call), the one order of sizes, and the grid a bare list of sizes suits.
#include <algorithm>

#include "clothing/store/geyim_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/text_fold.h"

namespace varokan::clothing {

namespace {

// A meta value decoded as JSON; absent, empty or broken text gives `fallback`.
Record meta_json(GeyimStore& store, const char* key, const Record& fallback) {
    const std::string text = text_of(store.get_meta(key, ""));
    if (text.empty()) return fallback;
    return json_or(text, fallback);
}

// The custom size lists: an object, or an empty one for anything else.
Record custom_sizes(GeyimStore& store) {
    Record stored = meta_json(store, "gy_grid_sizes", Record::object());
    return stored.is_object() ? stored : Record::object();
}

// Both ends belong to the range.
struct GuessRange {
    long long low, high;
    const char* grid;
};
// The ranges overlap, so their order decides: the first that holds every number wins. 40 and 42
// give "ayaqqabi", 46 and 50 give "kisi", 38 and 50 give "qadin", 28 and 30 give "cins".
const GuessRange GUESS_RANGES[] = {
    {34, 47, "ayaqqabi"}, {44, 60, "kisi"}, {36, 52, "qadin"}, {24, 40, "cins"}};

}  // namespace

// Grids come in the order of GY_GRIDS, whatever the order of the stored codes; stored codes not
// found there are ignored. The defaults apply only when no array is stored, so a stored empty
// array means that all are off.
Records GeyimStore::gy_grids(bool active_only) {
    Record on = meta_json(*this, "gy_grids", nullptr);
    if (!on.is_array()) on = Record(GY_DEFAULT_GRIDS);
    const Record custom = custom_sizes(*this);
    Records out;
    for (const Grid& g : GY_GRIDS) {
        const bool active = std::find(on.begin(), on.end(), Record(g.code)) != on.end();
        if (active_only && !active) continue;
        const Record& own = member(custom, g.code);
        // A custom list replaces the built-in one as a whole; an empty one is passed over.
        Record sizes = own.is_array() && !own.empty() ? own : Record(g.sizes);
        out.push_back({{"code", g.code}, {"title", g.title}, {"sizes", sizes}, {"active", active}});
    }
    return out;
}

// A null `active` or `sizes` leaves that setting as it is.
void GeyimStore::gy_save_grid(const std::string& code, const Record& active, const Record& sizes) {
    const Grid* grid = grid_of(code);
    if (!grid) throw ValidationError("Naməlum ölçü cədvəli");
    Texts on;
    for (const Record& g : gy_grids(false))
        if (g["active"].get<bool>()) on.push_back(text_of(g["code"]));
    if (!active.is_null()) {
        // Removed before it may be added again, so a code cannot stand in the list twice. Its move
        // to the end has no effect on gy_grids.
        on.erase(std::remove(on.begin(), on.end(), code), on.end());
        if (truth_of(active)) on.push_back(code);
        // Checked before the setting is written, so the last active grid cannot be switched off.
        if (on.empty()) throw ValidationError("Ən azı bir ölçü cədvəli aktiv olmalıdır");
        set_meta("gy_grids", json_line(Record(on)));
    }
    Texts split;
    if (!sizes.is_null()) {
        split = _split_list(sizes);
        if (split.empty()) throw ValidationError("Ölçüləri vergüllə yazın (məs. S, M, L)");
        Record custom = custom_sizes(*this);
        // A list equal to the built-in one is kept as no entry at all, so the grid follows
        // GY_GRIDS again.
        if (split == grid->sizes)
            custom.erase(code);
        else
            custom[code] = split;
        set_meta("gy_grid_sizes", json_line(custom));
    }
    const bool is_on = std::find(on.begin(), on.end(), code) != on.end();
    std::string details = grid->title + ": " + (is_on ? "aktiv" : "bağlı");
    if (!sizes.is_null()) {
        details += " · ";
        for (size_t i = 0; i < split.size(); ++i) details += (i ? ", " : "") + split[i];
    }
    audit("Ölçü cədvəli", details);
}

// Searches switched-off grids too, so models using one keep their order of sizes. An unknown grid
// gives an empty list.
Texts GeyimStore::gy_size_order(const std::string& grid) {
    for (const Record& g : gy_grids(false))
        if (g["code"] == grid) return g["sizes"].get<Texts>();
    return {};
}

SizeOrder GeyimStore::_size_key(const std::string& grid) { return SizeOrder(gy_size_order(grid)); }

// Repeats are dropped by exact text before sorting; anything but an array gives an empty list.
Texts GeyimStore::gy_sizes_sorted(const std::string& grid, const Record& sizes) {
    Texts distinct;
    if (sizes.is_array())
        for (const Record& s : sizes) {
            const std::string t = text_of(s);
            if (std::find(distinct.begin(), distinct.end(), t) == distinct.end())
                distinct.push_back(t);
        }
    return _size_key(grid).sorted(std::move(distinct));
}

// Blank labels are ignored. No label, or a single one meaning "one size", gives "tek"; a label
// that is not all digits, as in "42, XL", gives "geyim"; numbers go through the ranges, and those
// fitting none, such as 92, 98, 104, give "usaq".
std::string GeyimStore::_gy_guess_grid(const Record& sizes) {
    Texts labels;
    if (sizes.is_array())
        for (const Record& s : sizes)
            if (std::string t = trim(text_of(s)); !t.empty()) labels.push_back(t);
    if (labels.empty()) return "tek";
    if (labels.size() == 1) {
        const std::string lower = pylower(labels[0]);
        if (lower == "tək ölçü" || lower == "tek" || lower == "-") return "tek";
    }
    if (!std::all_of(labels.begin(), labels.end(), all_digits)) return "geyim";
    std::vector<long long> numbers;
    for (const std::string& l : labels) {
        // Leading zeros are allowed; a label too long for a number lies in no range.
        const std::string digits = l.substr(std::min(l.find_first_not_of('0'), l.size()));
        // At most six digits reach stoll, so it cannot overflow; 1000000 lies above every range.
        // "0042" becomes 42, and "000" is stripped to nothing and counts as 0.
        numbers.push_back(digits.size() > 6 ? 1000000 : (digits.empty() ? 0 : std::stoll(digits)));
    }
    for (const GuessRange& r : GUESS_RANGES)
        if (std::all_of(numbers.begin(), numbers.end(),
                        [&](long long n) { return n >= r.low && n <= r.high; }))
            return r.grid;
    return "usaq";
}

}  // namespace varokan::clothing
