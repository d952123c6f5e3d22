// The coupon a repeated message carries again: a customer greeted or reminded twice (or
// whose chat failed to open the first time) gets the coupon already made for them instead
// of one more.
//
// Window thread only (the store is the window's).
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

struct KeptCoupon {
    std::string code;
    std::string until;  // the last valid day, YYYY-MM-DD
};

// The customer's newest coupon made since `since` (YYYY-MM-DD) when it is of `kind`, of
// `pct` percent, unused and still valid today; none otherwise.
std::optional<KeptCoupon> unused_coupon(StoreInterface& store, const Record& cid, const std::string& kind,
                                        double pct, const std::string& since);

// DD.MM of a YYYY-MM-DD day; DD.MM.YYYY with `with_year`. Other texts stay as they are.
std::string day_month(const std::string& iso, bool with_year = false);

}  // namespace varokan::app
