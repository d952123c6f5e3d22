// What the front office reads of its setup besides the tables: the halls and the staff.
// The staff list never carries the PIN salts and hashes.
#include "restaurant/store/restoran_store.h"

namespace varokan::restaurant {

Records RestoranStore::rs_halls() {
    return conn().query("SELECT id, name, sort FROM rs_halls ORDER BY sort, rowid");
}

Records RestoranStore::rs_staff(bool active_only) {
    const std::string where = active_only ? " WHERE active = 1" : "";
    return conn().query("SELECT id, name, role, active, created_at FROM rs_staff" + where +
                        " ORDER BY active DESC, name COLLATE reading, rowid");
}

}  // namespace varokan::restaurant
