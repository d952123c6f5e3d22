/*
 * Works out which screen sections a login may open. The shop's mode picks one of two fixed tables
 * and the user's base role a row in it; a section list stored for the role replaces that row, and
 * the switched-off sections are then taken out. The result is built anew from the store on each
 * call, and the yes-or-no check is a lookup in that same list.
 */
#include "store/screen_sections.h"

#include <algorithm>

#include "store/data_store.h"
#include "store/refund_rights.h"
#include "store/text_fold.h"

namespace varokan {

const Texts ADMIN_ONLY_SECTIONS = {"users", "settings", "audit"};

namespace {

const Texts ADMIN_KEEPS = {"users", "settings"};
const Texts TILL_ALONE = {"pos"};

bool has(const Texts& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The result refers into `table` or to a constant, so it holds only as long as the table does. A
// role without a row gets the till alone.
const Texts& row_of(const RoleSections& table, const std::string& role) {
    for (const auto& [name, sections] : table)
        if (name == role) return sections;
    return TILL_ALONE;
}

// The role's own list walked in the administrator's row order.
Texts custom_sections(const RoleSections& table, const std::string& base, const Texts& custom,
                      const Texts& hidden) {
    Texts out;
    // Walking this row instead of `custom` drops repeats and any name the row lacks, such as
    // "service". For a retail Operator, a custom list of settings, pos, audit, pos gives just pos.
    for (const std::string& s : row_of(table, "Admin")) {
        if (!has(custom, s) || has(hidden, s)) continue;
        if (base != "Admin" && has(ADMIN_ONLY_SECTIONS, s)) continue;
        out.push_back(s);
    }
    // These two come back even when hidden or left out of the list: a custom list of only pos
    // becomes pos, users, settings.
    if (base == "Admin")
        for (const std::string& s : ADMIN_KEEPS)
            if (!has(out, s)) out.push_back(s);
    return out;
}

}  // namespace

Texts text_items(const Record& list) {
    Texts out;
    if (!list.is_array()) return out;
    for (const Record& v : list)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

const RoleSections& RETAIL_ROLE_SECTIONS() {
    static const RoleSections table = {
        {"Admin",
         {"dashboard", "reports",   "pos",        "history",   "shifts",     "receiving", "whmove",
          "suppliers", "expenses",  "safe",       "documents", "inventory",  "stockdocs", "users",
          "settings",  "customers", "gift_cards", "audit",     "labelprint", "products"}},
        {"Super", {"dashboard", "reports",    "pos",      "history", "shifts",    "receiving",
                   "whmove",    "suppliers",  "expenses", "safe",    "documents", "inventory",
                   "stockdocs", "users",      "settings", "service", "customers", "gift_cards",
                   "audit",     "labelprint", "products"}},
        {"Kassir", {"pos", "history", "shifts"}},
        {"Operator",
         {"pos", "history", "shifts", "receiving", "whmove", "suppliers", "documents", "inventory",
          "stockdocs", "customers", "gift_cards", "labelprint", "products"}},
    };
    return table;
}

const RoleSections& RESTAURANT_ROLE_SECTIONS() {
    static const RoleSections table = [] {
        const Texts all = {"home",      "frontoffice", "products", "recipes",   "receiving",
                           "stockdocs", "stock",       "rep_cash", "rep_sales", "rep_stock",
                           "fo_setup",  "suppliers",   "users",    "settings",  "audit"};
        Texts super = all;
        super.push_back("service");
        return RoleSections{
            {"Admin", all},
            {"Super", super},
            {"Operator",
             {"home", "products", "recipes", "receiving", "stockdocs", "stock", "rep_stock",
              "suppliers"}},
            {"Kassir", {"home", "frontoffice"}},
        };
    }();
    return table;
}

const RoleSections& role_sections_of_mode(const std::string& mode) {
    return mode == "restoran" ? RESTAURANT_ROLE_SECTIONS() : RETAIL_ROLE_SECTIONS();
}

Texts role_sections(const RoleSections& table, const std::string& base, const Record& custom,
                    const Texts& hidden) {
    Texts out;
    // An empty array still counts as the role's own list: below Admin it ends as the till alone,
    // not as the default row.
    if (custom.is_array()) {
        out = custom_sections(table, base, text_items(custom), hidden);
    } else {
        for (const std::string& s : row_of(table, base))
            if (!has(hidden, s)) out.push_back(s);
    }
    // The fallback is not held against `hidden`: a Kassir whose pos, history and shifts are all
    // switched off still gets pos.
    return out.empty() ? TILL_ALONE : out;
}

Texts user_sections(DataStore& store, const std::string& username) {
    const std::string base = base_role_of(store, username);
    // Has to come before `role_sections`, whose fallback would give an unknown name the till.
    if (base.empty()) return {};
    const RoleSections& table = role_sections_of_mode(store.mode());
    // Returned before the role's list and the switches are read, so neither can take a section
    // from the service login.
    if (base == "Super") return row_of(table, "Super");
    const Record custom = store.role_views(member(store.get_user(username), "role"));
    return role_sections(table, base, custom,
                         text_items(member(store.service_toggles(), "views")));
}

bool may_open_section(DataStore& store, const std::string& username, const std::string& section) {
    return has(user_sections(store, username), section);
}

}  // namespace varokan
