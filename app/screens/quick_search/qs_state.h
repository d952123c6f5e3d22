// The state one quick search panel shares between its key handlers, its detail card and its
// actions: the entry searched from, the result table, the card frame, the hits now listed
// by row id, the popup holding the panel (null when it is embedded in a page), the pending
// search timer and the supplier balances loaded for this panel.
//
// Window thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/home/home_parts.h"
#include "app/screens/quick_search/qs_index.h"
#include "store/record.h"

namespace varokan::ui {
class Frame;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;
class ListTable;

struct QsState : std::enable_shared_from_this<QsState> {
    AppContext* ctx = nullptr;
    std::shared_ptr<QuickSearch> qs;  // the entry and the page's hooks
    ListTable* tree = nullptr;
    std::string tree_path;            // the table's Tk path: it is gone once that window is
    ui::Frame* card = nullptr;
    std::string card_path;
    std::map<std::string, QsRow> items;  // row id -> the hit listed under it
    ui::Widget* popup = nullptr;         // the popup holding the panel; null on a page
    std::string popup_path;
    std::string job;                     // the pending search timer, "" when none
    bool fresh = false;                  // the panel's first non-blank search has run
    std::optional<Records> sups;         // supplier balances; none loads them again
};

// The table and the card while their windows live (null once the panel is gone).
ListTable* qs_tree(const QsState& st);
ui::Frame* qs_card_frame(const QsState& st);

}  // namespace varokan::app
