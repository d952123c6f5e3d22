// The period switch of the dashboard's cards: the labels the user picks from and the period
// keys the store takes for them. "Bu gün" is today from midnight; "7 gün" and "30 gün" are
// the last 7 or 30 days, today included.
//
// Pure; any thread.
#pragma once

#include <string>
#include <vector>

namespace varokan::app {

inline const std::vector<std::string>& dash_period_labels() {
    static const std::vector<std::string> labels{"Bu gün", "7 gün", "30 gün"};
    return labels;
}

// The store's key of a period label: "day", "7" or "30". A label that is none of the three
// (a switch with nothing selected) counts as today.
inline std::string dash_period_key(const std::string& label) {
    if (label == "7 gün") return "7";
    if (label == "30 gün") return "30";
    return "day";
}

}  // namespace varokan::app
