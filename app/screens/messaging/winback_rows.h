// What the win-back panel shows, without a window: its two lists' columns, the period and
// bonus minimum read from their fields, the short dates, the message state of a customer,
// the table rows, the statistics and results lines, who is next in turn, and the rows of
// an exported list.
//
// Pure functions; the panel (winback_panel.h) asks the store and hands the answers here.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app::winback {

inline constexpr const char* LAPSED_TAB = "Gəlməyənlər";
inline constexpr const char* BONUS_TAB = "Bonusu olanlar";
inline constexpr const char* OWN_PERIOD = "Başqa";
// A bonus holder reminded this many days ago or earlier is in turn again.
inline constexpr int BONUS_REMIND_DAYS = 25;

// The period choices, "7 gün" … "90 gün" and "Başqa".
const Texts& periods();
// The stored period when it is one of the choices, else "30 gün".
std::string start_period(const std::string& stored);
// The lapse period in days: for "Başqa" the own-days text (30 when empty or not a whole
// number, else held within 1..3650); otherwise the number the choice starts with.
long period_days(const std::string& per, const std::string& own_text);
// The bonus minimum typed (a comma read as a point): 1 when empty or not a number, 0 when
// below 0, otherwise the amount rounded as money.
double bonus_minimum(const std::string& text);

// "DD.MM.YY" of an ISO date or moment, "—" for an empty text; a text too short to hold a
// date is shown as it is.
std::string dshort(const std::string& iso);

ColumnDefs lapsed_columns();
ColumnDefs bonus_columns();

// The "Mesaj" cell of a lapsed customer and its row tag ("" for none): "—" without a mark,
// "✓ gəldi (DD.MM)" tagged "back" when the customer bought after it, else
// "göndərilib DD.MM".
struct MsgState {
    std::string text;
    std::string tag;
};
MsgState msg_state(const std::string& sent, bool came_back);

// One table row of each list, the customer id as its item id.
TableRow lapsed_row(const Record& c, const MsgState& state);
TableRow bonus_row(const Record& c);

// The statistics line of the lapsed list for period `d` and the store's counts, and of
// the bonus list for its rows.
std::string lapsed_stats(long d, const Record& res);
std::string bonus_stats(const Record& rows);
// The month's results line of `kind` ("lapsed" or "bonus") from the store's statistics.
std::string results_line(const Record& stats, const std::string& kind);

// Who is next in turn, as places in `rows` in list order: lapsed customers with a phone and
// no message ever; bonus holders with a phone whose last reminder is missing or earlier
// than `cutoff` (an ISO moment).
std::vector<size_t> lapsed_due(const Record& rows);
std::vector<size_t> bonus_due(const Record& rows, const std::string& cutoff);
// The "Növbəti" button's text for `n` customers in turn.
std::string next_text(size_t n);

// The exported heading row: the headings of `cols`, "Qrup" for the empty one.
Texts export_headings(const ColumnDefs& cols);
// A cell as the chosen file gets it: the group marks become words.
std::string export_mark(const std::string& cell);
// The suggested file name of `tab`'s list exported on `today` (YYYYMMDD).
std::string export_file_name(const std::string& tab, const std::string& today);

}  // namespace varokan::app::winback
