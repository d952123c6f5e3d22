// The restaurant's own rules: the service charge of a bill, whether stock may fall below
// zero, and the target food cost.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "restaurant/store/percents.h"
#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

// Keeps the restaurant's rules as texts in the meta table and turns them back into numbers when
// read. A stored text that does not parse falls back to a default, so reading needs no earlier
// save. Saving checks both percentages first, then writes, and journals by comparing with what
// rs_settings read just before.
const double RS_TARGET_FC = 30.0;

namespace {

// The target food cost is kept to one decimal (27.35 is 27.4, 4.96 is 5).
constexpr int TARGET_FC_DIGITS = 1;

// Null, false, 0 and an empty text all count as not given; the text "0" does not and goes through
// the percent check.
bool setting_unset(const Record& v) {
    return v.is_null() || (v.is_boolean() && !v.get<bool>()) ||
           (v.is_number() && v.get<double>() == 0.0) ||
           (v.is_string() && v.get_ref<const std::string&>().empty());
}

}  // namespace

double RestoranStore::rs_target_fc() {
    const std::optional<double> v = decimal_number(text_of(read_meta(conn(), "rs_target_fc", "")));
    return v ? *v : RS_TARGET_FC;
}

Record RestoranStore::rs_settings() {
    const std::optional<double> pct =
        decimal_number(text_of(read_meta(conn(), "rs_service_pct", "0")));
    return {{"service_pct", pct ? *pct : 0.0}, {"allow_negative", allow_negative_stock()}};
}

void RestoranStore::rs_save_settings(const Record& service_pct, const Record& allow_negative,
                                     const Record& target_fc) {
    // Both percentages are checked before the first write, so an exception from either check
    // leaves every stored setting as it was.
    const double pct = checked_percent(setting_unset(service_pct) ? Record(0) : service_pct, 0, 30,
                                       "Xidmət haqqı rəqəm olmalıdır",
                                       "Xidmət haqqı 0 ilə 30% arasında olmalıdır");
    std::optional<double> target;
    // A null target skips both the check and the write, so the stored target stays.
    if (!target_fc.is_null())
        target = checked_percent(target_fc, 5, 80, "Hədəf food cost rəqəm olmalıdır",
                                 "Hədəf food cost 5 ilə 80% arasında olmalıdır", TARGET_FC_DIGITS);
    const bool negative = truth_of(allow_negative);
    if (target) write_meta(conn(), "rs_target_fc", short_form(*target));
    // Must be read before the two writes below, or the comparison would find no difference and
    // nothing would be journalled.
    const Record before = rs_settings();
    write_meta(conn(), "rs_service_pct", short_form(pct));
    write_meta(conn(), "allow_negative_stock", negative ? "1" : "0");
    if (number_of(before["service_pct"]) != pct || before["allow_negative"].get<bool>() != negative)
        audit("Restoran qaydaları", "xidmət haqqı " + short_form(pct) + "%, mənfi stok " +
                                        (negative ? "icazəli" : "qadağan"));
}

}  // namespace varokan::restaurant
