// The race line of the till: how the signed-in cashier stands in the cashiers' race of
// the settings' period. Pure; any thread.
#pragma once

#include <optional>
#include <string>

#include "store/record.h"

namespace varokan::app {

struct RaceLine {
    std::string text;
    std::string color;
};

// The colours the line is drawn in: muted (no place of one's own), plain text (place 2
// on) and the leader's.
struct RaceLineColors {
    std::string muted, text, leader;
};

// The line for the ranking `rows` (largest total first) of period `period` (a key of
// RACE_PERIODS) as the user `username` sees it.
RaceLine race_line(const Records& rows, const std::string& period, const std::string& username,
                   const RaceLineColors& colors);

// The first word of a race row's name; "—" when the name has no word.
std::string race_first_name(const Record& row);

}  // namespace varokan::app
