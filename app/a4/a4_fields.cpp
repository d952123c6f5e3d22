/*
 * Reads record fields strictly, so that a document is either built from complete data or not at
 * all. The readers check the key first and report through missing, which throws A4FieldError; the
 * remaining functions only format values already read.
 */
#include "app/a4/a4_fields.h"

#include <cmath>
#include <cstdio>

#include "store/clock.h"
#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

[[noreturn]] void missing(const std::string& key) {
    throw A4FieldError("A4 sənədi üçün məlumat çatmır: " + key);
}

bool holds(const Record& r, const std::string& key) { return r.is_object() && r.contains(key); }

}  // namespace

double a4_number(const Record& r, const std::string& key) {
    if (!holds(r, key)) missing(key);
    const Record& v = r[key];
    const double x = number_of(v, NAN);
    // The NAN fallback turns any value without a number into a non-finite one, so this single test
    // catches it. Booleans are refused separately.
    if (v.is_boolean() || !std::isfinite(x)) missing(key);
    return x;
}

double a4_number_or_zero(const Record& r, const std::string& key) {
    const Record& v = member(r, key);
    // Only an absent value becomes 0; one that is given must still pass a4_number.
    if (!given(v)) return 0.0;
    return a4_number(r, key);
}

std::string a4_text(const Record& r, const std::string& key) {
    if (!holds(r, key)) missing(key);
    return text_of(r[key]);
}

const Record& a4_items(const Record& r, const std::string& key) {
    if (!holds(r, key) || !r[key].is_array()) missing(key);
    return r[key];
}

std::string a4_time(const Record& r, const std::string& key) {
    const std::optional<WallTime> t = read_wall_time(a4_text(r, key));
    if (!t) missing(key);
    char hm[8];
    std::snprintf(hm, sizeof hm, "%02d:%02d", t->hour, t->minute);
    return day_text(t->day) + " " + hm;
}

std::string a4_qty(double q) { return fmt_qty(q); }

std::string a4_signed_qty(double q) {
    // The sign is judged on the formatted text, so the plus is added exactly when no minus is
    // shown.
    const std::string text = fmt_qty(q);
    return text.rfind('-', 0) == 0 ? text : "+" + text;
}

std::string a4_m(double amount) { return spaced_money(amount); }

// Blanks alone count as empty, but other text is returned untrimmed.
std::string a4_or_dash(const std::string& text) { return trim(text).empty() ? "—" : text; }

std::string a4_id_head(const std::string& id, std::size_t n) { return cut_chars(id, n); }

}  // namespace varokan::app
