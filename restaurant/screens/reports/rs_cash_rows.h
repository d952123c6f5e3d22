// What the cash and Z report shows of the entries of `rs_report_cash`, worked out before
// anything is drawn: the list's rows and tags, the six period totals over the closed
// shifts, the detail card's lines, the reprint's job, and the workbook sheet. An entry is
// {shift, summary}; a shift is closed when its status is "closed", every other status is
// the open shift (an X). Pure functions; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "restaurant/screens/reports/rs_report_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

bool rs_shift_closed(const Record& entry);

// The list's columns: z, o, c, who, n, cash, card, tot, diff.
app::ColumnDefs rs_cash_columns();
// One list row, keyed by the shift's id; tag "open", "red" (short by more than 0.004) or
// "amber" (over by more than 0.004).
app::TableRow rs_cash_row(const Record& entry);
// The six totals of the closed shifts (the open one never counts), captions and colours.
std::vector<RsStat> rs_cash_totals(const Records& entries);

// The entry of `rows` whose shift id is `id`; null when none.
const Record* rs_cash_entry(const Records& rows, const std::string& id);

// The detail card's head: "Z №12" or "Açıq növbə (X)", and the times and who under it.
std::string rs_cash_title(const Record& entry);
std::string rs_cash_times(const Record& entry);
// The detail card's figure lines in order; a separator is a line with `separator` set. The
// counted cash and the difference exist only once the shift is closed with its Z.
struct RsCashLine {
    bool separator = false;
    std::string label, value;
    bool strong = false;     // "Cəmi" and "Kassada olmalı": bold, label in the text colour
    std::string color;       // the value's colour, "" the text colour
};
std::vector<RsCashLine> rs_cash_lines(const Record& summary, bool closed);
// The waiter lines "Name (12)" and the void lines "Name × 1.5", each with its amount.
using RsAmountLine = std::pair<std::string, double>;
std::vector<RsAmountLine> rs_waiter_lines(const Record& summary);
std::vector<RsAmountLine> rs_void_lines(const Record& summary);

// The reprint's job name: "z_" and the Z number, or "z_x" without one.
std::string rs_cash_job(const Record& summary);

// The workbook's sheet "Z-lər": one row per entry in their order, the figures as numbers,
// the dates as dd.mm.yyyy HH:MM (a typed range may span years), money columns 6 to 15.
RsSheet rs_cash_sheet(const Records& entries);

}  // namespace varokan::restaurant
