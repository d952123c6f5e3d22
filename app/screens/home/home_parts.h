// The pieces the start pages host, each behind one function so that a page is built the
// same way whichever piece stands behind it (each is called with the window's context at the
// moment it is needed, so a page's buttons call the piece in use when they are pressed): the live figures of the tiles, the weather and
// rates chips, the notes card, the calculator, the stock and reminder openers and the quick
// search bound to the large entry of the blank start screen.
//
// Window thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <cstddef>
#include <string>

#include "store/record.h"

namespace varokan::ui {
class Entry;
class Widget;
}  // namespace varokan::ui

namespace varokan::app {

class AppContext;

// The live figures of the home tiles: view id -> short text (an empty text counts as none),
// and the dashboard record they were made from (null when it could not be read).
struct HomeFigures {
    std::map<std::string, std::string> texts;
    Record dd = nullptr;
};

// The quick search bound to an entry. The search calls `on_empty` when the entry's text
// (trimmed) is empty and `on_typing` before it searches; `focus` is what the Ctrl+F key
// calls on a page that registered one. The page that built it fills the three.
struct QuickSearch {
    ui::Entry* entry = nullptr;
    std::function<void()> on_empty, on_typing, focus;
};

struct HomeParts {
    // The live figures of the tiles, read from the store at once.
    std::function<HomeFigures(AppContext&)> home_info;
    // Paints the weather and currency chips into `holder` from the home cache and fetches
    // what is missing or stale, repainting it when that arrives.
    std::function<void(AppContext&, ui::Widget* holder)> info_load;
    // Makes the notes card in `parent`, filled, for the caller to place; a change of a note
    // anywhere fills it again while it lives.
    std::function<ui::Widget*(AppContext&, ui::Widget* parent)> notes_card;
    // Opens the calculator, or raises it when it is open.
    std::function<void(AppContext&)> calculator;
    // Opens the stock screen filtered to `filter` ("Aşağı stok", "Tükənmiş"), else the goods.
    std::function<void(AppContext&, const std::string& filter)> open_stock;
    // Opens what a reminder of the day points at.
    std::function<void(AppContext&, const Record& reminder)> reminder_open;
    // Builds the results list and detail card into `parent` and binds the search to `entry`.
    std::function<std::shared_ptr<QuickSearch>(AppContext&, ui::Widget* parent, ui::Entry* entry)>
        qs_build;
    // How many branch transfers wait for acceptance (0 where no branch network is linked).
    std::function<size_t(AppContext&)> branch_incoming;
};

// The pieces in use, for the whole program (one window shows the start pages). They start as
// the program's own; a test may put doubles in place and `reset_home_parts` restores them.
HomeParts& home_parts();
void reset_home_parts();

}  // namespace varokan::app
