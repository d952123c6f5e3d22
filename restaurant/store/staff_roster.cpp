// The staff list as the setup keeps it: members with a role and a PIN of four digits, of
// which only a salted hash is stored. A member who leaves is made inactive, never removed,
// so that bills keep pointing at who opened them.
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_session.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

namespace {

const std::string* role_title(const std::string& role) {
    for (const auto& [key, title] : RS_STAFF_ROLES)
        if (key == role) return &title;
    return nullptr;
}

bool too_easy(const std::string& pin) {
    return pin.find_first_not_of(pin[0]) == std::string::npos || pin == "1234" || pin == "4321" ||
           pin == "0123";
}

// A typed PIN, trimmed, that has the right form and is not too easy to guess.
std::string checked_pin(const Record& given) {
    const std::string pin = trim(text_of(given));
    if (pin.size() != static_cast<size_t>(RS_PIN_LEN) ||
        pin.find_first_not_of("0123456789") != std::string::npos)
        throw ValidationError("PIN " + std::to_string(RS_PIN_LEN) + " rəqəmdən ibarət olmalıdır");
    if (too_easy(pin)) throw ValidationError("Bu PIN çox asandır — başqasını seçin");
    return pin;
}

// Whether the member `id` is on the roster and inactive.
bool has_left(Database& db, const std::string& id) {
    const Records rows = db.query("SELECT active FROM rs_staff WHERE id = ?", {id});
    return !rows.empty() && number_of(rows[0]["active"]) == 0;
}

}  // namespace

Record RestoranStore::_rs_pin_owner(const std::string& pin) {
    for (const Record& row : conn().query("SELECT * FROM rs_staff WHERE active = 1"))
        if (pin_matches(pin, text_of(row["pin_salt"]), text_of(row["pin_hash"]))) return row;
    return nullptr;
}

std::string RestoranStore::rs_save_staff(const Record& name, const Record& role, const Record& pin,
                                         const Record& sid, const Record& active) {
    const std::string clean = trim(text_of(name));
    if (clean.empty()) throw ValidationError("Adı yazın");
    const std::string role_key = role.is_string() ? role.get<std::string>() : std::string();
    const std::string* title = role_title(role_key);
    if (!title) throw ValidationError("Vəzifə düzgün deyil");
    const bool pin_given =
        !pin.is_null() && !(pin.is_string() && pin.get_ref<const std::string&>().empty());
    const std::string own = text_of(sid);
    std::string code;
    if (pin_given) {
        code = checked_pin(pin);
        const Record owner = _rs_pin_owner(code);
        if (!owner.is_null() && text_of(owner["id"]) != own)
            throw ValidationError("Bu PIN artıq başqa işçiyə aiddir");
    } else if (own.empty()) {
        throw ValidationError("PIN yazın");
    }
    const bool is_active = truth_of(active);
    // A member who left may have handed the PIN on: another active member can hold it now.
    // Only a PIN typed again can be checked against the others (the stored one is a salted
    // hash), so a member comes back only with a PIN.
    if (is_active && !pin_given && !own.empty() && has_left(conn(), own))
        throw ValidationError("İşçini yenidən aktiv etmək üçün PIN yazın");
    std::string id = own;
    Database& db = conn();
    db.transaction([&] {
        if (own.empty()) {
            id = uid();
            const auto [salt, hash] = _pin_hash(code);
            db.run(
                "INSERT INTO rs_staff (id, name, role, pin_salt, pin_hash, active, created_at) "
                "VALUES (?, ?, ?, ?, ?, 1, ?)",
                {id, clean, role_key, salt, hash, iso_micro(now())});
            return;
        }
        // Saving a member who is not there would change nothing: say so.
        if (db.run("UPDATE rs_staff SET name = ?, role = ?, active = ? WHERE id = ?",
                   {clean, role_key, is_active ? 1 : 0, own}) == 0)
            throw ValidationError("İşçi tapılmadı");
        // A member who leaves, or whose PIN is set anew, is signed out on every terminal:
        // a session opened with the old PIN must not go on acting for them.
        if (pin_given || !is_active)
            db.run("DELETE FROM rs_staff_sessions WHERE staff_id = ?", {own});
        if (!pin_given) return;
        const auto [salt, hash] = _pin_hash(code);
        db.run("UPDATE rs_staff SET pin_salt = ?, pin_hash = ? WHERE id = ?", {salt, hash, own});
    });
    audit("Front office: işçi",
          clean + " (" + *title + ")" + (own.empty() || is_active ? "" : " — deaktiv"));
    return id;
}

Records RestoranStore::rs_staff_auth_data() {
    return conn().query("SELECT id, name, role, pin_salt, pin_hash FROM rs_staff WHERE active = 1");
}

}  // namespace varokan::restaurant
