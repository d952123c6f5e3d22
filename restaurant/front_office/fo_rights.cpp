// Who of the staff may do what, the authorisation of an action by another person's PIN,
// this terminal's identity, and the order lock the order screen holds: renewed every 30 s
// while the order is shown, released when it is left, lost to a manager's take-over on
// another terminal. The lock key "Kilidlə" sends the layer back to the PIN screen.
#include <cstdlib>
#include <exception>

#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "app/dialogs/dialogs_service.h"
#include "net/terminal/restoran_remote.h"
#include "restaurant/front_office/front_office.h"
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "restaurant/zidezizadev.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::restaurant::fo {

namespace {

constexpr int HEARTBEAT_MS = 30000;
constexpr size_t HOST_CHARS = 20;

// The computer's host name, or the empty text when it cannot be read.
std::string host_name() {
#if defined(_WIN32)
    const char* name = std::getenv("COMPUTERNAME");
    return name ? name : "";
#else
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
#endif
}

// Whose PIN the question asks for.
std::string whose_pin(const std::string& action) {
    const std::optional<StaffAction> asked = staff_action_of(action);
    if (asked == StaffAction::Pay || asked == StaffAction::Discount || asked == StaffAction::Shift)
        return "kassirin və ya menecerin";
    return "menecerin";
}

}  // namespace

Record FrontOffice::_fo_settings() const { return rs().rs_fo_settings(); }

bool FrontOffice::_fo_can(const std::string& action, const Record& staff) const {
    return RestoranStore::rs_can(staff.is_null() ? _fo_staff : staff, action, _fo_settings());
}

Record FrontOffice::_fo_authorize(const std::string& action, const std::string& title) {
    if (_fo_staff.is_object() && _fo_can(action)) return _fo_staff;
    const std::optional<std::string> pin =
        w_.dialogs().ask_quick(title, "Bu əməliyyat üçün " + whose_pin(action) + " PIN kodu lazımdır",
                               "", {}, true);
    if (!pin || pin->empty()) return nullptr;
    Record staff;
    try {
        staff = rs().rs_staff_login(*pin, _fo_term_id());
    } catch (const ValidationError& e) {
        // The store's own refusal (too many wrong PIN codes): its words.
        dialogs().warning(title, e.what());
        return nullptr;
    } catch (const PermissionError& e) {
        dialogs().warning(title, e.what());
        return nullptr;
    }
    if (staff.is_object() && _fo_can(action, staff)) return staff;
    if (staff.is_object()) {
        try {
            rs().rs_staff_logout(staff);  // a session without the right acts for nobody
        } catch (const std::exception&) {
        }
    }
    dialogs().warning(title, "PIN səhvdir və ya bu işçinin icazəsi yoxdur.");
    return nullptr;
}

std::string FrontOffice::_fo_term_id() {
    if (!_fo_term.empty()) return _fo_term;
    // A network terminal's store keeps the id its bills' locks and local copies carry;
    // a computer with its own database makes a new one for this run.
    const auto* terminal = dynamic_cast<const net::RestoranRemote*>(&rs());
    _fo_term = terminal ? terminal->rs_term() : uid();
    _fo_host = cut_chars(host_name(), HOST_CHARS);
    return _fo_term;
}

Record FrontOffice::_fo_actor(const Record& staff) {
    Record actor = staff.is_null() ? _fo_staff : staff;
    if (!actor.is_object()) actor = Record::object();
    actor["term"] = _fo_term_id();
    return actor;
}

void FrontOffice::_fo_release() {
    if (_fo_view != "order" || _fo_oid.empty()) return;
    try {
        rs().rs_unlock_order(_fo_oid, _fo_term_id());
    } catch (const std::exception&) {
        // The lock then ends by itself 90 s after its last renewal.
    }
}

void FrontOffice::_fo_heartbeat() {
    if (!_fo_alive() || _fo_view != "order") return;
    // An error of the call itself goes to the window's error handling: no next renewal.
    const Record holder = rs().rs_lock_order(_fo_oid, _fo_term_id(), member(_fo_staff, "name"),
                                             false, _fo_actor());
    if (holder.is_object()) {
        lock_lost(holder);
        return;
    }
    _fo_arm(HEARTBEAT_MS, [this] { _fo_heartbeat(); });
}

void FrontOffice::lock_lost(const Record& holder) {
    // The lock is the other terminal's now: leaving must not release it.
    _fo_view = "floor-pending";
    // Every change was written to the store when it was made, so nothing of this
    // terminal's work is lost; the warning says so, and that the bill is no longer ours.
    dialogs().warning("Stol", "Bu hesab indi başqa terminalda açılıb (" +
                                  text_of(member(holder, "name")) +
                                  ").\n\nBu terminalda edilən dəyişikliklər saxlanılıb, "
                                  "amma hesabı artıq buradan dəyişmək olmaz.");
    _fo_floor();
}

void FrontOffice::_fo_lock() {
    if (_fo_view == "order" && !_fo_leave_order()) return;
    // The staff member is signed out of the layer: the PIN's session ends with it.
    end_staff_session();
    _fo_pin_screen();
}

void FrontOffice::end_borrowed_session(const Record& who) {
    // A PIN typed for one action opened a session of its own: it ends with the action.
    if (!who.is_object() || member(who, "token") == member(_fo_staff, "token")) return;
    try {
        rs().rs_staff_logout(who);
    } catch (const std::exception&) {
    }
}

}  // namespace varokan::restaurant::fo
