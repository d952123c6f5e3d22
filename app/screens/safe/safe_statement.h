// The safe statement as printed on the receipt printer: plain text 40 characters wide with
// the shop's name, the title, the period and the time of printing, every movement of the
// period with the safe's balance after it, and the period's totals.
//
// Pure text; any thread.
#pragma once

#include <string>

#include "store/record.h"

namespace varokan::app {

inline constexpr size_t SAFE_STATEMENT_WIDTH = 40;

// The statement of `report` (a safe report as the store gives it) for the period named
// `period`, under the shop's name `business` ("Varokan" when empty) and printed at
// `printed_at` ("dd.mm.yyyy HH:MM"). Lines joined by line feeds, none after the last.
std::string safe_statement_text(const Record& report, const std::string& period, const std::string& business,
                                const std::string& printed_at);

// Characters `from` to `to` (1-based, both included) of the stored time `at`; empty when
// the text is shorter.
std::string stored_time_part(const std::string& at, size_t from, size_t to);

// The label, then blanks, then the value flush right in 40 characters; the label is cut
// so that at least one blank stands between them.
std::string safe_statement_row(const std::string& label, const std::string& value);

}  // namespace varokan::app
