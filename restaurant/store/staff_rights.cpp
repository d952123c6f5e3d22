// Who of the front-office staff may do what, and the front-office rules it depends on.
#include "restaurant/store/restoran_store.h"
#include "store/meta_table.h"

namespace varokan::restaurant {

bool RestoranStore::rs_can(const Record& staff, const std::string& action, const Record& fo) {
    const std::string role = text_of(member(staff, "role"));
    if (role == "manager") return true;
    if (role == "cashier") return action != "void";
    // A waiter, any other role, or nobody known.
    if (action == "pay") return truth_of(member(fo, "waiter_pay"));
    if (action == "others") return !truth_of(member(fo, "waiter_own"));
    return action == "move";
}

Record RestoranStore::rs_fo_settings() {
    auto on = [&](const char* key) { return text_of(read_meta(conn(), key, "0")) == "1"; };
    return {{"waiter_own", on("rs_waiter_own")}, {"waiter_pay", on("rs_waiter_pay")}};
}

}  // namespace varokan::restaurant
