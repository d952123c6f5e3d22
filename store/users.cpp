// The shop's user accounts and the login: checking passwords (with a lock after too many
// wrong tries), adding, editing, switching on and off, re-passwording and renaming users,
// and the tills assigned to users.
#include <algorithm>
#include <array>

#include "store/audit_rules.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/guarded_meta.h"
#include "store/installation.h"
#include "store/json_text.h"
#include "store/meta_table.h"
#include "store/roles.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {
namespace {

const char* const RESERVED_NAME = "Bu istifadəçi adı sistem tərəfindən qorunur";
const char* const NAME_RULE =
    "İstifadəçi adı 3–32 simvol, yalnız latın hərfi, rəqəm və . _ - ola bilər";
const char* const EMPTY_FULL_NAME = "Ad Soyad boş ola bilməz";
const char* const BAD_ROLE = "Rol düzgün deyil";
const char* const NAME_TAKEN = "Bu istifadəçi adı artıq mövcuddur";
const char* const NO_USER = "İstifadəçi tapılmadı";
const char* const LAST_ADMIN = "Sistemdə ən azı bir aktiv Admin qalmalıdır";
const char* const OPEN_SHIFT =
    "Bu istifadəçinin açıq növbəsi var.\nƏvvəlcə Növbələr bölməsindən həmin növbəni bağlayın.";

constexpr size_t LOGIN_MIN_CHARS = 3;
constexpr size_t LOGIN_MAX_CHARS = 32;
constexpr size_t TERMINAL_MAX_CHARS = 20;

// Columns of the history that name a user by login name, rewritten by a rename in this order.
const std::array<std::pair<const char*, const char*>, 6> HISTORY_COLUMNS = {{
    {"shifts", "username"},
    {"sales", "cashier_username"},
    {"expenses", "username"},
    {"supplier_payments", "username"},
    {"receipts", "username"},
    {"stock_docs", "username"},
}};

// ---- login locks ----
// Wrong passwords are counted per login name in the meta key `login_locks` (a JSON map of
// name to {fails, locks, until}), so every till behind one server shares them. Only names
// that have an account, and the service login's name, are counted, so the map cannot be
// filled with made-up names. The fifth wrong try in a row locks the name: 5 minutes,
// doubling with each further lock up to 30, until a right password.
constexpr int LOGIN_LOCK_MINUTES = 5;
constexpr int LOGIN_LOCK_MAX_MINUTES = 30;

Record object_or_empty(const Record& stored) {
    Record parsed = json_or(text_of(stored), Record::object());
    return parsed.is_object() ? parsed : Record::object();
}

class LoginLocks {
  public:
    explicit LoginLocks(DataStore& store)
        : store_(store), map_(object_or_empty(store.get_meta(LOGIN_LOCKS_KEY, ""))) {}

    // Throws the lock message while `name` is locked.
    void refuse_if_locked(const std::string& name) const {
        double left = lock_seconds_left(text_of(member(member(map_, name), "until")));
        if (left > 0) throw ValidationError(too_many_tries_message(lock_minutes_shown(left)));
    }

    void failed(const std::string& name) {
        Record& entry = map_[name];
        if (!entry.is_object()) entry = Record::object();
        int fails = static_cast<int>(number_of(member(entry, "fails"))) + 1;
        int locks = static_cast<int>(number_of(member(entry, "locks")));
        std::string audit_details;
        if (fails >= MAX_WRONG_TRIES) {
            int minutes =
                std::min(LOGIN_LOCK_MINUTES << std::min(locks, 8), LOGIN_LOCK_MAX_MINUTES);
            entry["until"] = iso_micro(now() + std::chrono::minutes(minutes));
            ++locks;
            fails = 0;
            audit_details = name + ": " + std::to_string(MAX_WRONG_TRIES) + " səhv şifrə cəhdi — " +
                            std::to_string(minutes) + " dəqiqə";
        }
        entry["fails"] = fails;
        entry["locks"] = locks;
        save();
        if (!audit_details.empty()) store_.audit("Giriş bloklandı", audit_details);
    }

    void succeeded(const std::string& name) {
        if (!map_.contains(name)) return;
        map_.erase(name);
        save();
    }

  private:
    void save() { write_meta(store_.conn(), LOGIN_LOCKS_KEY, json_line(map_)); }

