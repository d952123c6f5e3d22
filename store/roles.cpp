// Roles and extra rights: the three base roles, custom roles standing on one of them with
// their own screens, and extra rights given to single users. Both live in the meta table
// as JSON texts (`roles_config`, `user_perms`).
#include "store/roles.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/json_text.h"
#include "store/refund_rights.h"
#include "store/sale_discount_check.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {

const Texts ROLES = {"Admin", "Operator", "Kassir"};

const std::vector<std::pair<std::string, std::string>> USER_PERMS = {
    {"recv_edit", "Qaiməni düzəltmək / ləğv etmək"},
    {"product_edit", "Malın qiymətini dəyişmək / malı silmək"},
    {"discount_edit", "Mal kartında \"Endirimdə iştirak edir\" (aksiya) seçmək"},
    {"seller_bonus_pay", "Satıcı bonusunu «ödənildi» etmək (sıfırlamaq)"},
};

namespace {

constexpr size_t MAX_ROLE_NAME = 24;

bool is_base_role(const std::string& role) {
    return std::find(ROLES.begin(), ROLES.end(), role) != ROLES.end();
}

bool is_base_role(const Record& role) {
    return role.is_string() && is_base_role(role.get<std::string>());
}

// The title of a right key, or null when the key is no right.
const std::string* perm_title(const Record& key) {
    if (!key.is_string()) return nullptr;
    for (const auto& [k, title] : USER_PERMS)
        if (k == key.get_ref<const std::string&>()) return &title;
    return nullptr;
}

// A JSON object kept under a meta key; empty, unreadable or non-object text reads as {}.
Record meta_object(DataStore& store, const std::string& key) {
    Record parsed = json_or(text_of(store.get_meta(key, "")), Record::object());
    return parsed.is_object() ? parsed : Record::object();
}

void write_roles(DataStore& store, const Record& cfg) {
    store.set_meta("roles_config", json_line(cfg));
}

bool reserved_role_name(const std::string& name) {
    const std::string lower = pylower(name);
    return lower == "super" || lower == "servis" || lower == pylower(SERVICE_USERNAME);
}

// The refusal of a new name for a role, or empty when it may be stored.
std::string name_refusal(const std::string& name) {
    const size_t length = char_count(name);
    if (length == 0 || length > MAX_ROLE_NAME) return "Rolun adı 1–24 simvol olmalıdır";
    if (reserved_role_name(name)) return "Bu ad sistem tərəfindən qorunur";
    return "";
}

}  // namespace

Record known_perms(const Record& list) {
    Record out = Record::array();
    if (!list.is_array()) return out;
    for (const Record& item : list)
        if (perm_title(item)) out.push_back(item);
    return out;
}

std::string perms_audit_text(const std::string& login, const Record& kept) {
    std::string titles;
    for (const Record& key : kept)
        if (const std::string* title = perm_title(key))
            titles += (titles.empty() ? "" : ", ") + *title;
    return login + ": " + (titles.empty() ? "yoxdur" : titles);
}

Record DataStore::roles_config() { return meta_object(*this, "roles_config"); }

Record DataStore::all_roles() {
    Record out(ROLES);
    const Record cfg = roles_config();
    for (const auto& [name, entry] : cfg.items())
        if (!is_base_role(name)) out.push_back(name);
    return out;
}

Record DataStore::role_base(const Record& role) {
    const std::string name = text_of(role);
    if (is_base_role(name) || name == "Super") return name;
    const Record cfg = roles_config();
    const Record& base = member(member(cfg, name), "base");
    return is_base_role(base) ? base : Record("Kassir");
}

Record DataStore::role_views(const Record& role) {
    const Record cfg = roles_config();
    const Record& views = member(member(cfg, text_of(role)), "views");
    return views.is_array() ? views : Record();
}

void check_admin_actor(DataStore& store) {
    if (trim(store.actor_username()).empty() || actor_is_admin(store)) return;
    throw PermissionError("İcazə yoxdur");
}

