// Staff PIN login on a terminal: the server decides while it answers; while it cannot be
// reached, the terminal decides against what it kept of earlier logins (staff_pins.h).
#include "net/terminal/restoran_remote.h"

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// The start of the server's refusal of a staff session that no longer acts.
constexpr const char* SESSION_OVER = "PIN sessiyası bitib";

}  // namespace

Record RestoranRemote::rs_staff_login(const Record& pin, const Record& term) {
    const std::string typed = trim(pin.is_null() ? std::string() : text_of(pin));
    // A login is a read: it asks the server whenever the terminal is online, queue or not.
    if (!offline()) {
        try {
            Record named = Record::object();
            if (!term.is_null()) named["term"] = term;
            const Record staff = call_within("rs_staff_login", Record::array({typed}), named, 6);
            if (staff.is_object()) {
                const Record replaced = pins_.keep(typed, staff);
                if (replaced.is_object()) end_staff_session(replaced);
                jobs_.start([this] { _rs_auth_refresh(); });
            }
            return staff;
        } catch (const ServerUnavailable&) {
            // Checked here against the kept PINs, in the same call.
        }
    }
    return pins_.check(typed);
}

void RestoranRemote::rs_staff_logout(const Record& staff) {
    if (pins_.release(staff)) return;
    end_staff_session(staff);
}

// Online and with nothing waiting the server ends it now; otherwise the logout queues
// behind the writes made under the session, which must reach the server first.
void RestoranRemote::end_staff_session(const Record& staff) {
    const Record args = Record::array({staff});
    if (_rs_try("rs_staff_logout", args).sent) return;
    _rs_put("rs_staff_logout", args, Record::object());
}

void RestoranRemote::_rs_auth_refresh() {
    try {
        const Record active =
            call_within("rs_staff", Record::array(), Record{{"active_only", true}}, 6);
        if (!active.is_array()) return;
        // Asked before the entries are changed, holding no lock across the calls.
        std::set<std::string> ended;
        for (const Record& staff : pins_.sessions())
            if (session_ended(staff)) ended.insert(text_of(member(staff, "token")));
        pins_.follow(Records(active.begin(), active.end()), ended);
    } catch (...) {
        // The kept entries stay as they are until the next refresh that reaches the server.
    }
}

// Only the server's plain answer counts: a session it no longer lets act. Any other failure
// (no server, an older server, the computer's user without the front office) says nothing.
bool RestoranRemote::session_ended(const Record& staff) {
    try {
        return !truth_of(call_within("rs_staff_session_live", Record::array({staff}), Record::object(), 6));
    } catch (const PermissionError& e) {
        return std::string(e.what()).rfind(SESSION_OVER, 0) == 0;
    } catch (const ServerUnavailable&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace varokan::net
