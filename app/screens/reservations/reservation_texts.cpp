/*
 * Turns reservation, product and customer records into the texts shown on screen, and typed text
 * into values. The functions keep no state, and those that depend on the current day take it as an
 * argument, so the caller decides what "today" is. Day counts come from res_days_left, while
 * quantities and sums go through the shared formatters.
 */
#include "app/screens/reservations/reservation_texts.h"

#include "app/screens/pos/cart_input.h"

#include <cmath>
#include <cstdlib>

#include "store/money.h"
#include "store/quantity_text.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

const char* const DOT = "  •  ";

std::string unit_of(const Record& product) { return field(product, "unit"); }

}  // namespace

// Counts whole days from `today` to the end day: an end on the 10th seen on the 7th gives 3, and a
// past end gives a negative number. A date that can't be read gives 0, which the texts built on it
// show as ending today.
long res_days_left(const std::string& until, Day today) {
    const std::optional<Day> end = iso_day(until);
    return end ? day_number(*end) - day_number(today) : 0;
}

std::string res_days_text(const std::string& until, Day today) {
    const long left = res_days_left(until, today);
    return left <= 0 ? "bu gün bitir" : std::to_string(left) + " gün qalıb";
}

std::string warn_product_line(const Record& product, const std::string& where, double sellable) {
    return field(product, "name") + DOT + pylower(where) + " " + fmt_qty(sellable) + " " + unit_of(product);
}

std::string warn_customer_line(const Record& res) {
    const std::string phone = field(res, "phone");
    return field(res, "customer_name") + (phone.empty() ? "" : "  ·  " + phone);
}

std::string warn_detail_line(const Record& res, const std::string& unit, Day today) {
    const std::string until = field(res, "until");
    return fmt_qty(member(res, "qty")) + " " + unit + "  •  beh " + fmt_money(member(res, "deposit")) + DOT +
           dmy_text(until) + "-ə qədər (" + res_days_text(until, today) + ")";
}

std::string warn_pick_text(const Record& res) {
    const double deposit = number_of(member(res, "deposit"));
    std::string text = "✔  Bu müştəridir — bronla sat";
    if (deposit != 0) text += " (beh " + fmt_money(deposit) + " çıxılacaq)";
    return text;
}

std::string warn_audit_details(const Record& product, const Record& open) {
    std::string names;
    for (const Record& r : open) names += (names.empty() ? "" : ", ") + field(r, "customer_name");
    return field(product, "name") + " • bron: " + names;
}

// Any label but these two, unknown ones included, selects the active list.
std::string panel_filter(const std::string& segment) {
    if (segment == "Vaxtı keçib") return "expired";
    if (segment == "Bağlanıb") return "closed";
    return "active";
}

// A status other than "active" settles the text first, and an unknown one is shown as it stands.
// For an active record the stored "expired" flag is tested before the days are counted, so it wins
// over the end date.
std::string panel_state_text(const Record& res, Day today) {
    const std::string status = field(res, "status");
    if (status == "sold") return "✔ satıldı";
    if (status == "refunded") return "↩ beh qaytarıldı";
    if (status == "kept") return "💰 beh mağazada qaldı";
    if (status != "active") return status;
    if (truth_of(member(res, "expired"))) return "⛔ vaxtı keçib";
    const long left = res_days_left(field(res, "until"), today);
    return left == 0 ? "bu gün bitir" : std::to_string(left) + " gün qalıb";
}

std::string panel_deposit_text(const Record& res) {
    const double deposit = number_of(member(res, "deposit"));
    const bool card = field(res, "deposit_method") == "Kart" && deposit != 0;
    return fmt_money(deposit) + (card ? " (kart)" : "");
}

std::string panel_summary(size_t shown, size_t expired) {
    std::string text = std::to_string(shown) + " bron";
    if (expired > 0) text += "   •   ⛔ vaxtı keçən: " + std::to_string(expired) + " — Admin qərar versin";
    return text + "   •   Satış kassada: malı vurun → \"Bu müştəridir — bronla sat\" (beh çıxılır).";
}

std::string reserve_until(Day today, int days) { return iso_text(add_days(today, days)); }

// Blank means 0, so an untouched deposit entry counts as no deposit. save treats an empty optional
// as text that is no number.
std::optional<double> typed_amount(const std::string& text) {
    if (trim(text).empty()) return 0.0;
    return read_typed_decimal(text);
}

std::string product_suggest_label(const Record& product, double sellable) {
    return field(product, "name") + "  ·  " + fmt_money(member(product, "price")) + "  ·  " + fmt_qty(sellable) +
           " " + unit_of(product);
}

std::string customer_suggest_label(const Record& customer) {
    return field(customer, "name") + "  ·  " + field(customer, "phone");
}

std::string reserve_info_line(const Record& product, const std::string& where, double sellable,
                              double reserved, const std::string& until) {
    std::string text = where + ": " + fmt_qty(sellable) + " " + unit_of(product);
    if (reserved != 0) text += "  •  artıq bron: " + fmt_qty(reserved);
    return text + DOT + dmy_text(until) +
           " gününün sonuna qədər saxlanılır. Bu müddətdə başqasına yalnız Admin icazəsi ilə satılır.";
}

// Positions are fixed: year at 0, month at 5, day at 8, hours and minutes at 11 to 15, so
// YYYY-MM-DD, a separator and HH:MM become DD.MM.YYYY HH:MM. Sixteen characters are the least that
// covers them; shorter text is returned unchanged, and seconds are dropped.
std::string wish_time_cell(const std::string& at) {
    if (at.size() < 16) return at;
    return at.substr(8, 2) + "." + at.substr(5, 2) + "." + at.substr(0, 4) + " " + at.substr(11, 5);
}

// Digits alone give an empty prefill; other text is kept with its outer blanks removed.
std::string wish_prefill(const std::string& search) {
    const std::string t = trim(search);
    return all_digits(t) ? "" : t;
}

}  // namespace varokan::app
