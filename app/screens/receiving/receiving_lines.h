// The open goods receipt of the receiving screen: its lines, what the screen remembers
// between its builds (the tab, the chosen target store, the line added last), and the
// window-free rules for adding a product to the lines. The lines outlive rebuilds of the
// screen and leaving it; the window keeps them in its screen memory (app/shell/screen_memory.h).
#pragma once

#include <string>
#include <vector>

#include "app/screens/receiving/line_table_state.h"
#include "app/screens/receiving/label_request.h"
#include "app/screens/receiving/product_form_opener.h"
#include "app/screens/receiving/receipt_header_texts.h"
#include "app/screens/receiving/receipt_memory.h"
#include "store/record.h"

namespace varokan::app {

// One line of the open receipt. The values are texts as typed or as written here.
struct ReceivingLine {
    Record product;     // a copy of the product record, taken when the line was made
    std::string qty;    // quantity
    std::string cost;   // purchase price per unit
    std::string price;  // sale price
    std::string gift;   // free quantity ("" none)
    std::string key;    // own key: the product id, "#" and a number from 2 up ("" none)
};

using ReceivingLines = std::vector<ReceivingLine>;

// What the receiving screen keeps for the window's life.
struct ReceivingState {
    std::string recv_tab;       // "" until the screen was first shown
    bool recv_new_next = false;  // the next entry to the screen opens on "Yeni qəbul"
    std::string recv_target;    // the entry last chosen in the target-store menu
    ReceivingLines recv_lines;  // the open receipt, in display order
    std::string _recv_last_key;  // the line added or raised last
    std::string _recv_last_supplier;  // the supplier text the form puts into its box
    std::string _recv_loc_last;       // the location chosen last ("" never: "Anbar")
    // The header typed into the form shown last (the paid amount and the note with the
    // supplier), kept over a rebuild of the screen and over leaving it and coming back.
    HeaderTexts typed_header;
    ProductFormOpener product_form;  // the window's product card; empty while it has none
    LineTableState table;            // the line table's cursor, blank rows and row values
    // The table's tools: the window's label window (empty while it has none) and the
    // markup percentage used last ("" before the first).
    LabelPrintOpener label_print;
    std::string _recv_last_markup;
    // The draft, an open edit of a confirmed receipt and a sending to another store.
    DraftMemory drafts;
    EditMemory edit;
    PostingMemory posting;
};

// The product id of a line, as text.
std::string line_pid(const ReceivingLine& ln);
// The line's key: its own `key` when not empty, else its product's id. It is the line's
// row id in the receipt table.
std::string _recv_key(const ReceivingLine& ln);
// The first line, in list order, of the product `pid`; null when none.
ReceivingLine* _recv_find_line(ReceivingLines& lines, const std::string& pid);
// The first line whose key is `key`; null when none.
ReceivingLine* _recv_line(ReceivingLines& lines, const std::string& key);
// The own key of a new line of `pid`: "" while no line's key is the id itself, else the id,
// "#" and the smallest free number from 2 up.
std::string _recv_free_key(const ReceivingLines& lines, const std::string& pid);
// A new line for `product`: quantity "1", purchase and sale price from the product (at
// most four decimals, trailing zeros dropped); no gift, no own key. Not added to a list.
ReceivingLine _recv_new_line(const Record& product);

// What adding a product did: the key of the line it joined and whether that line was
// already there (raised by one) or is new (appended at the end).
struct AddedLine {
    std::string key;
    bool raised = false;
};
// Adds `product` to `lines`: the first line of the same product goes up by one (its
// quantity read as typed, "2,5" as 2.5, unreadable as 0), keeping its place and prices;
// otherwise a new line is appended, with a key of its own when another line already uses
// the product's id as its key.
AddedLine add_product_line(ReceivingLines& lines, const Record& product);

}  // namespace varokan::app