    DataStore& store_;
    Record map_;
};

// ---- accounts ----

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

// The refusal of a new login name (already trimmed), or empty text.
std::string login_name_error(const std::string& name) {
    if (is_service_name(name)) return RESERVED_NAME;
    if (name.size() < LOGIN_MIN_CHARS || name.size() > LOGIN_MAX_CHARS ||
        !std::all_of(name.begin(), name.end(), is_name_char))
        return NAME_RULE;
    return "";
}

bool is_known_role(DataStore& store, const Record& role) {
    if (!role.is_string()) return false;
    const Record roles = store.all_roles();
    return std::any_of(roles.begin(), roles.end(), [&](const Record& r) { return r == role; });
}

bool is_admin_role(DataStore& store, const Record& role) {
    return text_of(store.role_base(role)) == "Admin";
}

Record service_user() {
    return {{"username", SERVICE_USERNAME},
            {"role", "Super"},
            {"full_name", "Servis"},
            {"must_change", false},
            {"service", true}};
}

Record current_user(DataStore& store, const Record& row) {
    std::string base = text_of(store.role_base(row["role"]));
    return {{"username", row["username"]},
            {"role", base},
            {"role_name", row["role"]},
            {"full_name", row["full_name"]},
            // A starting or reset password is changed at login whatever the role.
            {"must_change", number_of(row["must_change"]) == 1}};
}

}  // namespace

// ---- login ----

Record DataStore::authenticate(const Record& username, const Record& password) {
    const std::string name = text_of(username);
    const std::string pw = text_of(password);
    const bool service = is_service_name(name);
    const std::string lock_name = service ? SERVICE_USERNAME : name;
    LoginLocks locks(*this);
    locks.refuse_if_locked(lock_name);
    if (service && is_service_login(name, pw)) {
        locks.succeeded(lock_name);
        return service_user();
    }
    Record row = conn().query_one("SELECT * FROM users WHERE username = ? AND active = 1", {name});
    if (row.is_null()) {
        if (service) locks.failed(lock_name);
        return nullptr;
    }
    if (!verify_password(pw, text_of(row["salt"]), text_of(row["password_hash"]))) {
        locks.failed(name);
        return nullptr;
    }
    conn().transaction([&] {
        locks.succeeded(name);
        conn().run("UPDATE users SET last_login = ? WHERE username = ?", {iso_micro(now()), name});
    });
    return current_user(*this, row);
}

Record DataStore::verify_user_password(const Record& username, const Record& password) {
    const std::string name = text_of(username);
    LoginLocks locks(*this);
    locks.refuse_if_locked(name);
    Record row =
        conn().query_one("SELECT salt, password_hash FROM users WHERE username = ?", {name});
    if (row.is_null()) return false;
    bool ok =
        verify_password(text_of(password), text_of(row["salt"]), text_of(row["password_hash"]));
    if (ok)
        locks.succeeded(name);
    else
        locks.failed(name);
    return ok;
}

Record DataStore::validate_password(const Record& pw) {
    if (char_count(text_of(pw)) >= MIN_PASSWORD_LEN) return nullptr;
    return "Şifrə ən azı " + std::to_string(MIN_PASSWORD_LEN) + " simvol olmalıdır";
}

// ---- reading users ----

Record DataStore::get_user(const Record& username) {
    return conn().query_one(
        "SELECT username, role, full_name, active, must_change, last_login FROM users "
        "WHERE username = ?",
        {text_of(username)});
}

Record DataStore::list_users() {
    Record out = Record::array();
    for (Record& row : conn().query(
             "SELECT username, role, full_name, active, must_change, last_login FROM users "
             "ORDER BY active DESC, "
             "CASE role WHEN 'Admin' THEN 0 WHEN 'Operator' THEN 1 ELSE 2 END, full_name COLLATE reading"))
        out.push_back(std::move(row));
    return out;
}

int64_t DataStore::_active_admins(const Record& exclude) {
    int64_t admins = 0;
    for (const Record& role : conn().column(
             "SELECT role FROM users WHERE active = 1 AND username <> ?", {text_of(exclude)}))
        if (is_admin_role(*this, role)) ++admins;
    return admins;
}

// ---- changing users ----

Record DataStore::add_user(const Record& username, const Record& password, const Record& role,
                           const Record& full_name) {
    check_admin_actor(*this);
    const std::string name = trim(text_of(username));
    const std::string full = trim(text_of(full_name));
    if (std::string error = login_name_error(name); !error.empty()) return error;
    if (full.empty()) return EMPTY_FULL_NAME;
    if (!is_known_role(*this, role)) return BAD_ROLE;
    const std::string pw = text_of(password);
    if (Record error = validate_password(pw); !error.is_null()) return error;
    if (!get_user(name).is_null()) return NAME_TAKEN;
    auto [salt, hash] = hash_password(pw);
    conn().transaction([&] {
        conn().run(
            "INSERT INTO users(username, salt, password_hash, role, full_name, must_change) "
            "VALUES (?,?,?,?,?,0)",
            {name, salt, hash, role, full});
    });
    return nullptr;
}

