// Till codes and the Admin card: the return code, the cart-delete and credit codes and the
// Admin card number, kept in meta only as SHA-256 digests and compared in constant time.
// Wrong tries are counted per code kind (code_lock.h): the fifth wrong try in a row locks
// that kind for 10 minutes.
#include <openssl/crypto.h>

#include <algorithm>
#include <cctype>

#include "store/code_lock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/guarded_meta.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan {

const std::vector<std::pair<std::string, std::string>> POS_CODE_KINDS = {
    {"cartdel", "Səbətdən silmə kodu"},
    {"credit", "Nisyə kodu"},
};

namespace {

// Fixed on every computer, so that a LAN till computes the same digests as the server.
const char* const RETURN_PREFIX = "mw-rtn:";
const char* const TILL_PREFIX = "qv-";
const char* const RETURN_KIND = "return";
constexpr size_t CARD_DIGITS = 12;

std::string return_hash(const Record& code) {
    return sha256_hex(RETURN_PREFIX + trim(text_of(code)));
}

std::string till_hash(const std::string& kind, const Record& code) {
    return sha256_hex(TILL_PREFIX + kind + ":" + trim(text_of(code)));
}

// A stored digest that is set and equal to the computed one; the time taken does not
// depend on where the two first differ.
bool digest_matches(const std::string& stored, const std::string& computed) {
    return !stored.empty() && stored.size() == computed.size() &&
           CRYPTO_memcmp(stored.data(), computed.data(), computed.size()) == 0;
}

std::string meta_text(DataStore& store, const std::string& key) {
    return text_of(store.get_meta(key, ""));
}

const std::string* pos_title(const std::string& kind) {
    for (const auto& [k, title] : POS_CODE_KINDS)
        if (k == kind) return &title;
    return nullptr;
}

bool is_code_kind(const std::string& kind) { return kind == RETURN_KIND || pos_title(kind); }

// The code of that kind (the return-code form for "return") or the Admin card number.
bool code_matches(DataStore& store, const std::string& kind, const Record& code) {
    return pos_code_matches(kind, meta_text(store, code_hash_key(kind)), meta_text(store, ADMIN_CARD_KEY),
                            code);
}

std::string card_number() { return random_digits(CARD_DIGITS); }

CodeLock code_lock(DataStore& store, const std::string& kind) {
    return CodeLock(store, kind, {code_lock_action(kind)});
}

enum class TryResult { Locked, Right, Wrong, LockedNow };

struct Try {
    TryResult result;
    int number = 0;  // minutes shown while Locked, tries left when Wrong
};

// One try of a code of a known kind, counted against that kind's lock.
Try try_code(DataStore& store, const std::string& kind, const Record& code) {
    CodeLock lock = code_lock(store, kind);
    if (double left = lock.seconds_left(); left > 0)
        return {TryResult::Locked, lock_minutes_shown(left)};
    if (code_matches(store, kind, code)) {
        lock.reset();
        return {TryResult::Right};
    }
    int left = lock.failed();
    return left > 0 ? Try{TryResult::Wrong, left} : Try{TryResult::LockedNow};
}

// The answer of a yes/no check: a try while the kind is locked is refused with the message.
bool checked(const Try& t, const std::string& kind) {
    if (t.result == TryResult::Locked) throw ValidationError(code_locked_message(kind, t.number));
    return t.result == TryResult::Right;
}

const char* switched(const std::string& trimmed_code) {
    return trimmed_code.empty() ? "söndürüldü" : "dəyişdirildi";
}

}  // namespace

bool pos_code_matches(const std::string& kind, const std::string& code_digest,
                      const std::string& card_digest, const Record& code) {
    if (!is_code_kind(kind)) return false;
    const std::string card_hash = return_hash(code);
    const std::string own_hash = kind == RETURN_KIND ? card_hash : till_hash(kind, code);
    // Both digests are always compared, so the answer takes as long whichever matches.
    bool own = digest_matches(code_digest, own_hash);
    bool card = digest_matches(card_digest, card_hash);
    return own || card;
}

std::string code_lock_action(const std::string& kind) {
    if (kind == RETURN_KIND) return RETURN_LOCK_ACTION;
    const std::string* title = pos_title(kind);
    return title ? *title + " bloklandı" : "";
}

std::string code_locked_message(const std::string& kind, int minutes) {
    return kind == RETURN_KIND ? return_locked_message(minutes) : too_many_tries_message(minutes);
}

bool return_code_matches(const std::string& code_digest, const std::string& card_digest,
                         const Record& code) {
    return pos_code_matches(RETURN_KIND, code_digest, card_digest, code);
}

Record DataStore::set_return_code(const Record& code) {
    const std::string c = trim(text_of(code));
    set_meta(code_hash_key(RETURN_KIND), c.empty() ? "" : return_hash(c));
    audit("Qaytarma kodu", switched(c));
    return nullptr;
}

Record DataStore::check_return_code(const Record& code) {
    return checked(try_code(*this, RETURN_KIND, code), RETURN_KIND);
}

Record DataStore::check_return_attempt(const Record& code) {
    Try t = try_code(*this, RETURN_KIND, code);
    switch (t.result) {
        case TryResult::Locked:
            return Record::array({false, return_locked_message(t.number)});
        case TryResult::Right:
            // The acting user's next refund or return goes ahead on this code.
            grant_return_code();
            return Record::array({true, ""});
        case TryResult::LockedNow:
            return Record::array({false, return_locked_now_message()});
        case TryResult::Wrong:
            break;
    }
    return Record::array(
        {false, "Qaytarma kodu səhvdir (" + std::to_string(t.number) + " cəhd qaldı)"});
}

Record DataStore::set_pos_code(const Record& kind, const Record& code) {
    const std::string k = text_of(kind);
    const std::string* title = pos_title(k);
    if (!title) throw ValidationError("Naməlum kod");
    const std::string c = trim(text_of(code));
    set_meta(code_hash_key(k), c.empty() ? "" : till_hash(k, c));
    audit(*title, switched(c));
    return nullptr;
}

Record DataStore::pos_code_set(const Record& kind) {
    return !meta_text(*this, code_hash_key(text_of(kind))).empty();
}

Record DataStore::check_pos_code(const Record& kind, const Record& code) {
    const std::string k = text_of(kind);
    // Any other kind has no code and no lock: it would only open an unlimited way to try
    // Admin card numbers.
    if (!is_code_kind(k)) return false;
    return checked(try_code(*this, k, code), k);
}

std::string new_admin_card_number() { return card_number(); }

Record DataStore::set_admin_card(const std::string& number) {
    const bool digits = number.size() == CARD_DIGITS &&
                        std::all_of(number.begin(), number.end(),
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    if (!digits) throw ValidationError("Admin kartının nömrəsi 12 rəqəm olmalıdır");
    set_meta(ADMIN_CARD_KEY, return_hash(number));
    audit("Admin kartı", "yeni kart yaradıldı (köhnə kart etibarsızdır)");
    return nullptr;
}

Record DataStore::new_admin_card() {
    const std::string card = card_number();
    set_meta(ADMIN_CARD_KEY, return_hash(card));
    audit("Admin kartı", "yeni kart yaradıldı (köhnə kart etibarsızdır)");
    return card;
}

}  // namespace varokan
