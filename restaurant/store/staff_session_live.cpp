// Whether a staff PIN session still acts: a terminal asks it of the sessions it keeps for
// offline logins, so that a PIN changed or a member made inactive at the server stops
// letting that member in offline.
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"

namespace varokan::restaurant {

bool RestoranStore::rs_staff_session_live(const Record& staff) {
    try {
        (void)_rs_acting_staff(staff);
        return true;
    } catch (const PermissionError&) {
        return false;
    }
}

}  // namespace varokan::restaurant
