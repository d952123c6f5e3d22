// Settings of sales and pricing held in the meta table: the automatic promotion, the
// customer and seller bonus percents, the category rules, the per-product seller bonus
// rules and the few till switches (credit, negative stock, returns).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/audit_rules.h"
#include "store/data_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// A number typed by the user: decimal notation with a point or a comma, surrounding
// blanks allowed, no value or an empty text meaning 0. Nothing when it is not a finite
// number: "nan" and "inf" are refused, so they never reach the range checks or the meta
// table.
std::optional<double> typed_number(const Record& v) {
    if (v.is_null()) return 0.0;
    if (v.is_number()) {
        const double d = v.get<double>();
        return std::isfinite(d) ? std::optional<double>(d + 0.0) : std::nullopt;
    }
    if (!v.is_string()) return std::nullopt;
    std::string s = trim(v.get_ref<const std::string&>());
    if (s.empty()) return 0.0;
    std::replace(s.begin(), s.end(), ',', '.');
    if (s.find_first_of("xX") != std::string::npos) return std::nullopt;  // no hex numbers
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0' || !std::isfinite(d)) return std::nullopt;
    return d + 0.0;  // "-0" is stored as "0"
}

// A number read back from the store: numbers and numeric texts as they are; no value,
// an empty text or anything unreadable gives nothing.
std::optional<double> stored_number(const Record& v) {
    if (v.is_null()) return 0.0;
    if (!v.is_number() && !v.is_string()) return std::nullopt;
    const double d = number_of(v, NAN);
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// A meta setting read as a number; missing, empty or unreadable gives 0.
double meta_number(DataStore& ds, const std::string& key) {
    return stored_number(ds.get_meta(key, "0")).value_or(0.0);
}

bool meta_is_one(DataStore& ds, const std::string& key) {
    return text_of(ds.get_meta(key, "0")) == "1";
}

// The JSON object stored under a meta key; anything else gives an empty object.
Record meta_object(DataStore& ds, const std::string& key) {
    Record v = json_or(text_of(ds.get_meta(key, "")), Record::object());
    return v.is_object() ? v : Record::object();
}

// The bonus settings in the order they are checked and saved.
// The minimum receipt is an amount of money: kept to the qəpik and written in full, where
// the percents take the general number form.
struct BonusField {
    const char* meta_key;
    const char* result_key;
    double bound;
    bool money;
};
constexpr BonusField BONUS_FIELDS[] = {
    {"customer_bonus_pct", "customer_pct", 50.0, false},
    {"customer_bonus_min", "customer_min", 1000000.0, true},
    {"cashier_bonus_pct", "cashier_pct", 50.0, false},
};

std::string bonus_text(const BonusField& f, double v) {
    return f.money ? short_money(v) : _fmt(v);
}

// One stored category rule with its values held in range, or nothing when it cannot be
// read or gives neither a discount nor a bonus.
std::optional<Record> category_rule(const Record& stored) {
    if (!stored.is_object()) return std::nullopt;
    const auto disc = stored_number(member(stored, "disc"));
    const auto bonus = stored_number(member(stored, "bonus"));
    if (!disc || !bonus) return std::nullopt;
    const double d = std::clamp(*disc, 0.0, 100.0);
    const double b = std::clamp(*bonus, 0.0, 50.0);
    if (d <= 0 && b <= 0) return std::nullopt;
    return Record{{"disc", d}, {"bonus", b}};
}

// One stored seller bonus rule: {"amt": money per unit} or {"pct": percent of the net},
// or nothing when it is unreadable or gives no bonus.
std::optional<Record> seller_rule(const Record& stored) {
    if (!stored.is_object()) return std::nullopt;
    if (stored.contains("amt")) {
        const auto amt = stored_number(stored["amt"]);
        if (!amt) return std::nullopt;
        if (*amt > 0) return Record{{"amt", round2(*amt)}};
    }
    const auto pct = stored_number(member(stored, "pct"));
    if (!pct || *pct <= 0) return std::nullopt;
    return Record{{"pct", std::min(round2(*pct), 100.0)}};
}

}  // namespace

// ---- automatic promotion ----

Record DataStore::promo_settings() {
    return Record{{"active", meta_is_one(*this, "promo_active")},
                  {"pct", meta_number(*this, "promo_pct")}};
}

std::optional<std::string> DataStore::save_promo(const Record& active, const Record& pct) {
    const auto v = typed_number(pct);
    if (!v) return "Faizi rəqəmlə yazın.";
    if (*v < 0 || *v > 99) return "Faiz 0 ilə 99 arasında olmalıdır.";
    const bool on = truth_of(active);
    if (on && *v <= 0) return "Endirimi aktiv etmək üçün faiz 0-dan böyük olmalıdır.";
    conn().transaction([&] {
        write_meta(conn(), "promo_active", on ? "1" : "0");
        write_meta(conn(), "promo_pct", _fmt(*v));
    });
    return std::nullopt;
}

