// The suggestion list: its rebuild after typing, walking and painting the highlight,
// taking a row and hiding the list.
#include "app/kits/suggest_list.h"

#include <algorithm>
#include <set>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/entry.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/scrollable_frame.h"
#include "ui/window.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

// Heights here are in unscaled units: build_list divides screen pixels by the entry's scaling
// before they are compared with these limits.
constexpr int LIST_MAX_H = 288;
constexpr int LIST_MIN_H = 180;
constexpr int SUGGEST_BOTTOM_MARGIN = 16;
constexpr int GAP = 2;
constexpr int HIDE_AFTER_FOCUS_MS = 200;

// Releases of these keys walk or take the list, or only change case: no rebuild.
bool walking_key(const std::string& keysym) {
    static const std::set<std::string> keys{"Return", "KP_Enter", "Escape",  "Up",
                                            "Down",   "Tab",      "Shift_L", "Shift_R"};
    return keys.count(keysym) > 0;
}

// std::stoi throws std::invalid_argument or std::out_of_range when Tk's answer is not a usable
// number, which is why scroll_into_view catches std::exception and not just TclError.
int tk_int(const ui::Words& words) { return std::stoi(ui::Tk::get().call(words)); }

// The entry's text as lists are built from: no blanks around it, lower case.
std::string query_of(const ui::Entry* entry) { return pylower(trim(entry->get())); }

}  // namespace

// Leaves the margin free below the list, then clamps: a room of 250 gives 234, 400 gives 288, and
// 100 gives 180, so in a tight place the minimum wins and the list may reach past the room.
int SuggestKit::_suggest_height(std::optional<int> room) {
    if (!room) return LIST_MAX_H;
    return std::clamp(*room - SUGGEST_BOTTOM_MARGIN, LIST_MIN_H, LIST_MAX_H);
}

// Runs only on an attach, so the state of a destroyed entry stays in the map until then. The
// list's stored path is checked before the widget pointer is used, because the host may have
// destroyed the list first.
void SuggestKit::prune() {
    for (auto it = states_.begin(); it != states_.end();) {
        if (ui::window_exists(it->first)) {
            ++it;
            continue;
        }
        // A list whose entry went with its page is not left over the next page.
        if (it->second->frame && ui::window_exists(it->second->frame_path))
            it->second->frame->destroy();
        it = states_.erase(it);
    }
}

void SuggestKit::_attach_suggest(ui::Entry* entry, SuggestProvider provider, SuggestPick on_pick,
                                 bool show_on_focus) {
    prune();
    // Must come before the map slot is overwritten: the old state holds the only pointer to its
    // shown list and the id of its pending timer.
    _suggest_hide(entry);  // a list of an earlier attach does not stay behind
    auto st = std::make_unique<SuggestState>();
    st->provider = std::move(provider);
    st->on_pick = std::move(on_pick);
    states_[entry->path()] = std::move(st);

    entry->bind("<KeyRelease>", [this, entry](const ui::Event& e) {
        _suggest_update(entry, &e);
        return ui::Flow::Go;
    });
    entry->bind("<Down>", [this, entry](const ui::Event&) { return _suggest_move(entry, 1); });
    entry->bind("<Up>", [this, entry](const ui::Event&) { return _suggest_move(entry, -1); });
    entry->bind("<Escape>", [this, entry](const ui::Event&) {
        _suggest_hide(entry);
        return ui::Flow::Go;
    });
    entry->bind("<FocusOut>", [this, entry](const ui::Event&) {
        entry->after(HIDE_AFTER_FOCUS_MS, [this, entry] { _suggest_hide(entry); });
        return ui::Flow::Go;
    });
    if (show_on_focus)
        entry->bind("<FocusIn>", [this, entry](const ui::Event&) {
            _suggest_update(entry, nullptr);
            return ui::Flow::Go;
        });
}

// The pointer belongs to states_ and ends when prune erases the entry or a new attach replaces its
// state.
SuggestState* SuggestKit::_suggest_state(const ui::Entry* entry) {
    if (!entry) return nullptr;
    auto it = states_.find(entry->path());
    return it == states_.end() ? nullptr : it->second.get();
}

void SuggestKit::cancel_job(ui::Entry* entry, SuggestState& st) {
    if (st.job) {
        try {
            entry->after_cancel(*st.job);
        } catch (const ui::TclError&) {
            // The timer has fired already.
        }
    }
    st.job.reset();
}

