/*
 * Checks typed PINs against a list of entries stored as one array under a single box key, and
 * keeps that list current. An offline check scans the verifiers and hands out the staff record
 * beside the one that matches. keep, mark_released and follow each read the whole array, change it
 * and write it back under mutex_, so that two threads cannot overwrite each other's change. The
 * token inside the staff record ties an entry to its session.
 */
#include "net/terminal/staff_pins.h"

#include "net/offline_login.h"
#include "restaurant/store/staff_session.h"
#include "store/code_lock.h"
#include "store/errors.h"
#include "store/text_fold.h"
#include "store/users_audit.h"

namespace varokan::net {

namespace {

constexpr const char* LOCK_KIND = "rs_pin_offline";

// A token that is not a string reads as empty, which keep and mark_released both refuse.
std::string pin_token_of(const Record& staff) {
    const Record& token = member(staff, "token");
    return token.is_string() ? token.get<std::string>() : "";
}

CodeLock offline_lock(LockBook& book) {
    return CodeLock(book, LOCK_KIND, {"PIN girişi bloklandı", "PIN", "Terminal (oflayn): "},
                    RS_OFFLINE_PIN_TRIES, CODE_LOCK_MINUTES);
}

}  // namespace

Records StaffPins::entries() {
    const Record stored = box_.kv_get(RS_STAFF_AUTH_KEY, Record::array());
    if (!stored.is_array()) return {};
    return Records(stored.begin(), stored.end());
}

Record StaffPins::check(const std::string& pin) {
    const std::string typed = trim(pin);
    if (typed.empty()) return nullptr;
    BoxLockBook book(box_);
    CodeLock lock = offline_lock(book);
    // Looked at before any verifier, so even a right PIN is refused while the lock lasts.
    if (const double left = lock.seconds_left(); left > 0)
        throw ValidationError(too_many_tries_message(lock_minutes_shown(left)));
    for (const Record& e : entries()) {
        if (!verifier_matches(e, typed, restaurant::RS_PIN_ROUNDS)) continue;
        lock.reset();
        const Record staff = member(e, "staff");
        // taken_again locks mutex_, which is not recursive, so check must not hold it here.
        taken_again(staff);
        return staff;
    }
    // The miss that uses up the last try throws at once instead of returning null like the earlier
    // ones.
    if (lock.failed() == 0) throw ValidationError(too_many_tries_message(CODE_LOCK_MINUTES));
    return nullptr;
}

Record StaffPins::keep(const std::string& pin, const Record& staff) {
    const std::string id = text_of(member(staff, "id"));
    if (id.empty() || pin_token_of(staff).empty()) return nullptr;
    // The terminal's own salt: its verifier says nothing of the server's hash.
    const Record verifier = verifier_record(
        hash_secret_salted(trim(pin), restaurant::RS_PIN_ROUNDS, restaurant::RS_PIN_SALT_BYTES));
    // Taken only after the hashing, so its rounds do not hold up other changes to the entries.
    std::lock_guard hold(mutex_);
    Records kept = entries();
    Record replaced;
    Records out;
    for (Record& e : kept) {
        if (text_of(member(e, "id")) != id) {
            out.push_back(std::move(e));
            continue;
        }
        if (pin_token_of(member(e, "staff")) != pin_token_of(staff) && truth_of(member(e, "released")))
            replaced = member(e, "staff");
    }
    // The new entry gets no `released` mark, so its session counts as in use until release is
    // called for it.
    Record entry{{"id", id}, {"name", member(staff, "name")}, {"role", member(staff, "role")}};
    entry.update(verifier);
    entry["staff"] = staff;
    out.push_back(std::move(entry));
    box_.kv_set(RS_STAFF_AUTH_KEY, Record(out));
    BoxLockBook book(box_);
    offline_lock(book).reset();
    return replaced;
}

bool StaffPins::mark_released(const Record& staff, bool released) {
    const std::string token = pin_token_of(staff);
    if (token.empty()) return false;
    std::lock_guard hold(mutex_);
    Records kept = entries();
    for (Record& e : kept) {
        if (pin_token_of(member(e, "staff")) != token) continue;
        // The box is written only when the mark changes; a repeated call still returns true.
        if (truth_of(member(e, "released")) != released) {
            e["released"] = released;
            box_.kv_set(RS_STAFF_AUTH_KEY, Record(kept));
        }
        return true;
    }
    return false;
}

bool StaffPins::release(const Record& staff) { return mark_released(staff, true); }

void StaffPins::taken_again(const Record& staff) { (void)mark_released(staff, false); }

Records StaffPins::sessions() {
    Records out;
    for (const Record& e : entries()) out.push_back(member(e, "staff"));
    return out;
}

void StaffPins::follow(const Records& active, const std::set<std::string>& ended) {
    std::lock_guard hold(mutex_);
    Records out;
    for (Record e : entries()) {
        // An ended token drops the entry even when its member is still listed as active.
        if (ended.count(pin_token_of(member(e, "staff")))) continue;
        for (const Record& member_now : active) {
            if (text_of(member(member_now, "id")) != text_of(member(e, "id"))) continue;
            for (const char* field : {"name", "role"}) {
                e[field] = member(member_now, field);
                // check hands out the inner `staff` record, so the new role has to reach it as
                // well as the entry.
                e["staff"][field] = member(member_now, field);
            }
            out.push_back(std::move(e));
            // `e` has been moved from, so the search must stop here.
            break;
        }
    }
    box_.kv_set(RS_STAFF_AUTH_KEY, Record(out));
}

}  // namespace varokan::net
