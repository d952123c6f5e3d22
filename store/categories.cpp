// Product categories: the stored list of created names (meta `product_categories`), the
// merged list the screens show, the similarity key, and the bulk operations that move
// products between categories and rewrite the stored list.
#include <algorithm>
#include <map>
#include <set>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/reading_order.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

constexpr const char* STORED_KEY = "product_categories";
constexpr const char* RULES_KEY = "cat_rules";
constexpr const char* NAME_LENGTH_ERROR = "Kateqoriyanın adı 1–40 simvol olmalıdır";
constexpr size_t MAX_NAME = 40;

// The stored list; a missing, unreadable or non-list value reads as an empty list.
Texts stored_categories(DataStore& store) {
    std::string text = text_of(store.get_meta(STORED_KEY, ""));
    Record list = json_or(text.empty() ? "[]" : text, Record::array());
    Texts out;
    if (!list.is_array()) return out;
    for (const Record& entry : list) out.push_back(text_of(entry));
    return out;
}

void write_stored_categories(DataStore& store, const Texts& names) {
    store.set_meta(STORED_KEY, json_line(Record(names)));
}

// Distinct non-empty categories of the active products, in reading order.
Texts categories_in_use(const Records& products) {
    std::set<std::string> names;
    for (const Record& p : products) {
        std::string c = text_of(member(p, "category"));
        if (!c.empty()) names.insert(c);
    }
    Texts out(names.begin(), names.end());
    sort_for_reading(out);
    return out;
}

// `names` without exact repeats (first occurrence kept) and, when asked, without empties.
Texts distinct(const Texts& names, bool drop_empty) {
    Texts out;
    std::set<std::string> seen;
    for (const std::string& n : names)
        if ((!drop_empty || !n.empty()) && seen.insert(n).second) out.push_back(n);
    return out;
}

bool contains(const Texts& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A new or renamed category's name: trimmed, 1 to 40 characters.
std::string checked_name(const Record& value) {
    std::string name = trim(text_of(value));
    if (name.empty() || char_count(name) > MAX_NAME) throw ValidationError(NAME_LENGTH_ERROR);
    return name;
}

// Moves the category rule of `from` to `to` unless `to` has a rule of its own (then the
// rule of `from` stays where it was).
void move_category_rule(DataStore& store, const std::string& from, const std::string& to) {
    Record rules = json_or(text_of(store.get_meta(RULES_KEY, "")), Record::object());
    if (!rules.is_object() || !rules.contains(from)) return;
    if (rules.contains(to) && !rules[to].is_null()) return;
    Record rule = rules[from];
    rules.erase(from);
    rules[to] = rule;
    write_meta(store.conn(), RULES_KEY, json_line(rules));
}

// A bulk category name: spaces collapsed, cut to 40 characters, "Digər" when empty.
// The cut is trimmed again so that no stored name ends in a space.
std::string normal_category(const Record& value) {
    std::string name = trim(cut_chars(collapse_spaces(text_of(value)), MAX_NAME));
    return name.empty() ? "Digər" : name;
}

// The entry of `names` written differently from `name` but with its key, else `name`.
std::string existing_form(const Texts& names, const std::string& name) {
    const std::string key = category_key(name);
    for (const std::string& n : names)
        if (category_key(n) == key) return n;
    return name;
}

std::map<std::string, int64_t> product_counts(const Records& products) {
    std::map<std::string, int64_t> counts;
    for (const Record& p : products) {
        std::string c = text_of(member(p, "category"));
        if (!c.empty()) ++counts[c];
    }
    return counts;
}

// The move of every product (archived ones included) from one category to another.
int64_t move_products(Database& db, const std::string& from, const std::string& to) {
    return db.run("UPDATE products SET category = ? WHERE category = ?", {to, from});
}

}  // namespace

Texts DataStore::product_categories() {
    Texts chain = stored_categories(*this);
    for (const std::string& name : categories_in_use(*products())) chain.push_back(name);
    return distinct(chain, true);
}

std::string DataStore::category_key(const Record& name) { return varokan::category_key(name); }

