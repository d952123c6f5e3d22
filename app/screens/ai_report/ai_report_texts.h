// The texts of the question-to-report window that do not need the window: the example
// questions, the chips, the recent-question list, the display text of an answer's value,
// the answer table's columns, the workbook's suggested file name, and the supplier order
// message with its WhatsApp link.
//
// Threads: pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/fixed_tables/tables.h"
#include "app/list_tables/table_kit.h"
#include "store/clock.h"
#include "store/record.h"

namespace varokan::app {

// The examples the window offers in `mode` ("aptek" puts the pharmacy one first).
std::vector<std::string> ai_examples_for(const std::string& mode);

// One chip: its question and whether it is a recent one (shown with "🕘 ").
struct AiChip {
    std::string question;
    bool recent = false;
};
// The chips: up to 4 stored recent questions that are no examples, then examples up to 10
// chips in all. `stored` is the meta value `ai_recent` as read (a JSON text of a list, or
// anything else, which counts as no recent questions).
std::vector<AiChip> ai_chips(const Record& stored, const std::vector<std::string>& examples);

// The `ai_recent` value after asking `q`: `q` first, then the stored questions other than it
// in their order, at most 8, as JSON text with the letters as they are. A stored value that
// is no JSON list of texts counts as empty.
std::string ai_recent_after(const Record& stored, const std::string& q);

// The display text of one answer value: nothing for none; a floating-point number of 1000
// or more (either sign) with two decimals and its thousands apart by a blank, a fraction
// below 1000 with two decimals, a whole one below 1000 without decimals (all rounded as
// money is); anything else as its plain text (integers ungrouped).
std::string _ai_fmt(const Record& v);

// The answer table's columns for headings `cols` in a window `w` px wide: one column headed
// "—" for no headings; a 50 px icon column and one wide text column when the first heading
// is empty; otherwise one per heading, the first stretching.
ColumnDefs ai_columns(const Texts& cols, int w);

// The suggested workbook name for an answer titled `title` on `today`: the title's letters,
// digits, blanks, "-" and "_" (at most 60, blanks at the ends removed; "AI hesabat" for
// none), a blank, the day as dd.mm.yyyy and ".xlsx".
std::string ai_export_name(const std::string& title, Day today);

// The workbook's column width for a heading: its characters plus 6, from 12 to 45.
int ai_export_width(const std::string& heading);

// The order message of the rows of a smart-order table for the shop `shop` (trimmed here),
// dated `today`: a greeting, one numbered line per row with the product and the quantity
// (the column "Sifariş et", else the sixth), and the thanks.
std::string ai_order_message(const std::string& shop, const Texts& cols, const Records& rows,
                             Day today);
// The click-to-chat link of `message` to `number` (international digits; empty: the user
// picks the chat).
std::string ai_order_link(const std::string& number, const std::string& message);

}  // namespace varokan::app
