// The period the reports screen shows: its first moment (included) and its end (excluded)
// as the store's report operations take them ("YYYY-MM-DDTHH:MM:SS" or a day alone, which
// stands for its 00:00), and the text that names the period on the screen, in the workbook's
// name and in the windows opened from the screen.
//
// Plain values; any thread.
#pragma once

#include <string>

namespace varokan::app {

struct ReportRange {
    std::string start;
    std::string end;
    std::string label;
    bool operator==(const ReportRange&) const = default;
};

}  // namespace varokan::app
