/*
 * Words the race line from a ranking that the caller has already sorted, choosing text and colour
 * by the user's place: no sales yet, not in the ranking, first, or further down.
 */
#include "app/screens/race/race_line.h"

#include "app/fixed_tables/tables.h"
#include "app/kits/text_format.h"
#include "store/money.h"
#include "store/text_fold.h"

namespace varokan::app {

std::string race_first_name(const Record& row) {
    const std::string word = first_word(text_of(member(row, "name")));
    return word.empty() ? "—" : word;
}

RaceLine race_line(const Records& rows, const std::string& period, const std::string& username,
                   const RaceLineColors& colors) {
    // An unknown period becomes "day" before the lookup, so there is a label to dereference.
    const std::string word = pylower(*lookup(RACE_PERIODS(), race_period_of(period)));
    if (rows.empty()) return {"Yarış: " + word + " hələ satış yoxdur — birinci siz olun!", colors.muted};
    const double leader = number_of(member(rows[0], "total"));
    // rows.size() is no valid index and so stands for "not found".
    size_t place = rows.size();
    for (size_t i = 0; i < rows.size(); ++i)
        if (text_of(member(rows[i], "username")) == username) {
            place = i;
            break;
        }
    if (place == rows.size())
        return {"Yarış " + word + ": lider " + race_first_name(rows[0]) + " — " + fmt_money(leader),
                colors.muted};
    if (place == 0) {
        std::string text = "Yarış " + word + ": 1-ci yerdəsiniz!";
        // The lead needs a second row: 500 against 420 shows +80, and a lone leader gets no
        // figure.
        if (rows.size() >= 2)
            text += "  (+" + fmt_money(money(leader - number_of(member(rows[1], "total")))) + ")";
        return {text, colors.leader};
    }
    // The index counts from zero, the place from one: index 2 with 350 against a leader's 500
    // reads as third, 150 behind.
    const double mine = number_of(member(rows[place], "total"));
    return {"Yarış " + word + ": " + az_ord(static_cast<long long>(place + 1)) + " yer · liderə " +
                fmt_money(money(leader - mine)) + " qalıb",
            colors.text};
}

}  // namespace varokan::app