std::string DataStore::add_product_category(const Record& name) {
    const std::string chosen = checked_name(name);
    const std::string folded = pylower(chosen);
    for (const std::string& existing : product_categories())
        if (pylower(existing) == folded) throw ValidationError("Bu kateqoriya artıq var");
    Texts stored = stored_categories(*this);
    stored.push_back(chosen);
    write_stored_categories(*this, stored);
    audit("Kateqoriya yaradıldı", chosen);
    return chosen;
}

Record DataStore::similar_categories() {
    const std::map<std::string, int64_t> counts = product_counts(*products());
    // Groups in the order their keys first occur in the merged list.
    std::vector<std::string> keys;
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>> groups;
    for (const std::string& name : product_categories()) {
        const std::string key = varokan::category_key(name);
        auto [it, fresh] = groups.try_emplace(key);
        if (fresh) keys.push_back(key);
        auto c = counts.find(name);
        it->second.emplace_back(name, c == counts.end() ? 0 : c->second);
    }
    Record out = Record::array();
    for (const std::string& key : keys) {
        auto& group = groups[key];
        if (group.size() < 2) continue;
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        Record pairs = Record::array();
        for (const auto& [name, count] : group) pairs.push_back(Record::array({name, count}));
        out.push_back(pairs);
    }
    return out;
}

int64_t DataStore::set_products_category(const Record& pids, const Record& category) {
    const std::string name = existing_form(product_categories(), normal_category(category));
    const Texts ids = active_product_ids(pids);
    if (ids.empty()) return 0;
    std::vector<Params> rows;
    for (const std::string& id : ids) rows.push_back({name, id});
    conn().transaction(
        [&] { conn().run_many("UPDATE products SET category = ? WHERE id = ?", rows); });
    reload_products();
    const int64_t count = static_cast<int64_t>(ids.size());
    audit("Kateqoriya dəyişdi (toplu)", std::to_string(count) + " mal → " + name);
    return count;
}

int64_t DataStore::rename_category(const Record& old, const Record& new_) {
    const std::string from = trim(text_of(old));
    const std::string to = checked_name(new_);
    if (from.empty() || from == to) return 0;
    int64_t count = 0;
    conn().transaction([&] {
        count = move_products(conn(), from, to);
        move_category_rule(*this, from, to);
        Texts stored = stored_categories(*this);
        if (!contains(stored, from)) stored.push_back(from);
        std::replace(stored.begin(), stored.end(), from, to);
        write_stored_categories(*this, distinct(stored, false));
    });
    reload_products();
    audit("Kateqoriyanın adı dəyişdi", from + " → " + to + " (" + std::to_string(count) + " mal)");
    return count;
}

int64_t DataStore::merge_categories(const Record& target, const Record& sources) {
    // Without a name to keep there is nothing to merge into: nothing changes.
    const std::string into = trim(text_of(target));
    if (into.empty()) return 0;
    Texts from;
    for (const Record& s : sources.is_array() ? sources : Record::array({sources})) {
        std::string name = text_of(s);
        if (!name.empty() && name != into) from.push_back(name);
    }
    from = distinct(from, true);
    if (from.empty()) return 0;
    int64_t count = 0;
    conn().transaction([&] {
        for (const std::string& name : from) count += move_products(conn(), name, into);
        // The target takes the discount and bonus rule of the first source that has one,
        // unless it has its own: the merged goods keep the rule they were sold under.
        for (const std::string& name : from) move_category_rule(*this, name, into);
        Texts stored;
        for (const std::string& name : stored_categories(*this))
            if (!contains(from, name)) stored.push_back(name);
        if (!contains(stored, into)) stored.push_back(into);
        write_stored_categories(*this, stored);
    });
    reload_products();
    std::string joined;
    for (const std::string& name : from) joined += (joined.empty() ? "" : ", ") + name;
    audit("Kateqoriyalar birləşdirildi",
          joined + " → " + into + " (" + std::to_string(count) + " mal)");
    return count;
}

}  // namespace varokan