// Runs in two passes. A key release only restarts the timer, so releases at 0, 50 and 90 ms lead
// to one search at 210 ms; the timer then calls back without an event and the list is built.
void SuggestKit::_suggest_update(ui::Entry* entry, const ui::Event* event) {
    if (event && walking_key(event->keysym)) return;
    SuggestState* st = _suggest_state(entry);
    // The timer and the focus handler can come when the entry's Tk window has already ended.
    if (!st || !entry->exists()) return;
    if (event) {
        cancel_job(entry, *st);
        st->job = entry->after(DELAY_MS, [this, entry] { _suggest_update(entry, nullptr); });
        return;
    }
    // The id is dropped because the timer that led here has fired; left set, it would make
    // _suggest_enter believe a rebuild is still due.
    st->job.reset();
    st->q_built = query_of(entry);
    // The old list goes before the search, so a search that finds nothing leaves no outdated rows
    // to take.
    _suggest_hide(entry);
    const std::vector<Record> found =
        st->provider ? st->provider(st->q_built) : std::vector<Record>{};
    if (found.empty()) return;
    if (build_list(entry, *st, found)) _suggest_highlight(entry);
}

// An entry in a dialog gets the dialog itself as host. The page area is asked for at each build,
// so a page area that changes later is followed; without one the window serves.
ui::Widget* SuggestKit::host_for(ui::Entry* entry) const {
    ui::Window* win = entry->window();
    if (win == &owner_ && page_area) {
        if (ui::Widget* area = page_area()) return area;
    }
    return win ? static_cast<ui::Widget*>(win) : &owner_;
}

// Fills the state in an order that matters: frame and path first, so that a failed placement can
// be undone by _suggest_hide, and the items only once the list stands.
bool SuggestKit::build_list(ui::Entry* entry, SuggestState& st, const std::vector<Record>& found) {
    const size_t shown = std::min<size_t>(found.size(), SUGGEST_MAX);
    ui::Widget* host = host_for(entry);
    const Record look{{"fg_color", look_._card()},
                      {"corner_radius", 10},
                      {"border_width", 1},
                      {"border_color", COLOR_EMERALD}};
    if (shown > PLAIN_ROWS) {
        std::optional<int> room;
        try {
            // Screen pixels, then unscaled: a host bottom at 900 and an entry bottom at 500 with
            // scaling 1.25 give a room of 320. If measuring fails, room stays empty and the full
            // height is used.
            const int host_bottom = host->root_y() + host->height();
            const int entry_bottom = entry->root_y() + entry->height();
            room = static_cast<int>((host_bottom - entry_bottom) / entry->scaling());
        } catch (const ui::TclError&) {
        }
        Record opts = look;
        opts["height"] = _suggest_height(room);
        auto* list = host->make<ui::ScrollableFrame>(opts);
        st.frame = st.inner = list;
        st.scrolls = true;
    } else {
        st.frame = st.inner = host->make<ui::Frame>(look);
        st.scrolls = false;
    }
    st.frame_path = st.frame->path();
    try {
        // Placed relative to the entry, so it takes the entry's width and starts just below it: an
        // entry 40 px high at scaling 1.25 puts y at 32 + 2 = 34.
        st.frame->place(Record{{"in", entry->path()},
                               {"x", 0},
                               {"y", entry->height() / entry->scaling() + GAP},
                               {"relwidth", 1.0}});
    } catch (const ui::TclError&) {
        // The entry is being destroyed (the focus it takes on the way out asks for a list):
        // no list is left behind it.
        _suggest_hide(entry);
        return false;
    }
    // Raises the list above its sibling widgets in the host, which would otherwise be able to
    // cover it.
    st.frame->lift();
    // Items and buttons are filled in the same order, so st.index addresses both.
    st.items.assign(found.begin(), found.begin() + static_cast<long>(shown));
    st.index = 0;
    st.buttons.clear();
    for (const Record& item : st.items) {
        const std::string label = item.value("label", std::string());
        auto* row = st.inner->make<ui::Button>(Record{{"text", label},
                                                      {"anchor", "w"},
                                                      {"height", 32},
                                                      {"corner_radius", 8},
                                                      {"font", 13},
                                                      {"fg_color", "transparent"},
                                                      {"hover_color", look_._bg()},
                                                      {"text_color", look_._text()}},
                                               [this, entry, path = entry->path(), item] {
                                                   // The entry may be gone while its list lingers.
                                                   if (ui::window_exists(path))
                                                       _suggest_pick(entry, item);
                                               });
        row->pack(Record{{"fill", "x"}, {"padx", 4}, {"pady", 2}});
        st.buttons.push_back(row);
    }
    // The line receives the full number of matches, not the number of rows. It is a label outside
    // st.buttons, so the highlight never lands on it.
    if (found.size() > shown) {
        auto* more = st.inner->make<ui::Label>(
            Record{{"text", suggest_more_line(static_cast<int>(found.size()))},
                   {"font", 12},
                   {"text_color", look_._muted()},
                   {"anchor", "w"}});
        more->pack(Record{{"fill", "x"}, {"padx", 12}, {"pady", Record::array({2, 6})}});
    }
    return true;
}

