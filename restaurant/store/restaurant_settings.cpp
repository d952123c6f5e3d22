// The restaurant's own rules: the service charge of a bill, whether stock may fall below
// zero, and the target food cost.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "restaurant/store/restoran_store.h"
#include "store/errors.h"
#include "store/meta_table.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::restaurant {

const double RS_TARGET_FC = 30.0;

namespace {

// A decimal number with a point, blanks around it allowed.
std::optional<double> decimal(const std::string& raw) {
    const std::string text = trim(raw);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::string with_points(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

// A percent as it is stored and shown: its exact decimal value without trailing zeros
// (saved percents have at most two decimals).
std::string short_form(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v == 0.0 ? 0.0 : v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

bool unset(const Record& v) {
    return v.is_null() || (v.is_boolean() && !v.get<bool>()) ||
           (v.is_number() && v.get<double>() == 0.0) ||
           (v.is_string() && v.get_ref<const std::string&>().empty());
}

double checked_percent(const Record& given, double low, double high, const std::string& not_number,
                       const std::string& out_of_range) {
    const std::optional<double> n = decimal(with_points(text_of(given)));
    if (!n) throw ValidationError(not_number);
    const double rounded = py_round(*n, 2);
    if (rounded < low || rounded > high) throw ValidationError(out_of_range);
    return rounded;
}

}  // namespace

double RestoranStore::rs_target_fc() {
    const std::optional<double> v = decimal(text_of(read_meta(conn(), "rs_target_fc", "")));
    return v ? *v : RS_TARGET_FC;
}

Record RestoranStore::rs_settings() {
    const std::optional<double> pct = decimal(text_of(read_meta(conn(), "rs_service_pct", "0")));
    return {{"service_pct", pct ? *pct : 0.0}, {"allow_negative", allow_negative_stock()}};
}

void RestoranStore::rs_save_settings(const Record& service_pct, const Record& allow_negative,
                                     const Record& target_fc) {
    const double pct = checked_percent(unset(service_pct) ? Record(0) : service_pct, 0, 30,
                                       "Xidmət haqqı rəqəm olmalıdır",
                                       "Xidmət haqqı 0 ilə 30% arasında olmalıdır");
    std::optional<double> target;
    if (!target_fc.is_null())
        target = checked_percent(target_fc, 5, 80, "Hədəf food cost rəqəm olmalıdır",
                                 "Hədəf food cost 5 ilə 80% arasında olmalıdır");
    const bool negative = truth_of(allow_negative);
    if (target) write_meta(conn(), "rs_target_fc", short_form(*target));
    const Record before = rs_settings();
    write_meta(conn(), "rs_service_pct", short_form(pct));
    write_meta(conn(), "allow_negative_stock", negative ? "1" : "0");
    if (number_of(before["service_pct"]) != pct || before["allow_negative"].get<bool>() != negative)
        audit("Restoran qaydaları", "xidmət haqqı " + short_form(pct) + "%, mənfi stok " +
                                        (negative ? "icazəli" : "qadağan"));
}

}  // namespace varokan::restaurant
