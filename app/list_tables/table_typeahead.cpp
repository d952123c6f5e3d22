// Typing on a list table: the character goes into the table's search entry when it has
// one, so that the screen's own search filters the list; otherwise the table jumps to
// the first row that holds the word typed in quick succession.
#include <deque>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "store/text_fold.h"
#include "ui/entry.h"
#include "ui/window.h"

namespace varokan::app {

namespace {

constexpr double TYPE_PAUSE = 1.2;  // seconds: a longer pause starts a new word
constexpr int LEVELS = 6;           // containers walked up from the table
constexpr int CONTROL = 4;          // X11 state bits
constexpr int ALT = 8;

bool search_like(const ui::Entry& e) {
    const std::string p = pylower(e.placeholder());
    for (const char* mark : {"🔍", "🔎", "axtar", "barkod"})
        if (p.find(mark) != std::string::npos) return true;
    return false;
}

bool usable(const ui::Entry& e) {
    try {
        return search_like(e) && e.mapped() && text_of(e.cget("state")) != "disabled";
    } catch (const std::exception&) {
        return false;
    }
}

// The first usable search entry under `top`, nearer widgets first.
ui::Entry* search_below(ui::Widget& top) {
    std::deque<ui::Widget*> queue;
    for (const auto& c : top.children()) queue.push_back(c.get());
    while (!queue.empty()) {
        ui::Widget* x = queue.front();
        queue.pop_front();
        if (auto* e = dynamic_cast<ui::Entry*>(x); e && usable(*e)) return e;
        for (const auto& c : x->children()) queue.push_back(c.get());
    }
    return nullptr;
}

}  // namespace

ui::Entry* TableKit::_tree_find_search(ListTable& tree) {
    if (!tree._vr_search.empty()) {
        if (auto* e = dynamic_cast<ui::Entry*>(ui::find_widget(root_, tree._vr_search));
            e && e->exists())
            return e;
    }
    ui::Widget* w = tree.parent();
    for (int level = 0; w && level < LEVELS; ++level) {
        if (ui::Entry* e = search_below(*w)) {
            tree._vr_search = e->path();
            return e;
        }
        if (dynamic_cast<ui::Window*>(w)) break;
        w = w->parent();
    }
    tree._vr_search.clear();
    return nullptr;
}

ui::Flow TableKit::_tree_typeahead(ListTable& tree, const ui::Event& event) {
    const std::string& ch = event.text;
    if (!printable_text(ch) || (event.state & (CONTROL | ALT)) || event.keysym == "space")
        return ui::Flow::Go;

    if (ui::Entry* ent = _tree_find_search(tree)) {
        try {
            if (ent->placeholder_showing()) ent->remove_placeholder();
            ent->erase("0", "end");
            ent->insert("end", ch);
            ent->focus();
            ent->icursor("end");
            return ui::Flow::Break;
        } catch (const std::exception&) {
            return ui::Flow::Go;
        }
    }

    const double now = host_.table_clock();
    if (now - tree._vr_ta_t > TYPE_PAUSE) tree._vr_ta_buf.clear();
    tree._vr_ta_buf += ch;
    tree._vr_ta_t = now;
    for (const auto& iid : tree.items()) {
        if (row_matches(tree.values(iid), tree._vr_ta_buf)) {
            tree.select_only(iid);
            break;
        }
    }
    return ui::Flow::Break;
}

}  // namespace varokan::app
