// What the gift cards screen and its windows write about a card: its status text, the date
// cells of the table, the validity menu's texts and the label–value and centred lines of
// the card's slip. Pure functions of their arguments (today's date is passed in).
//
// Threads: any thread; no shared state.
#pragma once

#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The status text of card `g` (a gift_cards row) on day `today` ("YYYY-MM-DD"), the first
// that holds: "Satılmayıb" (new), "Ləğv edilib" (void), "İstifadə olunub" (used, or a
// balance of 0.004 or less), "Müddəti bitib" (an expiry before today; the day itself is
// still valid), else "Aktiv".
std::string gift_status_text(const Record& g, const std::string& today);
// The same for today's date of the shop's clock.
std::string gift_status_text(const Record& g);

// A stored ISO time as "dd.mm.yyyy HH:MM"; "—" for none or an empty text.
std::string gift_time_cell(const Record& stored);
// A stored expiry "YYYY-MM-DD" as "dd.mm.yyyy"; "daimi" for an empty text (sold without
// expiry); "—" for none (not sold yet).
std::string gift_expiry_cell(const Record& stored);

// The validity choices of newly sold cards, in menu order, and their months.
struct GiftValidity {
    const char* text;
    int months;
};
const std::vector<GiftValidity>& gift_validities();
// The menu text for `months`: the first choice with those months, else "<months> ay".
std::string gift_validity_text(int64_t months);
// The months of a menu text; 12 for a text that is no choice.
int gift_validity_months(const std::string& text);

// One label–value line of a slip `width` columns wide: the value cut to leave the line
// width − 1 characters (never to fewer than 4), flush right, at least one blank between.
std::string gift_slip_kv(const std::string& label, const Record& value, int width);
// `text` cut to width − 1 characters and centred in width − 1 columns: of an odd number of
// blanks the extra one goes left when width − 1 is odd, else right.
std::string gift_slip_center(const std::string& text, int width);

}  // namespace varokan::app
