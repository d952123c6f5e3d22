// The detail card of quick search, beside the result table: for the hit selected, a title
// band (kind word, title, sub-line), figure tiles two to a row, note lines and the action
// buttons two to a row, the first of them the primary (emerald) one and always what Enter
// does on that hit. With no hit: the prompt of a blank search or "Heç nə tapılmadı".
//
// What a card holds is worked out without a window (`qs_card_plan`), from the hit and the
// facts read for it at that drawing; `_qs_card` reads the facts and draws.
//
// Window thread only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screens/quick_search/qs_state.h"

namespace varokan::app {

struct QsTile {
    std::string label, value;
    std::string color;  // "" for the text colour
    bool operator==(const QsTile&) const = default;
};

struct QsButton {
    std::string text, action;
    std::string color;  // the text of a secondary button; "" for the text colour
    bool operator==(const QsButton&) const = default;
};

struct QsCardPlan {
    std::string kind, title, sub;
    std::vector<QsTile> tiles;
    std::vector<std::string> lines;
    std::vector<QsButton> buttons;
};

// What the card reads besides the hit, at the moment it is drawn.
struct QsCardFacts {
    std::set<std::string> allowed;  // the views the user may open
    bool admin = false;
    bool product_edit = false, recv_edit = false;
    Record product = nullptr;             // the product's current record (null: the hit's own)
    std::optional<Record> product_info;   // quick_product_info; none when it failed
    std::string view_title;               // icon and label of a section; "" when not in the menu
};

// The card of `hit`; none for a kind the card does not know.
std::optional<QsCardPlan> qs_card_plan(const QsRow& hit, const QsCardFacts& facts);

// The product's current record from the store's list (the first of that id), else `own`.
Record qs_current_product(AppContext& ctx, const Record& own);

// Draws the card of `payload` (null: none) into the panel's card frame; `empty` tells a
// blank search. Nothing once the frame is gone.
void _qs_card(QsState& st, const QsRow* payload, bool empty = false);

}  // namespace varokan::app
