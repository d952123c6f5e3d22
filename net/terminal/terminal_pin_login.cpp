// Staff PIN login on a terminal: the server decides while it answers; while it cannot be
// reached, the terminal decides against what it kept of earlier logins.
#include "net/terminal/restoran_remote.h"

namespace varokan::net {

Record RestoranRemote::rs_staff_login(const Record& pin, const Record& term) {
    return ForwardingRestoran::rs_staff_login(pin, term);
}

void RestoranRemote::rs_staff_logout(const Record& staff) { ForwardingRestoran::rs_staff_logout(staff); }

void RestoranRemote::_rs_auth_refresh() {}

}  // namespace varokan::net