bool actor_may(DataStore& store, const std::string& perm) {
    if (trim(store.actor_username()).empty() || actor_is_admin(store)) return true;
    for (const Record& key : store.user_perms(store.actor_username()))
        if (key == perm) return true;
    return false;
}

bool works_in_back_office(DataStore& store, const std::string& username) {
    const std::string role = base_role_of(store, username);
    return role == "Admin" || role == "Super" || role == "Operator";
}

void check_back_office_actor(DataStore& store) {
    const std::string& who = store.actor_username();
    if (trim(who).empty() || works_in_back_office(store, who)) return;
    throw PermissionError("İcazə yoxdur");
}

// A new role may not take the name of any role that exists, base roles included: saving
// "Kassir" as a new role would otherwise quietly rewrite the cashiers' screens. A base role's
// own screens are changed by saving it under its own name as `old_name`.
Record DataStore::save_role(const Record& name_, const Record& base_, const Record& views,
                            const Record& old_name_) {
    check_admin_actor(*this);
    if (!views.is_null() && !views.is_array()) throw CallError("views: a list or null is expected");
    const std::string name = trim(text_of(name_));
    if (std::string refusal = name_refusal(name); !refusal.empty()) return refusal;
    const bool base_name = is_base_role(name);
    if (!base_name && !is_base_role(base_)) return "Əsas rol düzgün deyil";
    const std::string base = base_name ? name : base_.get<std::string>();
    const std::string old_name = text_of(old_name_);
    const bool renaming = !old_name.empty() && old_name != name;
    Record answer;
    // The users and the role table change together or not at all.
    conn().transaction([&] {
        Record cfg = roles_config();
        const bool taken = base_name || cfg.contains(name);
        if ((renaming || old_name.empty()) && taken) {
            answer = "Bu adda rol artıq var";
            return;
        }
        if (renaming) {
            if (is_base_role(old_name)) {
                answer = "Əsas rolların adı dəyişdirilə bilməz";
                return;
            }
            cfg.erase(old_name);
            conn().run("UPDATE users SET role = ? WHERE role = ?", {name, old_name});
        }
        cfg[name] = {{"base", base}, {"views", views}};
        write_roles(*this, cfg);
    });
    return answer;
}

Record DataStore::reset_role(const Record& name_) {
    check_admin_actor(*this);
    const std::string name = text_of(name_);
    Record cfg = roles_config();
    if (is_base_role(name) && cfg.contains(name)) {
        cfg.erase(name);
        write_roles(*this, cfg);
    }
    return nullptr;
}

Record DataStore::delete_role(const Record& name_) {
    check_admin_actor(*this);
    const std::string name = text_of(name_);
    if (is_base_role(name)) return "Əsas rollar silinə bilməz";
    const int64_t holders =
        conn().scalar("SELECT COUNT(*) FROM users WHERE role = ?", {name}).get<int64_t>();
    if (holders > 0)
        return "Bu rolda " + std::to_string(holders) +
               " istifadəçi var — əvvəlcə onların rolunu dəyişin";
    Record cfg = roles_config();
    cfg.erase(name);
    write_roles(*this, cfg);
    return nullptr;
}

Record DataStore::user_perms(const Record& username) {
    return known_perms(member(meta_object(*this, "user_perms"), text_of(username)));
}

Record DataStore::set_user_perms(const Record& username, const Record& perms) {
    check_admin_actor(*this);
    if (!perms.is_null() && !perms.is_array()) throw CallError("perms: a list is expected");
    const std::string login = text_of(username);
    Record all = meta_object(*this, "user_perms");
    const Record kept = known_perms(perms);
    all[login] = kept;
    set_meta("user_perms", json_line(all));
    audit("Hüquqlar dəyişdi", perms_audit_text(login, kept));
    return nullptr;
}

}  // namespace varokan
