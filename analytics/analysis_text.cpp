// The written forms of the analyses' amounts, numbers, names and dates.
#include "analytics/analysis_text.h"

#include <cstdio>

#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::analytics {

// Pure conversions from a number, name or day to the cell or text the analyses print, with no
// state kept between calls.
Record money_cell(double v) {
    const double m = money(v);
    // An amount that rounds to zero becomes the integer 0, so neither "0.0" nor a negative zero
    // reaches the table.
    if (m == 0) return 0;
    return m;
}

std::string amount_text(double v) { return plain_money(v); }

std::string fixed_text(double v, int decimals, bool sign) {
    char text[64];
    std::snprintf(text, sizeof text, sign ? "%+.*f" : "%.*f", decimals, v);
    return text;
}

std::string capitalized(const std::string& text) {
    // The cut falls after the whole first code point, so a multi-byte letter such as "ə" is not
    // split.
    size_t at = 0;
    next_code_point(text, at);
    return pyupper(text.substr(0, at)) + pylower(text.substr(at));
}

std::string day_month(Day d) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u.%02u", unsigned(d.day()), unsigned(d.month()));
    return text;
}

std::string stock_text(double v) { return fmt_qty(v); }

}  // namespace varokan::analytics