// Returns before the modulo when there are no rows, since n would be zero. In C++ % keeps the
// sign, hence the added n: with 5 rows, up from row 0 gives (-1 + 5) % 5 = 4, and down from row 4
// gives 0.
ui::Flow SuggestKit::_suggest_move(ui::Entry* entry, int step) {
    SuggestState* st = _suggest_state(entry);
    if (!st || st->items.empty()) return ui::Flow::Break;
    const int n = static_cast<int>(st->items.size());
    st->index = ((st->index + step) % n + n) % n;
    _suggest_highlight(entry);
    return ui::Flow::Break;
}

// Repaints each row rather than just two, so the previously highlighted one needs no remembering.
void SuggestKit::_suggest_highlight(ui::Entry* entry) {
    SuggestState* st = _suggest_state(entry);
    if (!st) return;
    for (size_t i = 0; i < st->buttons.size(); ++i) {
        const bool on = static_cast<int>(i) == st->index;
        st->buttons[i]->configure(Record{{"fg_color", on ? COLOR_EMERALD : "transparent"},
                                         {"text_color", on ? "white" : look_._text()}});
    }
    if (st->scrolls && !st->buttons.empty()) scroll_into_view(*st);
}

void SuggestKit::scroll_into_view(SuggestState& st) {
    if (st.index < 0 || st.index >= static_cast<int>(st.buttons.size())) return;
    auto* list = dynamic_cast<ui::ScrollableFrame*>(st.inner);
    if (!list) return;
    try {
        // Lets Tk finish pending geometry work; straight after build_list the rows would still
        // report unset positions.
        ui::Tk::get().update_idletasks();
        const ui::Button* row = st.buttons[static_cast<size_t>(st.index)];
        // At least 1, because the height is the divisor below.
        const double h = std::max(1, tk_int({"winfo", "height", list->inner()}));
        const double y0 = tk_int({"winfo", "y", row->path()});
        const double y1 = y0 + row->height();
        // The visible part as fractions of the content height. With h = 400 and a view from 0 to
        // 0.5, a row from 210 to 242 ends below 200, so the view moves to (242 - 200) / 400 =
        // 0.105 and the row sits at the bottom edge.
        const auto [top, bottom] = list->view();
        if (y0 < top * h)
            list->scroll_to(y0 / h);
        else if (y1 > bottom * h)
            list->scroll_to((y1 - (bottom - top) * h) / h);
    } catch (const std::exception&) {
        // Not laid out yet, or gone: the colours are painted all the same.
    }
}

// Cancels the timer even when no list shows, or a list could open after Escape. Provider, on_pick
// and q_built are kept, so the next key release can build again.
void SuggestKit::_suggest_hide(ui::Entry* entry) {
    SuggestState* st = _suggest_state(entry);
    if (!st) return;
    cancel_job(entry, *st);
    if (!st->frame) return;
    if (ui::window_exists(st->frame_path)) st->frame->destroy();
    st->frame = nullptr;
    st->inner = nullptr;
    st->items.clear();
    st->index = 0;
    st->buttons.clear();
}

bool SuggestKit::_suggest_enter(ui::Entry* entry) {
    SuggestState* st = _suggest_state(entry);
    if (!st) return false;
    // Two ways to be stale: a rebuild is still waiting (Enter within 120 ms of typing), or the
    // text changed without a key release, as by a mouse paste. Both sides are trimmed and lower
    // case, so added blanks alone do not count.
    if (st->job || (!st->items.empty() && query_of(entry) != st->q_built)) {
        // Cancelled here because the rebuild only forgets the timer's id.
        cancel_job(entry, *st);
        _suggest_update(entry, nullptr);
    }
    // Checked after the rebuild, which may have found nothing for the new text.
    if (st->items.empty()) return false;
    // Copied, because _suggest_pick hides the list, which clears st->items, before on_pick reads
    // the item.
    const Record item = st->items[static_cast<size_t>(st->index)];
    _suggest_pick(entry, item);
    return true;
}

void SuggestKit::_suggest_pick(ui::Entry* entry, const Record& item) {
    SuggestState* st = _suggest_state(entry);
    if (!st) return;
    _suggest_hide(entry);
    // The state may go while on_pick runs (it may rebuild the form): call a copy.
    const SuggestPick pick = st->on_pick;
    if (pick) pick(item);
}

}  // namespace varokan::app