double DataStore::promo_pct() {
    const Record s = promo_settings();
    const double pct = s["pct"].get<double>();
    if (!s["active"].get<bool>() || pct <= 0 || !feature("promo_discount")) return 0.0;
    return pct;
}

// ---- customer and seller bonus percents ----

Record DataStore::bonus_settings() {
    Record out = Record::object();
    for (const BonusField& f : BONUS_FIELDS) out[f.result_key] = meta_number(*this, f.meta_key);
    return out;
}

std::optional<std::string> DataStore::save_bonus_settings(const Record& customer_pct,
                                                          const Record& customer_min,
                                                          const Record& cashier_pct) {
    const Record* given[] = {&customer_pct, &customer_min, &cashier_pct};
    std::vector<std::pair<std::string, std::string>> writes;
    for (size_t i = 0; i < std::size(BONUS_FIELDS); ++i) {
        if (given[i]->is_null()) continue;
        const auto v = typed_number(*given[i]);
        if (!v) return "Bonus xanalarına yalnız rəqəm yazın.";
        const BonusField& f = BONUS_FIELDS[i];
        const double value = f.money ? money(*v) : *v;
        if (value < 0 || value > f.bound)
            return "Dəyər 0 ilə " + bonus_text(f, f.bound) + " arasında olmalıdır.";
        writes.emplace_back(f.meta_key, bonus_text(f, value));
    }
    conn().transaction([&] {
        for (const auto& [key, text] : writes) write_meta(conn(), key, text);
    });
    return std::nullopt;
}

// ---- category rules ----

Record DataStore::cat_rules() {
    Record out = Record::object();
    const Record stored_rules = meta_object(*this, "cat_rules");
    for (const auto& [name, stored] : stored_rules.items()) {
        if (auto rule = category_rule(stored)) out[name] = std::move(*rule);
    }
    return out;
}

bool DataStore::set_cat_rule(const Record& cat, const Record& disc, const Record& bonus) {
    const std::string name = trim(text_of(cat));
    if (name.empty()) throw ValidationError("Kateqoriya seçilməyib");
    const auto d = typed_number(disc);
    const auto b = typed_number(bonus);
    if (!d || !b) throw ValidationError("Faizi rəqəmlə yazın");
    if (*d < 0 || *d > 100 || *b < 0 || *b > 50)
        throw ValidationError("Endirim 0–100%, bonus 0–50% ola bilər");
    const double disc2 = round2(*d);
    const double bonus2 = round2(*b);
    conn().transaction([&] {
        Record rules = cat_rules();
        if (disc2 > 0 || bonus2 > 0)
            rules[name] = Record{{"disc", disc2}, {"bonus", bonus2}};
        else
            rules.erase(name);
        write_meta(conn(), "cat_rules", json_line(rules));
    });
    return true;
}

// ---- per-product seller bonus rules ----

Record DataStore::seller_bonus_items() {
    Record out = Record::object();
    const Record stored_items = meta_object(*this, "seller_bonus_items");
    for (const auto& [pid, stored] : stored_items.items()) {
        if (auto rule = seller_rule(stored)) out[pid] = std::move(*rule);
    }
    return out;
}

bool DataStore::set_seller_bonus_item(const Record& pid, const std::string& kind,
                                      const Record& value) {
    const auto v = typed_number(value);
    if (!v) throw ValidationError("Rəqəm yazın");
    // Any kind but "amt" is stored, and so checked, as a percent.
    const bool per_unit = kind == "amt";
    if (*v < 0 || (!per_unit && *v > 100) || *v > 100000) throw ValidationError("Səhv dəyər");
    const double amount = round2(*v);
    const std::string key = text_of(pid);
    conn().transaction([&] {
        Record items = seller_bonus_items();
        if (amount > 0)
            items[key] = Record{{per_unit ? "amt" : "pct", amount}};
        else
            items.erase(key);
        write_meta(conn(), "seller_bonus_items", json_line(items));
    });
    return true;
}

// ---- till switches ----

bool DataStore::pos_credit_on() {
    const std::string set = text_of(get_meta("pos_credit", ""));
    if (set == "1") return true;
    if (set == "0") return false;
    try {
        return !conn().scalar("SELECT 1 FROM sales WHERE credit_part > 0 LIMIT 1").is_null();
    } catch (const std::exception&) {
        return false;
    }
}

bool DataStore::allow_negative_stock() { return meta_is_one(*this, "allow_negative_stock"); }

bool DataStore::return_enabled() {
    return !text_of(get_meta("return_code_hash", "")).empty() ||
           !text_of(get_meta("return_card_hash", "")).empty();
}

}  // namespace varokan
