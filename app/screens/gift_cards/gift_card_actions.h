// The gift cards screen's operations on cards: the check by scan or code, voiding an unsold
// card, refunding a sold unspent one, printing card labels, making a batch of cards, the
// validity of cards sold from now on, and the row actions of the card table with their
// conditions. The screen, its dialogs, the sale window, the history box and the slip are
// the screen's own; it hands them in as `GiftScreenHooks`.
//
// Every store call goes through the context's store, so a LAN till behaves the same (the
// store checks the rights and the shift again where it runs).
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

struct GiftScreenHooks {
    // Refills the card table from the store (`_gift_refresh`).
    std::function<void()> refresh = [] {};
    // The sale window of unsold card `card`; `on_done` after a completed sale.
    std::function<void(const Record& card, std::function<void()> on_done)> sell_dialog =
        [](const Record&, std::function<void()>) {};
    // The card's history box.
    std::function<void(const std::string& code)> history = [](const std::string&) {};
    // Prints the card's slip on the receipt printer.
    std::function<void(const Record& card)> print_slip = [](const Record&) {};
    // A confirmation in the accent colour; the screen decides where it shows.
    std::function<void(const std::string& text, const std::string& color)> flash =
        [](const std::string&, const std::string&) {};
    // The label settings of this computer (`_label_cfg`); empty: the label defaults with
    // each stored meta value in place.
    std::function<Record()> label_cfg;
};

class GiftCardActions {
  public:
    // `is_admin` is taken now, as the screen is built: the refund and void actions are
    // offered to administrators only.
    GiftCardActions(AppContext& ctx, GiftScreenHooks hooks);

    // Asks for a card code; an unknown one is named in a warning, an unsold card opens its
    // sale window (the table refreshed after the sale), any other its history.
    void _gift_check_dialog();
    // After a yes, voids unsold card `code`; the store's refusal is shown as a warning.
    void _gift_void(const std::string& code);
    // Refunds sold card `code` out of the user's own open shift, by the card's own sale
    // method, after a yes; without an open shift of the user nothing is asked.
    void _gift_unsell(const std::string& code);
    // One label per existing card of `codes`, in order, as one job on the label printer;
    // no job when none exists; a failure is told in a warning.
    void _gift_labels(const std::vector<std::string>& codes);
    // The creation dialog's save: the nominal (`other` when `choice` is "Başqa"), the
    // count read as typed. "" on success, after the table refresh, the confirmation and,
    // with `labels`, the labels of the new cards; else the dialog's error line ("✗ " and
    // the store's refusal), nothing made. `on_made` runs first of all after a success
    // (the dialog closes there).
    std::string create_cards(const std::string& choice, const std::string& other,
                             const std::string& count, bool labels,
                             const std::function<void()>& on_made = {});
    // The validity menu: stores the chosen months for cards sold from now on.
    void set_exp(const std::string& text);
    // The validity menu's text now.
    std::string validity_text();
    // The sell command of a row: the card's sale window when the card exists.
    void sell(const std::string& code);

    // The table's rows as the last refresh left them: card code to gift_cards row.
    std::map<std::string, Record> _gift_rows;
    // The row actions for the right-click menu, in order, with their conditions.
    std::vector<TableKit::RowAction> row_actions();
    // The buttons under the table: the same actions without conditions; the refund and
    // void buttons in the red accent and for administrators only.
    std::vector<TableKit::RowButton> row_buttons();

  private:
    AppContext& ctx_;
    GiftScreenHooks hooks_;
    bool is_admin_;
    std::string status_of(const std::string& code) const;
    Record label_cfg();
};

// The buyer the card sale window holds: the picked customer's id (none until one is
// picked) and the texts of its name and phone entries.
struct GiftBuyer {
    Record id;
    std::string name, phone;
};
// A customer picked for the sale: the id becomes the customer's, the name entry takes the
// customer's name, and the phone entry the customer's phone unless that is empty (then
// what was typed stays).
void gift_buyer_picked(GiftBuyer& buyer, const Record& customer);

// The label item of card `card` (a gift_cards row) for shop `store_name`.
Record gift_label_item(const Record& card, const std::string& store_name);

}  // namespace varokan::app