Record DataStore::update_user(const Record& username, const Record& full_name, const Record& role) {
    check_admin_actor(*this);
    Record user = get_user(username);
    if (user.is_null()) return NO_USER;
    const std::string full = trim(text_of(full_name));
    if (full.empty()) return EMPTY_FULL_NAME;
    if (!is_known_role(*this, role)) return BAD_ROLE;
    if (number_of(user["active"]) == 1 && is_admin_role(*this, user["role"]) &&
        !is_admin_role(*this, role) && _active_admins(user["username"]) == 0)
        return LAST_ADMIN;
    conn().transaction([&] {
        conn().run(
            "UPDATE users SET full_name = ?, role = ? WHERE username = ?",
            {full, role, user["username"]});
    });
    return nullptr;
}

Record DataStore::set_active(const Record& username, const Record& active) {
    check_admin_actor(*this);
    Record user = get_user(username);
    if (user.is_null()) return NO_USER;
    const bool on = truth_of(active);
    if (!on) {
        if (is_admin_role(*this, user["role"]) && _active_admins(user["username"]) == 0)
            return LAST_ADMIN;
        if (!open_shift_for(user["username"]).is_null()) return OPEN_SHIFT;
    }
    conn().transaction([&] {
        conn().run("UPDATE users SET active = ? WHERE username = ?",
                   {on ? 1 : 0, user["username"]});
    });
    return nullptr;
}

Record DataStore::change_password(const Record& username, const Record& new_password,
                                  const Record& must_change) {
    // The same rule as every other way a password is set, for local and LAN callers alike.
    if (Record error = validate_password(new_password); !error.is_null())
        throw ValidationError(text_of(error));
    return _store_password(text_of(username), text_of(new_password), truth_of(must_change));
}

bool DataStore::_store_password(const std::string& name, const std::string& password,
                                bool must_change) {
    auto [salt, hash] = hash_password(password);
    int changed = 0;
    conn().transaction([&] {
        changed = conn().run(
            "UPDATE users SET salt = ?, password_hash = ?, must_change = ? WHERE username = ?",
            {salt, hash, must_change ? 1 : 0, name});
        // A new password lets a locked-out user in at once.
        if (changed == 1) LoginLocks(*this).succeeded(name);
    });
    return changed == 1;
}

