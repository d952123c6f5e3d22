/*
 * Works out the texts for a gift card's status, dates, validity and slip lines. The status is a
 * chain of tests in which the first match wins, so their order is part of the rule. Validity texts
 * and months are both looked up in one list, and the slip lines are measured in characters and
 * leave the last column free.
 */
#include "app/screens/gift_cards/gift_card_texts.h"

#include <algorithm>

#include "store/clock.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

constexpr double TOLERANCE = 0.004;

std::string blanks(int n) { return std::string(static_cast<size_t>(std::max(0, n)), ' '); }

int chars(const std::string& s) { return static_cast<int>(char_count(s)); }

}  // namespace

std::string gift_status_text(const Record& g, const std::string& today) {
    const std::string status = text_of(member(g, "status"));
    if (status == "new") return "Satılmayıb";
    if (status == "void") return "Ləğv edilib";
    // Tested before the expiry, so a spent card whose date has also passed still reads as used.
    if (status == "used" || number_of(member(g, "balance")) <= TOLERANCE) return "İstifadə olunub";
    const std::string expires = text_of(member(g, "expires"));
    // YYYY-MM-DD texts sort in calendar order, so comparing the strings compares the dates.
    if (!expires.empty() && expires < today) return "Müddəti bitib";
    return "Aktiv";
}

std::string gift_status_text(const Record& g) { return gift_status_text(g, iso_date(now())); }

std::string gift_time_cell(const Record& stored) {
    const std::string text = text_of(stored);
    if (text.empty()) return "—";
    return dmy_hm_text(text);
}

std::string gift_expiry_cell(const Record& stored) {
    if (stored.is_null()) return "—";
    const std::string text = text_of(stored);
    if (text.empty()) return "daimi";
    return dmy_text(text);
}

const std::vector<GiftValidity>& gift_validities() {
    static const std::vector<GiftValidity> list = {
        {"6 ay", 6}, {"12 ay", 12}, {"24 ay", 24}, {"Daimi", 0}};
    return list;
}

std::string gift_validity_text(int64_t months) {
    for (const GiftValidity& v : gift_validities())
        if (v.months == months) return v.text;
    return std::to_string(months) + " ay";
}

int gift_validity_months(const std::string& text) {
    for (const GiftValidity& v : gift_validities())
        if (text == v.text) return v.months;
    return 12;
}

std::string gift_slip_kv(const std::string& label, const Record& value, int width) {
    const int w = width - 1;
    // Width 32 and a 6-character label give w = 31 and room = 24, so a 30-character value is cut
    // and the line is 6 + 1 + 24 = 31. A 30-character label still gets room = 4, and that line
    // runs to 35.
    const int room = std::max(4, w - chars(label) - 1);
    const std::string v = cut_chars(text_of(value), static_cast<size_t>(room));
    return label + blanks(std::max(1, w - chars(label) - chars(v))) + v;
}

std::string gift_slip_center(const std::string& text, int width) {
    const int w = std::max(0, width - 1);
    const std::string t = cut_chars(text, static_cast<size_t>(w));
    const int pad = w - chars(t);
    int left = pad / 2;
    // Width 32 and 4 characters: w = 31, pad = 27, so 14 blanks go left and 13 right. Width 33 and
    // 5 characters: w = 32, pad = 27, so 13 go left and 14 right.
    if (pad % 2 == 1 && w % 2 == 1) ++left;
    return blanks(left) + t + blanks(pad - left);
}

}  // namespace varokan::app
