// Who of the front-office staff may do what, and the front-office rules it depends on.
#include "restaurant/store/restoran_store.h"
#include "restaurant/store/staff_actions.h"
#include "store/meta_table.h"

namespace varokan::restaurant {

// The role decides first; the front-office settings in `fo` are read only for those who are
// neither manager nor cashier.
bool RestoranStore::rs_can(const Record& staff, const std::string& action, const Record& fo) {
    const std::string role = text_of(member(staff, "role"));
    const std::optional<StaffAction> asked = staff_action_of(action);
    if (role == "manager") return true;
    if (role == "cashier") return asked != StaffAction::Void;
    // A waiter, any other role, or nobody known; a name no action has is refused.
    if (!asked) return false;
    // Discount, void, shift and price fall to the default and are refused whatever the settings
    // say, as would be an action added without a case here.
    switch (*asked) {
        case StaffAction::Pay:
            return truth_of(member(fo, "waiter_pay"));
        case StaffAction::Others:
            // The setting keeps waiters to their own bills, hence the negation: on refuses, off
            // allows.
            return !truth_of(member(fo, "waiter_own"));
        case StaffAction::Move:
            return true;
        default:
            return false;
    }
}

Record RestoranStore::rs_fo_settings() {
    // Only a stored "1" means on; a key never written reads as "0", so each switch starts off.
    auto on = [&](const char* key) { return text_of(read_meta(conn(), key, "0")) == "1"; };
    return {{"waiter_own", on("rs_waiter_own")},
            {"waiter_pay", on("rs_waiter_pay")},
            {"tickets", on("rs_tickets")},
            {"stations", rs_stations()},
            {"service_pct", rs_settings()["service_pct"]}};
}

void RestoranStore::rs_save_fo_settings(const Record& waiter_own, const Record& waiter_pay,
                                        const Record& tickets) {
    const bool own = truth_of(waiter_own), pay = truth_of(waiter_pay), print = truth_of(tickets);
    Database& db = conn();
    // The three switches are written in one transaction, so a failure does not leave a mix of old
    // and new rules. The audit row follows only when the transaction has not thrown.
    db.transaction([&] {
        write_meta(db, "rs_waiter_own", own ? "1" : "0");
        write_meta(db, "rs_waiter_pay", pay ? "1" : "0");
        write_meta(db, "rs_tickets", print ? "1" : "0");
    });
    auto word = [](bool on) { return std::string(on ? "hə" : "yox"); };
    audit("Front office qaydaları", "ofisiant öz stolları: " + word(own) +
                                        ", ofisiant hesab bağlayır: " + word(pay) +
                                        ", mətbəx çeki: " + word(print));
}

}  // namespace varokan::restaurant