// ---- moving a login ----
namespace {

// The refusal of `to` as the new login of the user `from`: "" when it is the same name or a
// free one that keeps the rules.
std::string new_login_error(DataStore& store, const std::string& from, const std::string& to) {
    if (to == from) return "";
    if (std::string error = login_name_error(to); !error.empty()) return error;
    if (!store.get_user(to).is_null()) return NAME_TAKEN;
    return "";
}

// Moves the entry `from` of the JSON map kept under `key` to `to`; a map that does not read
// is left as it is.
void move_map_entry(Database& db, const char* key, const std::string& from, const std::string& to) {
    const std::string text = text_of(read_meta(db, key, ""));
    Record map = json_or(text.empty() ? "{}" : text, Record());
    if (!map.is_object() || !map.contains(from)) return;
    Record entry = map[from];
    map.erase(from);
    map[to] = entry;
    write_meta(db, key, json_line(map));
}

// Gives the user `from` the login `to` everywhere the shop names them by it: the account, the
// history, the last login name, the extra rights and the assigned till. The journal keeps the
// name as it was. Runs inside the caller's transaction.
void move_login(DataStore& store, const std::string& from, const std::string& to) {
    Database& db = store.conn();
    db.run("UPDATE users SET username = ? WHERE username = ?", {to, from});
    for (const auto& [table, column] : HISTORY_COLUMNS)
        db.run(std::string("UPDATE ") + table + " SET " + column + " = ? WHERE " + column + " = ?",
               {to, from});
    if (text_of(read_meta(db, "last_username", "")) == from) write_meta(db, "last_username", to);
    move_map_entry(db, "user_perms", from, to);
    move_map_entry(db, "user_terminals", from, to);
}

// The till `terminal` assigned to `login` in the map of assigned tills: empty text removes
// the assignment.
void put_terminal(Record& map, const std::string& login, const std::string& terminal) {
    if (terminal.empty())
        map.erase(login);
    else
        map[login] = cut_chars(terminal, TERMINAL_MAX_CHARS);
}

// The set of right keys of a list, for comparing two lists whatever their order.
std::vector<std::string> perm_set(const Record& perms) {
    std::vector<std::string> keys;
    for (const Record& key : known_perms(perms)) keys.push_back(text_of(key));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

}  // namespace

Record DataStore::rename_user(const Record& old, const Record& new_) {
    check_admin_actor(*this);
    const std::string from = text_of(old);
    const std::string to = trim(text_of(new_));
    if (get_user(from).is_null()) return NO_USER;
    if (std::string error = new_login_error(*this, from, to); !error.empty()) return error;
    if (to == from) return nullptr;
    conn().transaction([&] { move_login(*this, from, to); });
    if (actor_username_ == from) actor_username_ = to;
    return nullptr;
}

// The user form's save: a new login (trimmed), the full name (trimmed) and the role, the till
// (null: as it is; empty text: none) and the extra rights (null: as they are; else the whole
// list) of the user `username`, stored together in one transaction, or nothing stored and the
// first refusal returned. The journal gets the rows a rename, an update and a change of
// rights each write; the till is not journaled. When the acting user renamed themself, the
// store acts under the new login from now on.
Record DataStore::edit_user(const Record& username, const Record& new_username,
                            const Record& full_name, const Record& role, const Record& terminal,
                            const Record& perms) {
    check_admin_actor(*this);
    if (!perms.is_null() && !perms.is_array()) throw CallError("perms: a list is expected");
    const Record before = get_user(username);
    if (before.is_null()) return NO_USER;
    const std::string from = text_of(before["username"]);
    const std::string to = trim(text_of(new_username));
    if (std::string error = new_login_error(*this, from, to); !error.empty()) return error;
    const std::string full = trim(text_of(full_name));
    if (full.empty()) return EMPTY_FULL_NAME;
    if (!is_known_role(*this, role)) return BAD_ROLE;
    if (number_of(before["active"]) == 1 && is_admin_role(*this, before["role"]) &&
        !is_admin_role(*this, role) && _active_admins(from) == 0)
        return LAST_ADMIN;
    const Record rights_before = user_perms(from);
    const Record rights_after = perms.is_null() ? rights_before : known_perms(perms);
    const bool rights_change = perm_set(rights_before) != perm_set(rights_after);
    conn().transaction([&] {
        if (to != from) move_login(*this, from, to);
        conn().run("UPDATE users SET full_name = ?, role = ? WHERE username = ?", {full, role, to});
        if (!terminal.is_null()) {
            Record tills = _user_terminals();
            put_terminal(tills, to, text_of(terminal));
            write_meta(conn(), "user_terminals", json_line(tills));
        }
        if (rights_change) {
            Record all = object_or_empty(get_meta("user_perms", ""));
            all[to] = rights_after;
            write_meta(conn(), "user_perms", json_line(all));
        }
    });
    if (actor_username_ == from) set_actor(to, full);
    if (to != from) audit("Giriş adı dəyişdirildi", from + " → " + to);
    audit("İstifadəçi dəyişdirildi", _user_change_text(to, before, full, role));
    if (rights_change) audit("Hüquqlar dəyişdi", perms_audit_text(to, rights_after));
    return nullptr;
}

// ---- what a login rests on ----

std::string DataStore::login_stamp(const std::string& username) {
    if (is_service_name(username)) {
        const ServiceSecret& secret = SERVICE_SECRET();
        return secret.empty() ? "" : sha256_hex("service\n" + secret.salt_hex + "\n" + secret.hash_hex);
    }
    const Record row = conn().query_one(
        "SELECT salt, password_hash, role FROM users WHERE username = ? AND active = 1", {username});
    if (row.is_null()) return "";
    const Record parts = Record::array({row["salt"], row["password_hash"], row["role"],
                                        role_base(row["role"]), user_perms(username)});
    return sha256_hex(parts.dump());
}

// ---- assigned tills ----

Record DataStore::_user_terminals() { return object_or_empty(get_meta("user_terminals", "")); }

Record DataStore::user_terminal(const Record& username) {
    return text_of(member(_user_terminals(), text_of(username)));
}

Record DataStore::set_user_terminal(const Record& username, const Record& terminal) {
    check_admin_actor(*this);
    Record map = _user_terminals();
    put_terminal(map, text_of(username), text_of(terminal));
    write_meta(conn(), "user_terminals", json_line(map));
    return nullptr;
}

}  // namespace varokan
