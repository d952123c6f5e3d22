// The suggestion list under an entry: while the user types, the matches of the typed text
// open in a list right under the entry; Up and Down walk the highlight round the list,
// Enter (asked by the screen's own Enter handler) or a click takes a row, Escape and
// leaving the entry hide it.
//
// A screen attaches the list once to an entry with its own search (`provider`: the text,
// trimmed and in lower case, to the items to show, each a record with at least `label`)
// and its reaction to a taken item (`on_pick`). The kit keeps one state per entry, so any
// number of entries carry their own lists; a state ends with its entry.
//
// The list is rebuilt 120 ms after the last key release (never for the walking and
// modifier keys), shows at most SUGGEST_MAX rows (app/fixed_tables/tables.h) and scrolls from 9
// rows on. It is made in the page area for entries of the main window and in the dialog for
// entries of a dialog, so that it lies over the rest of the page.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"
#include "ui/tcl.h"

namespace varokan::ui {
class Button;
class Entry;
class Widget;
class Window;
}  // namespace varokan::ui

namespace varokan::app {

class Look;

using SuggestProvider = std::function<std::vector<Record>(const std::string& query)>;
using SuggestPick = std::function<void(const Record& item)>;

// What the kit keeps on one entry.
struct SuggestState {
    ui::Widget* frame = nullptr;  // the shown list's outer widget; null while none shows
    std::string frame_path;       // its Tk path (the host may have ended it)
    ui::Widget* inner = nullptr;  // where the rows are (the scrolling area of a long list)
    bool scrolls = false;         // the shown list is a scrolling one
    std::vector<Record> items;    // the shown items, in the provider's order
    int index = 0;                // the highlighted row
    std::vector<ui::Button*> buttons;
    SuggestProvider provider;
    SuggestPick on_pick;
    std::optional<std::string> job;  // the pending delayed rebuild
    std::string q_built;             // the text the shown list was built from
};

class SuggestKit {
  public:
    static constexpr int DELAY_MS = 120;
    static constexpr int PLAIN_ROWS = 8;  // up to this many rows the list does not scroll

    // Lists of the window `owner`, painted with `look`.
    SuggestKit(ui::Window& owner, Look& look) : owner_(owner), look_(look) {}
    SuggestKit(const SuggestKit&) = delete;
    SuggestKit& operator=(const SuggestKit&) = delete;

    // The page area the lists of the main window's entries are made in (null: the window).
    std::function<ui::Widget*()> page_area;

    // Prepares `entry`: its key releases rebuild the list, Down and Up walk it, Escape hides
    // it, leaving the entry hides it 200 ms later (so that a click on a row lands first)
    // and, with `show_on_focus`, entering the entry shows the list at once. A second attach
    // replaces the first.
    void _attach_suggest(ui::Entry* entry, SuggestProvider provider, SuggestPick on_pick,
                         bool show_on_focus = false);
    // The entry's state; null for an entry without one.
    SuggestState* _suggest_state(const ui::Entry* entry);
    // With a key event: the rebuild 120 ms after it (walking keys do nothing). Without one:
    // the rebuild now.
    void _suggest_update(ui::Entry* entry, const ui::Event* event = nullptr);
    // Moves the highlight by `step` round the shown list. Always Break.
    ui::Flow _suggest_move(ui::Entry* entry, int step);
    // Cancels a pending rebuild and removes the shown list.
    void _suggest_hide(ui::Entry* entry);
    // Enter: brings a stale list up to the entry's text and takes the highlighted item;
    // false when no item was taken (the screen then handles Enter itself).
    bool _suggest_enter(ui::Entry* entry);
    // Hides the list and hands `item` to the entry's on_pick.
    void _suggest_pick(ui::Entry* entry, const Record& item);
    // Paints the highlighted row and scrolls it into view.
    void _suggest_highlight(ui::Entry* entry);

    // The height of a scrolling list for `room` pixels between the entry's bottom edge and
    // the host's bottom edge (none: it could not be measured).
    static int _suggest_height(std::optional<int> room);

  private:
    ui::Widget* host_for(ui::Entry* entry) const;
    // False, with nothing shown, when the entry went while the list was made.
    bool build_list(ui::Entry* entry, SuggestState& st, const std::vector<Record>& found);
    void cancel_job(ui::Entry* entry, SuggestState& st);
    void scroll_into_view(SuggestState& st);
    // Forgets the states of entries that are gone.
    void prune();

    ui::Window& owner_;
    Look& look_;
    std::map<std::string, std::unique_ptr<SuggestState>> states_;  // by the entry's Tk path
};

}  // namespace varokan::app
