// The coupon book: coupons of every kind (birthday discounts and gifts, win-back
// discounts) in one JSON map kept in meta `bday_coupons`, code → coupon record
// {cid, name, pct, kind, created, until, used}. The map is read whole, changed in memory and
// written back whole. A book is a view of the given connection; it holds nothing of its own.
//
// Threads: the thread that owns the connection given (the store's: the window thread).
#pragma once

#include <string>

#include "store/database.h"
#include "store/record.h"

namespace varokan {

class CouponBook {
  public:
    explicit CouponBook(Database& db) : db_(db) {}

    // Every kept coupon; a missing or unreadable map reads as the empty one.
    Record all() const;
    // A new coupon of `pct` percent for the customer, valid `days` days from today under a
    // code of `prefix` and random digits; coupons that ended long ago are dropped from the
    // map meanwhile. Gives [code, last day]. A percent outside 0..100 or a day count that is
    // not a number is refused with a ValidationError.
    Record create(const std::string& prefix, const Record& cid, const Record& name,
                  const Record& pct, const Record& days, const Record& kind);
    // [coupon, ""] for a coupon that can be used today, else [null, why not].
    Record find(const Record& code) const;
    // Closes the coupon for the sale; a coupon already used keeps the sale that used it first.
    void use(const Record& code, const Record& sale_id);

  private:
    void save(const Record& map);

    Database& db_;
};

}  // namespace varokan
