// Held sales in tabs (held_sales.h): keeping the live sale in its tab, taking another up,
// opening and closing tabs, and the strip of tab buttons.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs/dialogs_service.h"
#include "app/kits/text_format.h"
#include "app/look/colors.h"
#include "app/app_context.h"
#include "app/look/look.h"
#include "app/screens/pos/cart_palette_scope.h"
#include "app/screens/pos/held_sales.h"
#include "app/screens/pos/pos_page.h"
#include "store/text_fold.h"
#include "ui/button.h"
#include "ui/frame.h"

namespace varokan::app {

namespace {


// The first word of the customer's name, at most 8 letters; "" without a customer.
std::string customer_word(const Record& cust) {
    if (!cust.is_object()) return "";
    const std::string name = trim(text_of(member(cust, "name")));
    // For a one-word name find_first_of returns npos, and substr then takes the whole name.
    return cut_chars(name.substr(0, name.find_first_of(" \t\n")), 8);
}

using TabOptions = std::map<std::string, std::string>;

Record as_options(const TabOptions& chosen) {
    Record r = Record::object();
    for (const auto& [k, v] : chosen) r[k] = v;
    return r;
}

// The row of the strip each button stands in when the buttons are laid out from the left
// in rows no wider than `limit` logical pixels, so that many held sales make the strip
// taller and never the cart column wider.
std::vector<int> strip_rows(ui::Frame* strip, const std::vector<ui::Button*>& buttons, int limit) {
    // Row numbers start at 0 and rise by one at a time, which wrap_strip relies on when it indexes
    // its frames. With room for 200 and three buttons of 90 each, gap included, the sums are 90,
    // 180 and 270, so the rows are 0, 0, 1.
    std::vector<int> rows;
    int row = -1, used = 0;
    const int gap = strip->px(4);
    for (ui::Button* b : buttons) {
        const int w = b->req_width() + gap;
        // The used > 0 test lets a button wider than the limit stand alone in its row instead of
        // leaving an empty row before it.
        if (row < 0 || (used > 0 && used + w > strip->px(limit))) {
            ++row;
            used = 0;
        }
        rows.push_back(row);
        used += w;
    }
    return rows;
}

// Packs the buttons (the strip's own children) into row frames made anew after them, so
// each is raised above its row; the row frames of an earlier layout go.
void wrap_strip(ui::Frame* strip, const std::vector<ui::Button*>& buttons, const std::vector<int>& rows) {
    // The old rows are collected first because destroying a child changes the list being walked.
    std::vector<ui::Widget*> old_rows;
    for (const auto& child : strip->children())
        if (std::find(buttons.begin(), buttons.end(), child.get()) == buttons.end()) old_rows.push_back(child.get());
    for (ui::Widget* w : old_rows) w->destroy();
    std::vector<ui::Frame*> frames;
    for (size_t i = 0; i < buttons.size(); ++i) {
        while (static_cast<int>(frames.size()) <= rows[i]) {
            frames.push_back(strip->make<ui::Frame>(Record{{"fg_color", "transparent"}}));
            frames.back()->pack(Record{{"anchor", "w"}});
        }
        buttons[i]->pack(Record{{"in", frames[rows[i]]->inner()}, {"side", "left"},
                                {"padx", Record::array({0, 4})}, {"pady", 3}});
        buttons[i]->lift();
    }
}

// Whether `b` is still a living child of `strip` under `path` (tested without touching a
// button that has ended).
bool strip_holds(ui::Frame* strip, ui::Button* b, const std::string& path) {
    // The pointer is compared before it is followed, so a destroyed button is never read. The path
    // then tells the old button from a new one that was given the same address.
    for (const auto& child : strip->children())
        if (child.get() == b) return b->path() == path && b->exists();
    return false;
}

// The room the strip has: the cart column less its side margins and the line count.
constexpr int STRIP_SPARE = 80;

}  // namespace

HeldSale HeldSales::_new_pos_tab() { return HeldSale{}; }

// Sets up what the other methods index by: at least one tab, and _pos_tab_idx inside the list.
// Call it before touching (*_pos_tabs)[_pos_tab_idx]. The clamp has a valid upper bound only
// because an empty list was filled just above.
void HeldSales::_pos_tabs_make() {
    if (!_pos_tabs || _pos_tabs->empty()) {
        _pos_tabs = std::vector<HeldSale>{_new_pos_tab()};
        _pos_tab_idx = 0;
    }
    _pos_tab_idx = std::clamp(_pos_tab_idx, 0, static_cast<int>(_pos_tabs->size()) - 1);
}

void HeldSales::_pos_tabs_init() { _pos_tabs_make(); }

// Copies the live sale into the current tab; the tab's id stays as it was. Between calls the
// stored copy of the current tab may lag behind the live sale, so run this before _pos_tab_idx
// moves or the stored copy is relied on.
void HeldSales::_pos_store_tab() {
    _pos_tabs_make();
    HeldSale& t = (*_pos_tabs)[_pos_tab_idx];
    const LiveSale live = host_.live_sale();
    t.cart = live.cart;
    t.cust = live.cust;
    t.bonus = live.bonus;
    t.gift = live.gift;
}

// Makes tab i current and overwrites the live sale with its copy. Nothing is saved here: a caller
// that wants to keep the live sale calls _pos_store_tab first. An index out of range changes
// nothing.
void HeldSales::_pos_load_tab(int i) {
    _pos_tabs_make();
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_tab_idx = i;
    const HeldSale& t = (*_pos_tabs)[i];
    const LiveSale live = host_.live_sale();
    live.cart = t.cart;
    live.cust = t.cust;
    live.bonus = t.bonus;
    live.gift = t.gift;
}

void HeldSales::_pos_switch_tab(int i) {
    _pos_tabs_make();
    // The current tab is refused because there is nothing to exchange. Below, storing must come
    // before loading, since loading moves the index and replaces the live sale.
    if (i == _pos_tab_idx || i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_store_tab();
    _pos_load_tab(i);
    host_.refresh_cart();
    host_.focus_search();
}

void HeldSales::_pos_new_tab() {
    _pos_tabs_make();
    if (static_cast<int>(_pos_tabs->size()) >= MAX_POS_TABS) {
        host_.flash("Ən çox " + std::to_string(MAX_POS_TABS) + " açıq satış ola bilər", COLOR_AMBER);
        return;
    }
    // Stored while the index still names the old tab; loading the fresh last tab then empties the
    // live sale.
    _pos_store_tab();
    _pos_tabs->push_back(_new_pos_tab());
    _pos_load_tab(static_cast<int>(_pos_tabs->size()) - 1);
    host_.refresh_cart();
    host_.focus_search();
}

void HeldSales::_pos_close_tab(std::optional<int> which) {
    _pos_tabs_make();
    const int i = which.value_or(_pos_tab_idx);
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    // Brings the current tab's copy up to date, so the line count below is right for it too, and
    // the live sale survives when another tab is the one closed.
    _pos_store_tab();
    // Only a tab with lines needs the question and the host's consent; an empty one closes at
    // once. Refusing either leaves all tabs open.
    if (const size_t n = (*_pos_tabs)[i].cart.size()) {
        const std::string number = std::to_string(i + 1);
        if (!ctx_.dialogs().ask_yes_no("Satışı bağla",
                                       "Satış " + number + "-dəki mallar silinəcək. Davam edilsin?"))
            return;
        if (!host_.may_drop_lines("Gözlədilən satış " + number + " bağlanır (" + std::to_string(n) + " mal)"))
            return;
    }
    _pos_drop_tab(i);
    host_.refresh_cart();
    host_.focus_search();
}

// Removes the tab without asking or storing, then loads its left neighbour over the live sale. A
// caller dropping a tab other than the current one must store first.
void HeldSales::_pos_drop_tab(int i) {
    _pos_tabs_make();
    if (i < 0 || i >= static_cast<int>(_pos_tabs->size())) return;
    _pos_tabs->erase(_pos_tabs->begin() + i);
    if (_pos_tabs->empty()) _pos_tabs->push_back(_new_pos_tab());
    // Of three tabs, dropping index 2 loads 1, and dropping index 0 gives max(0, min(-1, 1)) = 0,
    // the former second tab. Dropping the last remaining tab loads the fresh one added above.
    _pos_load_tab(std::max(0, std::min(i - 1, static_cast<int>(_pos_tabs->size()) - 1)));
}

// Needs the tab list to exist, as it does not make it. The current tab is described from the live
// sale, whose stored copy may be out of date; the others come from their copies. The number shown
// counts cart lines, and the customer's word appears only when there are several tabs.
std::string HeldSales::_pos_tab_text(int k) const {
    const bool current = k == _pos_tab_idx;
    const HeldSale& t = (*_pos_tabs)[k];
    const bool several = _pos_tabs->size() > 1;
    std::string text = several ? "Satış " + std::to_string(k + 1) : "🛒 Satış";
    const LiveSale live = host_.live_sale();
    if (const size_t n = (current ? live.cart : t.cart).size())
        text += " · " + fmt_qty(static_cast<double>(n));
    if (several) {
        const std::string word = customer_word(current ? live.cust : t.cust);
        if (!word.empty()) text += " · " + word;
    }
    return text;
}

// Returns the same four options for an active and an inactive tab. The redraw compares only the
// options given here, so one left out in some state would keep its former value on the button.
std::map<std::string, std::string> HeldSales::_pos_tab_options(int k) {
    Look& look = ctx_.look();
    const bool active = k == _pos_tab_idx;
    return {{"text", _pos_tab_text(k)},
            {"fg_color", active ? std::string(COLOR_EMERALD) : look._bg()},
            {"hover_color", active ? std::string(COLOR_EMERALD_HOVER) : look._border()},
            {"text_color", active ? std::string("white") : look._muted()}};
}

// A cart 450 wide leaves 370 for the buttons; below 200 the floor of 120 takes over.
int HeldSales::_pos_tabs_limit() const { return std::max(host_.cart_width() - STRIP_SPARE, 120); }

void HeldSales::_render_pos_tabs() {
    // The scope object lives until the rendering returns, so it covers the colours read for both
    // the update and the rebuild.
    CartPaletteScope palette(host_.till_host());
    _render_pos_tabs_impl();
}

void HeldSales::_render_pos_tabs_impl() {
    PosPage* p = host_.page();
    if (!p || !p->pos_tabs_frame || !p->pos_tabs_frame->exists()) return;
    _pos_tabs_make();
    ui::Frame* strip = p->pos_tabs_frame;
    const int n = static_cast<int>(_pos_tabs->size());
    // The key names what forces a rebuild. The tab count decides which buttons exist, the classic
    // layout drops the hold button, and the accent colour is given to that button only when it is
    // made. Texts and tab colours stay out of it, being updated in place.
    const std::string key = std::to_string(n) + "|" + (n > 1 ? "many" : "one") + "|" +
                            (host_.classic_cart() ? "classic" : "") + "|" + ctx_.look()._accent();
    std::vector<TabOptions> tab_options;
    for (int k = 0; k < n; ++k) tab_options.push_back(_pos_tab_options(k));
    PosPage::TabStrip& s = p->_vr;
    // The sizes are compared first so that the loop can index both lists, and the loop stops at
    // the first button that is gone.
    bool alive = s.key == key && s.tabs.size() == tab_options.size();
    for (size_t k = 0; alive && k < s.tabs.size(); ++k) alive = strip_holds(strip, s.tabs[k], s.paths[k]);
    if (!alive) {
        _pos_tabs_build(*p, tab_options, key);
        return;
    }
    // The same tabs: only the options that changed reach a button, and the rows are laid
    // out again only when a text or the room changed how the buttons fall into rows.
    bool texts = false;
    for (size_t k = 0; k < tab_options.size(); ++k) {
        Record changed = Record::object();
        for (const auto& [opt, value] : tab_options[k])
            if (s.applied[k][opt] != value) changed[opt] = value;
        if (changed.empty()) continue;
        // Only a text alters a button's width here, so a change of colours alone never asks for a
        // new layout.
        texts = texts || changed.contains("text");
        s.tabs[k]->configure(changed);
        s.applied[k] = tab_options[k];
    }
    const std::string state = n < MAX_POS_TABS ? "normal" : "disabled";
    if (s.hold && s.hold_state != state) {
        s.hold->configure(Record{{"state", state}});
        s.hold_state = state;
    }
    const int limit = _pos_tabs_limit();
    if (!texts && limit == s.limit) return;
    std::vector<int> rows = strip_rows(strip, s.order, limit);
    // Equal rows keep the present packing. The limit is still recorded below, so the next run at
    // the same width can return early.
    if (rows != s.rows) wrap_strip(strip, s.order, rows);
    s.rows = std::move(rows);
    s.limit = limit;
}

void HeldSales::_pos_tabs_build(PosPage& p, const std::vector<std::map<std::string, std::string>>& tab_options,
                               const std::string& key) {
    ui::Frame* strip = p.pos_tabs_frame;
    while (!strip->children().empty()) strip->children().back()->destroy();
    Look& look = ctx_.look();
    // The new record is filled aside and replaces the page's only at the end, once buttons, paths,
    // options and rows all match each other.
    PosPage::TabStrip s;
    s.key = key;
    const Record tab_font = {{"size", 13}, {"weight", "bold"}};
    for (size_t k = 0; k < tab_options.size(); ++k) {
        Record options = as_options(tab_options[k]);
        options.update(Record{{"height", 30}, {"width", 10}, {"corner_radius", 9}, {"font", tab_font}});
        // Each button keeps its position by value. That stays right because any change in the
        // number of tabs changes the key and rebuilds the strip.
        const int index = static_cast<int>(k);
        ui::Button* b = strip->make<ui::Button>(options, [this, index] { _pos_switch_tab(index); });
        s.tabs.push_back(b);
        s.paths.push_back(b->path());
        s.applied.push_back(tab_options[k]);
        // The order list, not the tab list, is what gets laid out: tabs first, then the close
        // button, then the hold button. The rows run parallel to it.
        s.order.push_back(b);
    }
    if (tab_options.size() > 1)
        s.order.push_back(strip->make<ui::Button>(
            Record{{"text", "✕"}, {"height", 30}, {"width", 28}, {"corner_radius", 8},
                   {"font", Record{{"size", 12}}}, {"fg_color", "transparent"}, {"hover_color", look._bg()},
                   {"text_color", COLOR_RED}},
            [this] { _pos_close_tab(); }));
    if (!host_.classic_cart()) {
        s.hold_state = static_cast<int>(tab_options.size()) < MAX_POS_TABS ? "normal" : "disabled";
        s.hold = strip->make<ui::Button>(
            Record{{"text", "＋ Gözlət F8"}, {"height", 30}, {"width", 10}, {"corner_radius", 8},
                   {"font", tab_font}, {"fg_color", "transparent"}, {"hover_color", look._bg()},
                   {"text_color", look._accent()}, {"state", s.hold_state}},
            [this] { _pos_new_tab(); });
        s.order.push_back(s.hold);
    }
    s.limit = _pos_tabs_limit();
    // Measured only after every button is made, since the rows come from the widths the buttons
    // ask for.
    s.rows = strip_rows(strip, s.order, s.limit);
    wrap_strip(strip, s.order, s.rows);
    p._vr = std::move(s);
}

std::vector<size_t> HeldSales::sale_cart_lines(const SaleCart& live) const {
    // The braces make a list of one element, the live cart's line count, not a list of that
    // length. The current tab is skipped below because the live cart already stands for it: a live
    // cart of 3 lines and one other tab of 5 give 3, 5.
    std::vector<size_t> counts{live.size()};
    if (!_pos_tabs) return counts;
    for (int k = 0; k < static_cast<int>(_pos_tabs->size()); ++k)
        if (k != _pos_tab_idx) counts.push_back((*_pos_tabs)[k].cart.size());
    return counts;
}

// Forgets every tab and clears the customer and bonus of the live sale; the live cart is not
// touched here. The next _pos_tabs_make starts again with one new tab.
void HeldSales::drop_held_sales() {
    _pos_tabs.reset();
    const LiveSale live = host_.live_sale();
    live.cust = nullptr;
    live.bonus = 0.0;
}

uint64_t HeldSales::current_id() {
    // Creates the first tab if there is none, so an id can be given even before any tab was drawn.
    _pos_tabs_make();
    return (*_pos_tabs)[_pos_tab_idx].id;
}

}  // namespace varokan::app
