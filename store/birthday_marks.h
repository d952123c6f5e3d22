// The rules that read the birthday greetings sent (meta `bday_sent`, customer id → date)
// and the coupon book (meta `bday_coupons`, code → coupon) once they are read whole: the
// store's one-customer questions use them, and so does a screen that reads both maps once
// for a whole list (`BirthdayMarks`, indexed by customer) instead of asking once per
// customer.
//
// Threads: any; they only read the records they are given.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::birthday_marks {

// A greeting marked up to this many days before a birthday counts for it.
inline constexpr long GREETING_EARLY_DAYS = 7;

// A JSON map kept in meta: a missing, empty or unreadable value, or one that is not a map,
// reads as the empty map.
Record map_of(const Record& meta_value);
// "YYYY-MM-DD" GREETING_EARLY_DAYS before the birthday `birthday` ("YYYY-MM-DD"); "" when
// `birthday` holds no date.
std::string week_before(const std::string& birthday);
// The date of the greeting in `greetings` that counts for `cid`'s birthday `birthday`:
// "" when there is none, it was marked too early, or `birthday` holds no date.
std::string greeting_for(const Record& greetings, const std::string& cid, const std::string& birthday);
// [code, coupon] of `cid`'s coupon in `coupons` made on `from` ("YYYY-MM-DD") or later with
// the latest last day (a coupon without its making day counts from its last day);
// [null, null] when there is none.
Record newest_coupon(const Record& coupons, const std::string& cid, const std::string& from);

// Both maps indexed by customer once, answering as the two functions above do.
class BirthdayMarks {
  public:
    BirthdayMarks(const Record& greetings, Record coupons);
    std::string greeting_for(const std::string& cid, const std::string& birthday) const;
    Record newest_coupon(const std::string& cid, const std::string& from) const;

  private:
    std::unordered_map<std::string, std::string> sent_;
    Record coupons_;
    std::unordered_map<std::string, std::vector<std::pair<std::string, const Record*>>> by_customer_;
};

}  // namespace varokan::birthday_marks
