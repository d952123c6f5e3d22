// The staff PIN login and the sessions it opens: see staff_session.h.
#include "restaurant/store/staff_session.h"

#include "restaurant/store/restoran_store.h"
#include "store/clock.h"
#include "store/code_lock.h"
#include "store/database.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

const std::vector<std::pair<std::string, std::string>> RS_STAFF_ROLES = {
    {"waiter", "Ofisiant"}, {"cashier", "Kassir"}, {"manager", "Menecer"}};

namespace {

constexpr size_t TOKEN_BYTES = 24;

Record staff_record(const Record& row) {
    return Record{{"id", row["id"]}, {"name", row["name"]}, {"role", row["role"]}};
}

// A terminal id as its lock's name: cut, so that a caller cannot make meta keys of any
// length; none is this computer.
constexpr size_t TERM_KEY_CHARS = 60;

std::string term_of(const Record& term) {
    const std::string t = term.is_null() ? std::string() : trim(text_of(term));
    return t.empty() ? std::string("local") : cut_chars(t, TERM_KEY_CHARS);
}

// The two counts of wrong PINs a login goes through: its terminal's and the staff list's.
class PinLocks {
  public:
    PinLocks(DataStore& store, const std::string& term)
        : term_(store, "rs_pin_term:" + term,
                {"PIN girişi bloklandı", "PIN", "Terminal " + term + ": "}),
          list_(store, "rs_pin_all", {"PIN girişi bloklandı", "PIN", "Bütün terminallar: "},
                RS_PIN_LIST_TRIES) {}

    // Refuses the login while either count holds a lock.
    void refuse_if_locked() const {
        const double left = std::max(term_.seconds_left(), list_.seconds_left());
        if (left > 0) throw ValidationError(too_many_tries_message(lock_minutes_shown(left)));
    }

    // A good PIN ends its terminal's run of wrong ones. The count over the staff list is
    // left alone: a guesser who knows one PIN could otherwise clear it between guesses
    // and never reach its lock.
    void succeeded() { term_.reset(); }

    // Counts a wrong PIN on both; refuses at once when it set a lock.
    void failed() {
        const bool term_locked = term_.failed() == 0;
        const bool list_locked = list_.failed() == 0;
        if (term_locked || list_locked)
            throw ValidationError(too_many_tries_message(CODE_LOCK_MINUTES));
    }

  private:
    CodeLock term_;
    CodeLock list_;
};

}  // namespace

std::pair<std::string, std::string> _pin_hash(const std::string& pin, const std::string& salt_hex) {
    std::string salt;
    if (!salt_hex.empty()) {
        auto given = bytes_of_hex(salt_hex);
        if (!given) throw ValidationError("PIN duzu onaltılıq yazılmalıdır");
        salt = *given;
    } else {
        salt = random_bytes(RS_PIN_SALT_BYTES);
    }
    const SecretHash h = hash_secret(pin, RS_PIN_ROUNDS, salt);
    return {h.salt_hex, h.hash_hex};
}

bool pin_matches(const std::string& pin, const std::string& salt_hex, const std::string& hash_hex) {
    return !salt_hex.empty() &&
           secret_matches(pin, {PBKDF2_SHA256, RS_PIN_ROUNDS, salt_hex, hash_hex});
}

Record RestoranStore::rs_staff_login(const Record& pin, const Record& term) {
    const std::string typed = trim(pin.is_null() ? std::string() : text_of(pin));
    if (typed.empty()) return nullptr;
    PinLocks locks(*this, term_of(term));
    locks.refuse_if_locked();
    const Record row = _rs_pin_owner(typed);
    if (row.is_null()) {
        locks.failed();
        return nullptr;
    }
    locks.succeeded();
    const std::string token = hex_of(random_bytes(TOKEN_BYTES));
    conn().run("INSERT INTO rs_staff_sessions (token_hash, staff_id, created_at) VALUES (?, ?, ?)",
               {sha256_hex(token), row["id"], iso_seconds(now())});
    Record staff = staff_record(row);
    staff["token"] = token;
    return staff;
}

void RestoranStore::rs_staff_logout(const Record& staff) {
    if (!staff.is_object() || !staff.contains("token") || !staff["token"].is_string()) return;
    conn().run("DELETE FROM rs_staff_sessions WHERE token_hash = ?",
               {sha256_hex(staff["token"].get<std::string>())});
}

Record RestoranStore::_rs_acting_staff(const Record& staff) {
    if (!staff.is_object() || !staff.contains("token") || !staff["token"].is_string())
        throw PermissionError("İcazə yoxdur: əvvəlcə PIN kodla daxil olun");
    Records rows = conn().query(
        "SELECT s.id, s.name, s.role FROM rs_staff_sessions t JOIN rs_staff s "
        "ON s.id = t.staff_id WHERE t.token_hash = ? AND s.active = 1",
        {sha256_hex(staff["token"].get<std::string>())});
    // A token without its session: logged out, or ended by a new PIN or a deactivation.
    if (rows.empty()) throw PermissionError("PIN sessiyası bitib: PIN kodla yenidən daxil olun");
    return staff_record(rows.front());
}

}  // namespace varokan::restaurant
