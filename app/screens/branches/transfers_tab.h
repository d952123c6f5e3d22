// The transfers tab "Köçürmələr" of the branches window: the transfers waiting here to be
// accepted or rejected, and the recent transfers both ways with their states.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::ui {
class Frame;
}

namespace varokan::app {

class BranchesWindow;

void build_transfers_tab(BranchesWindow& w, ui::Frame* body);

// "Çay × 2.5"
std::string transfer_line_text(const Record& line);
// The first `n` line texts joined with ", ", and " … (+k)" for the rest when `count_rest`.
std::string transfer_lines_text(const Record& lines, std::size_t n, bool count_rest);
// The state's label ("⏳ gözləyir" ...), or the state itself.
std::string transfer_state_label(const std::string& status);
// The send time as the relay writes it ("2024-03-05T09:07:12") shown as "05.03 09:07"; the
// text itself when it is too short.
std::string transfer_moment_text(const std::string& at);
// A waiting transfer's card text: the sender (`sender`), the time and the user who sent it on
// the first line, the first six goods on the second.
std::string incoming_card_text(const Record& transfer, const std::string& sender);

}  // namespace varokan::app
