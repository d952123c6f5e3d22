#include "store/birthday_marks.h"

#include "store/clock.h"
#include "store/json_text.h"

namespace varokan::birthday_marks {

Record map_of(const Record& meta_value) {
    Record parsed = json_or(text_of(meta_value), Record::object());
    return parsed.is_object() ? parsed : Record::object();
}

std::string week_before(const std::string& birthday) {
    const std::optional<Day> day = iso_day_prefix(birthday);
    return day ? iso_text(add_days(*day, -GREETING_EARLY_DAYS)) : "";
}

std::string greeting_for(const Record& greetings, const std::string& cid, const std::string& birthday) {
    const std::string from = week_before(birthday);
    const std::string sent = text_of(member(greetings, cid));
    if (from.empty() || sent.empty() || sent < from) return "";
    return sent;
}

Record newest_coupon(const Record& coupons, const std::string& cid, const std::string& from) {
    Record code = nullptr, found = nullptr;
    for (const auto& [key, coupon] : coupons.items()) {
        if (text_of(member(coupon, "cid")) != cid) continue;
        const Record& created = member(coupon, "created");
        const std::string made = text_of(created.is_null() ? member(coupon, "until") : created);
        if (made < from) continue;
        if (found.is_null() || text_of(member(coupon, "until")) > text_of(member(found, "until"))) {
            code = key;
            found = coupon;
        }
    }
    return Record::array({code, found});
}

}  // namespace varokan::birthday_marks
