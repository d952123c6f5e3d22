/*
 * Decides whether a repeated message can carry the coupon a customer already has, and shortens ISO
 * days for message texts. One failed condition is enough for none, which tells the caller to make
 * a new coupon.
 */
#include "app/screens/messaging/coupon_reuse.h"

#include <cmath>

#include "store/clock.h"
#include "store/store_interface.h"

namespace varokan::app {

std::optional<KeptCoupon> unused_coupon(StoreInterface& store, const Record& cid, const std::string& kind,
                                        double pct, const std::string& since) {
    const Record found = store.bday_coupon_of(cid, since);
    // The store answers with a pair: the code, then the coupon's fields.
    if (!found.is_array() || found.size() < 2 || !found[1].is_object()) return std::nullopt;
    const Record& coupon = found[1];
    const std::string until = text_of(member(coupon, "until"));
    if (text_of(member(coupon, "kind")) != kind || given(member(coupon, "used"))) return std::nullopt;
    // ISO days sort as text, so a coupon ending today still passes.
    if (until < iso_date(now())) return std::nullopt;
    // A missing percent reads as -1 and so matches no real one.
    if (std::abs(number_of(member(coupon, "pct"), -1.0) - pct) > 1e-9) return std::nullopt;
    return KeptCoupon{text_of(found[0]), until};
}

std::string day_month(const std::string& iso, bool with_year) {
    if (iso.size() < 10 || iso[4] != '-' || iso[7] != '-') return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + (with_year ? "." + iso.substr(0, 4) : "");
}

}  // namespace varokan::app
