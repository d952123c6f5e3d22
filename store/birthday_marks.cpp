/*
 * Decides which birthday greeting and which coupon count for a customer, by comparing ISO date
 * texts, whose alphabetical order is their date order. Meta text goes through `map_of` first, and
 * the maps then go either to the one-customer functions or into a `BirthdayMarks` index. Both
 * routes end in the same helpers, `counting` and `newer`, so their answers agree.
 */
#include "store/birthday_marks.h"

#include "store/clock.h"
#include "store/json_map_text.h"

namespace varokan::birthday_marks {

namespace {

// `sent` when it counts for the birthday `birthday`, else "".
std::string counting(const std::string& sent, const std::string& birthday) {
    const std::string from = week_before(birthday);
    // For a birthday on 2025-03-10 `from` is 2025-03-03: a greeting sent that day counts, one of
    // 2025-03-02 does not. There is no upper limit, so one sent after the birthday counts too.
    return from.empty() || sent.empty() || sent < from ? "" : sent;
}

// Whether `coupon` was made on `from` or later and ends after `found` (none: any does).
bool newer(const Record& coupon, const Record* found, const std::string& from) {
    const Record& created = member(coupon, "created");
    const std::string made = text_of(created.is_null() ? member(coupon, "until") : created);
    if (made < from) return false;
    // The strict comparison keeps the coupon met first when two end on the same day.
    return !found || text_of(member(coupon, "until")) > text_of(member(*found, "until"));
}

}  // namespace

Record map_of(const Record& meta_value) {
    Record parsed = json_map_or(text_of(meta_value), Record::object());
    return parsed.is_object() ? parsed : Record::object();
}

std::string week_before(const std::string& birthday) {
    const std::optional<Day> day = iso_day_prefix(birthday);
    return day ? iso_text(add_days(*day, -GREETING_EARLY_DAYS)) : "";
}

std::string greeting_for(const Record& greetings, const std::string& cid, const std::string& birthday) {
    return counting(text_of(member(greetings, cid)), birthday);
}

Record newest_coupon(const Record& coupons, const std::string& cid, const std::string& from) {
    return BirthdayMarks(Record::object(), coupons).newest_coupon(cid, from);
}

BirthdayMarks::BirthdayMarks(const Record& greetings, Record coupons) : coupons_(std::move(coupons)) {
    for (const auto& [cid, date] : greetings.items()) sent_[cid] = text_of(date);
    // The index points into the member `coupons_`, not the moved-from argument, so that map must
    // stay unchanged while the index is used.
    for (const auto& [code, coupon] : coupons_.items())
        by_customer_[text_of(member(coupon, "cid"))].emplace_back(code, &coupon);
}

std::string BirthdayMarks::greeting_for(const std::string& cid, const std::string& birthday) const {
    const auto it = sent_.find(cid);
    return it == sent_.end() ? "" : counting(it->second, birthday);
}

Record BirthdayMarks::newest_coupon(const std::string& cid, const std::string& from) const {
    const auto it = by_customer_.find(cid);
    if (it == by_customer_.end()) return Record::array({nullptr, nullptr});
    const std::string* code = nullptr;
    const Record* found = nullptr;
    for (const auto& [key, coupon] : it->second) {
        if (!newer(*coupon, found, from)) continue;
        code = &key;
        found = coupon;
    }
    return found ? Record::array({*code, *found}) : Record::array({nullptr, nullptr});
}

}  // namespace varokan::birthday_marks
