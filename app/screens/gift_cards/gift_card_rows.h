// What the gift cards screen and its windows show of the store's records, without widgets:
// the table's columns and rows, the status filter, the four totals tiles, the history
// box's text, the sale window's terms line and the two forms of the card's slip.
//
// Threads: any thread; pure functions of their arguments (today's date and the slip's
// moment are passed in).
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "devices/escpos.h"
#include "store/record.h"

namespace varokan::app {

// The card table's columns: code, nominal, balance, status, sold, payment, customer,
// phone, last use and expiry.
ColumnDefs gift_columns();
// The status filter's values in order ("Hamısı" first).
const Texts& gift_status_filters();
// The stored status a filter value lists; null for "Hamısı" (and for a value not listed).
Record gift_filter_status(const std::string& filter);
// The table row of card `g` on day `today`: its code as the row id, the ten cells and the
// colour tag ("act" for an active card; "off" for a void, used or expired one).
TableRow gift_table_row(const Record& g, const std::string& today);

// One totals tile: its caption, its value and the value's colour ("" for the muted one).
struct GiftTile {
    std::string caption, value, color;
};
// The four tiles of the store's totals `stats` (gift_stats), left to right.
std::vector<GiftTile> gift_tiles(const Record& stats);

// The history box of card `g` with its moves `moves` (oldest first) on day `today`.
std::string gift_history_text(const Record& g, const Record& moves, const std::string& today);

// The sale window's terms line for the validity `months` (0: the card never expires).
std::string gift_terms_line(int64_t months);

// The values of a card's slip: the shop settings, the card record and the moment to
// print when the card has no sale time.
struct GiftSlip {
    Record settings;
    Record card;
    int width = 40;       // the receipt template's columns
    std::string now_iso;  // "YYYY-MM-DDTHH:MM:SS", used when the card has no `sold_at`
};
// The slip as styled ESC/POS lines (the code as a Code 128 barcode).
std::vector<devices::EscposLine> gift_slip_escpos(const GiftSlip& slip);
// The slip as plain text of the slip's width, lines joined by line breaks.
std::string gift_slip_text(const GiftSlip& slip);

}  // namespace varokan::app
