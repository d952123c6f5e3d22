// Keys and clicks on the line table: its bindings, the key burst that tells a scanner's
// code from a person's typing, the scan hook, and a single click that marks a cell.
#include "app/app_context.h"
#include "app/fixed_tables/tables.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/screens/receiving/cell_commit.h"
#include "app/screens/receiving/line_table.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/receiving/receiving_screen.h"
#include "ui/entry.h"
#include "ui/window_exists.h"

namespace varokan::app {

namespace {

constexpr double BURST_GAP = 0.07;  // seconds between two keys of one burst, at most
constexpr int BURST_END_MS = 70;
constexpr int CONTROL_BIT = 4;
constexpr int SHIFT_OR_CONTROL = 5;
constexpr int BLANK_OPEN_MS = 10;

bool blank_text(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// The first character of a UTF-8 text, and what follows it.
std::pair<std::string, std::string> first_char(const std::string& text) {
    std::size_t end = 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return {text.substr(0, end), text.substr(end)};
}

}  // namespace

void LineTable::bind_keys(ListTable& tree) {
    const auto on = [this, &tree](const char* seq, std::function<ui::Flow()> fn) {
        tree.bind(seq, alive_event([fn = std::move(fn)](const ui::Event&) { return fn(); }));
    };
    // Typing on this table edits cells or finds lines, never jumps to a row by its text.
    tree.bind("<KeyPress>", alive_event([this](const ui::Event& e) { return _recv_tree_key(e); }));
    on("<Return>", [this] { return _recv_tree_enter(); });
    on("<KP_Enter>", [this] { return _recv_tree_enter(); });
    on("<F2>", [this] { return _recv_enter_key(); });
    on("<Up>", [this] { return _recv_tree_arrow(-1, 0); });
    on("<Down>", [this] { return _recv_tree_arrow(1, 0); });
    on("<Left>", [this] { return _recv_tree_arrow(0, -1); });
    on("<Right>", [this] { return _recv_tree_arrow(0, 1); });
    on("<Control-Return>", [this] { return _recv_blank_add(); });
    on("<Control-KP_Enter>", [this] { return _recv_blank_add(); });
    on("<Control-Up>", [this] { return _recv_move(-1); });
    on("<Control-Down>", [this] { return _recv_move(1); });
    on("<Delete>", [this] {
        _recv_remove_selected();
        return ui::Flow::Break;
    });
    if (ui::Entry* search = screen_.recv_search())
        search->bind("<Control-Return>", alive_event([this](const ui::Event&) { return _recv_blank_add(); }));
}

void LineTable::bind_mouse(ListTable& tree) {
    tree.bind("<Button-1>", alive_event([this](const ui::Event& e) { return _recv_tree_click(e); }));
    tree.bind("<Double-1>", alive_event([this](const ui::Event& e) { return _recv_tree_dbl(e); }));
    tree.bind("<Button-3>", alive_event([this](const ui::Event& e) {
        ListTable* t = this->tree();
        if (!row_menu || !t || t->identify("region", e.x, e.y) != "cell") return ui::Flow::Go;
        row_menu(e);
        return ui::Flow::Break;
    }));
}

// ----- The key burst -----

ui::Flow LineTable::_recv_tree_key(const ui::Event& e) {
    const std::string& ch = e.text;
    if (ch.empty() || !printable_text(ch) || (e.state & CONTROL_BIT)) return _recv_tree_key_now(ch, e.state);
    ListTable* t = tree();
    if (!t) return ui::Flow::Go;
    const double now = ctx_.tables().host().table_clock();
    if (_recv_kbuf && now - _recv_kbuf->t < BURST_GAP) {
        _recv_kbuf->s += ch;
        _recv_kbuf->t = now;
    } else {
        // A key after a pause while the old burst's timer is late: the old one ends first.
        if (_recv_kbuf && !_recv_kbuf->job.empty()) {
            const std::string old = _recv_kbuf->s;
            end_burst();
            _recv_kbuf_start(old);
        }
        _recv_kbuf = KeyBurst{ch, now, "", now};
    }
    if (!_recv_kbuf->job.empty()) t->after_cancel(_recv_kbuf->job);
    _recv_kbuf->job = t->after(BURST_END_MS, while_alive([this] { _recv_kbuf_flush(); }));
    return ui::Flow::Break;
}

bool LineTable::KeyBurst::typed_by_hand(double now) const {
    // The pauses of the keys after the first and of the Enter, taken together: a scanner's
    // single late key does not make its code typing, a person's single quick key does not
    // make typing a code.
    const std::size_t pauses = char_count(s);
    return pauses > 0 && (now - first) / static_cast<double>(pauses) >= SCANNER_KEY_GAP;
}

void LineTable::end_burst() {
    if (!_recv_kbuf) return;
    if (!_recv_kbuf->job.empty())
        if (ListTable* t = tree()) t->after_cancel(_recv_kbuf->job);
    _recv_kbuf.reset();
}

void LineTable::_recv_kbuf_flush() {
    if (!_recv_kbuf) return;
    const std::string text = _recv_kbuf->s;
    _recv_kbuf.reset();  // the timer has run: nothing to cancel
    if (!text.empty()) _recv_kbuf_start(text);
}

void LineTable::_recv_kbuf_start(const std::string& text) {
    ListTable* t = tree();
    if (!t) return;
    // No column takes free text here: anything but a number goes to the find bar.
    if (cur_col() == "name" || !starts_number(text)) {
        if (find_open) find_open(text);
        return;
    }
    const auto [first, rest] = first_char(text);
    _recv_tree_key_now(first, 0);
    ui::Widget* editor = t->live_editor();
    if (editor && !rest.empty()) editor->call("insert", {"end", number_chars(rest)});
}

ui::Flow LineTable::_recv_tree_key_now(const std::string& ch, int state) {
    ListTable* t = tree();
    const std::string key = st()._recv_cur.key;
    if (!t || key.empty() || t->call("exists", {key}) != "1" || ch.empty() || !printable_text(ch) ||
        (state & CONTROL_BIT))
        return ui::Flow::Go;
    const std::string col = cur_col();
    if (col == "name" || !starts_number(ch)) {
        if (!blank_text(ch) && find_open) find_open(ch);
        return ui::Flow::Break;
    }
    _recv_edit(key, col);
    if (ui::Widget* editor = t->live_editor()) {
        editor->call("delete", {0, "end"});
        editor->call("insert", {0, ch});
        editor->call("icursor", {"end"});
    }
    return ui::Flow::Break;
}

void LineTable::_recv_scan(const std::string& code) {
    ui::Entry* search = screen_.recv_search();
    if (!search || !ui::window_exists(search->path())) return;
    search->erase("0", "end");
    search->insert("0", code);
    search->focus();
    screen_._recv_add_from_search();
}

// ----- A single click -----

ui::Flow LineTable::_recv_tree_click(const ui::Event& e) {
    ListTable* t = tree();
    if (!t || t->identify("region", e.x, e.y) != "cell") return ui::Flow::Go;
    const std::string row = t->identify("item", e.x, e.y);
    const std::string col = column_at(*t, e.x);
    if (row.empty()) return ui::Flow::Go;
    if (is_blank_id(row)) {
        t->call("selection", {"set", ui::Words::value_type(Texts{row})});
        t->call("focus", {row});
        t->after(BLANK_OPEN_MS, while_alive([this, row] { _recv_blank_open(row); }));
        return ui::Flow::Break;
    }
    if (e.state & SHIFT_OR_CONTROL) return ui::Flow::Go;
    _recv_cur_set(row, recv_editable(col) || col == "name" ? col : cur_col());
    return ui::Flow::Break;
}

}  // namespace varokan::app
