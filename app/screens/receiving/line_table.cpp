// The line table's columns and set-up, its rows and totals, the cell cursor with its
// marker and the in-place editor. Typing, scanning and clicks are line_table_keys.cpp;
// blank rows, moving, deleting and clearing line_table_rows.cpp.
#include "app/screens/receiving/line_table.h"

#include <algorithm>
#include <map>

#include "app/app_context.h"
#include "app/edition.h"
#include "app/fixed_tables/tables.h"
#include "app/kits/form_keys.h"
#include "app/kits/pct_labels.h"
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "app/screens/receiving/cell_commit.h"
#include "app/screens/receiving/line_totals.h"
#include "app/screens/receiving/line_values.h"
#include "app/screens/receiving/receiving_screen.h"
#include "app/till_port.h"
#include "ui/entry.h"
#include "ui/fonts.h"
#include "ui/label.h"
#include "ui/scrollbar.h"
#include "ui/window_exists.h"

namespace varokan::app {

// ----- Columns and set-up -----

ColumnDefs LineTable::line_columns() {
    // The ids are what the rest of the code uses for a cell ("q", "c", "name"), while row values
    // go by position. A column added or moved here has to be matched in the row values as well.
    return {{"n", "№", 44, "w", false},          {"name", "Məhsul  (2 klik — mal kartı)", 300, "w", true},
            {"bc", "Barkod", 130, "w", false},   {"st", "Stok", 90, "e", false},
            {"q", "Say ✎", 80, "e", false},      {"c", "Alış ✎", 90, "e", false},
            {"m", "Natsenka ✎", 110, "e", false}, {"p", "Satış ✎", 90, "e", false},
            {"t", "Alış cəmi ✎", 110, "e", false}, {"g", "Hədiyyə ✎", 80, "e", false}};
}

// Has to run for each new table widget, as the tags, headings and handlers set here belong to the
// widget and not to the screen.
void LineTable::bind_table(ui::Widget* frame, ListTable* tree) {
    const Look& look = ctx_.look();
    tree->call("tag", {"configure", "ok", "-foreground", COLOR_EMERALD});
    tree->call("tag", {"configure", "lo", "-foreground", COLOR_AMBER});
    tree->call("tag", {"configure", "bad", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "blank", "-foreground", look._muted(), "-background",
                       look._tint(look._accent(), 0.08)});
    // The table holds this callback itself, so it carries the screen's life token and tests it
    // before touching `this`.
    tree->_vr_scan = [this, life = screen_.life()](const std::string& code) {
        if (!life.expired()) _recv_scan(code);
    };
    percent_heading(*tree);
    // The heading tells of the product card only while the window has one.
    if (!screen_.state().product_form) tree->call("heading", {"name", "-text", "Məhsul"});
    // Ten columns are wider than a small screen's table: they shrink to fit its width.
    tree->bind(
        "<Configure>",
        alive_event([this, tree](const ui::Event&) {
            // Only displayed columns take part in the fitting; otherwise a hidden percentage
            // column would still claim a share of the width.
            ColumnDefs shown;
            const Texts ids = tree->displayed();
            for (const ColumnDef& c : line_columns())
                if (contains(ids, c.id)) shown.push_back(c);
            ctx_.tables()._tree_autofit(*tree, shown);
            return ui::Flow::Go;
        }),
        true);
    bind_keys(*tree);
    bind_mouse(*tree);
    if (ctx_.edition().RECV_CELL_MODE) cell_setup(frame, *tree);
}

void LineTable::percent_heading(ListTable& tree) {
    PctLabels& pct = ctx_.pct_labels();
    const auto [margin, markup] = pct._pct_flags();
    if (!margin && !markup) {
        // Hiding only changes which columns are displayed. The row values keep their place for
        // "m", so the cells after it do not shift.
        Texts shown = tree.displayed();
        shown.erase(std::remove(shown.begin(), shown.end(), "m"), shown.end());
        TableKit::_col_set_display(tree, shown);
        return;
    }
    tree.call("heading", {"m", "-text", pct._pct_head() + " ✎"});
}

void LineTable::cell_setup(ui::Widget* frame, ListTable& tree) {
    const Look& look = ctx_.look();
    ui::Tk& tk = ui::Tk::get();
    tk.call({"ttk::style", "map", "Recv.VR.Treeview", "-background",
             Texts{"selected", look._tint(look._accent(), 0.13)}, "-foreground", Texts{"selected", look._text()}});
    tree.call("configure", {"-style", "Recv.VR.Treeview"});
    // The marker is a child of the table it was made for. Forgetting it here makes the next
    // `_recv_cur_place` build one inside the new table.
    marker_ = nullptr;
    marker_path_.clear();
    // Resizing and wheel scrolling move the cells but not the marker, which is a separate widget
    // laid over them.
    for (const char* seq : {"<Configure>", "<MouseWheel>", "<Button-4>", "<Button-5>"})
        tree.bind(
            seq,
            alive_event([this, &tree](const ui::Event&) {
                // A widget's own bindings run before the class binding that scrolls it, so placing
                // the marker at once would use the old position. The short delay lets the scroll
                // happen first.
                tree.after(15, while_alive([this] { _recv_cur_place(); }));
                return ui::Flow::Go;
            }),
            true);
    const std::string path = tree.path();
    for (const auto& child : frame->children())
        if (auto* bar = dynamic_cast<ui::Scrollbar*>(child.get()))
            bar->set_command([this, path, life = screen_.life()](const std::vector<std::string>& args) {
                ui::Words words{path, "yview"};
                for (const std::string& a : args) words.push_back(a);
                ui::Tk::get().call(words);
                if (!life.expired()) _recv_cur_place();
            });
    // The marker goes with the old table: a new table shows it on the first placement.
    ctx_.tables()._recv_cur_place = while_alive([this] { _recv_cur_place(); });
    // A cursor left over from the previous table is kept only if its row is present in this one.
    if (!has_row(tree, st()._recv_cur.key)) st()._recv_cur = CellCursor{};
}

// ----- Small helpers -----

std::string LineTable::column_at(const ListTable& tree, int x) {
    try {
        // Tk answers with a display position such as "#7", which depends on the hidden columns;
        // asking for its `-id` gives the stable name. With all columns shown "#7" is "m", with
        // only "m" hidden it is "p".
        const std::string at = tree.identify("column", x, 0);
        return at.empty() ? "" : tree.call("column", {at, "-id"});
    } catch (const ui::TclError&) {
        return "";
    }
}

// Gives null both before the table is made and after its window is destroyed, so callers test the
// result before each use instead of keeping the pointer.
ListTable* LineTable::tree() const {
    ListTable* t = screen_.recv_tree();
    return t && ui::window_exists(t->path()) ? t : nullptr;
}

// Cursor and blank rows live in the screen's state, so they outlast a rebuilt table widget.
LineTableState& LineTable::st() const { return screen_.state().table; }

ReceivingLines& LineTable::lines() const { return screen_.state().recv_lines; }

// For work Tk runs later: `fn` usually captures `this`, so the token must be tested before `fn` is
// entered. The token is captured by the wrapper, not read through the screen when it runs.
std::function<void()> LineTable::while_alive(std::function<void()> fn) const {
    return [life = screen_.life(), fn = std::move(fn)] {
        if (!life.expired()) fn();
    };
}

ui::EventCallback LineTable::alive_event(ui::EventCallback fn) const {
    return [life = screen_.life(), fn = std::move(fn)](const ui::Event& e) {
        return life.expired() ? ui::Flow::Go : fn(e);
    };
}

void LineTable::flash(const std::string& text, const std::string& color) { ctx_.till()._recv_flash(text, color); }

std::string LineTable::cur_col() const {
    const std::string& col = st()._recv_cur.col;
    return col.empty() ? "q" : col;
}

// Gives the line rows in display order and leaves the blank rows out, so that arrow movement steps
// over them.
Texts LineTable::line_rows() const {
    Texts out;
    if (ListTable* t = tree())
        for (std::string& iid : t->items())
            if (!is_blank_id(iid)) out.push_back(std::move(iid));
    return out;
}

// ----- Rows and totals -----

RowValues LineTable::_recv_vals(std::size_t n, ReceivingLine& ln) {
    PctLabels& pct = ctx_.pct_labels();
    RowValues v =
        recv_row_values(n, ln, [&pct](std::optional<double> c, std::optional<double> p) { return pct._pct_txt(c, p); });
    // The edition may change the finished cell texts, so this runs last. Painting, the sums and
    // the cost total offered for editing go through here and therefore agree.
    screen_._recv_vals_edition(ln, v.values);
    return v;
}

TableRow LineTable::row_of(ReceivingLine& ln, std::size_t n) {
    RowValues v = _recv_vals(n, ln);
    TableRow row;
    row.iid = _recv_key(ln);
    for (std::string& cell : v.values) row.values.push_back(std::move(cell));
    row.tags = std::move(v.tags);
    return row;
}

std::vector<TableRow> LineTable::build_rows() {
    std::set<std::string> keys;
    for (const ReceivingLine& ln : lines()) keys.insert(_recv_key(ln));
    std::vector<BlankRow>& blanks = st().recv_blanks;
    // A blank row is tied to the line above it. When that line is gone the blank is removed from
    // the state too, not merely left undrawn.
    blanks.erase(std::remove_if(blanks.begin(), blanks.end(), [&keys](const BlankRow& b) { return !keys.count(b.after); }),
                 blanks.end());
    std::map<std::string, std::vector<int>> below;
    for (const BlankRow& b : blanks) below[b.after].push_back(b.id);
    const std::size_t ncols = line_columns().size();
    std::vector<TableRow> rows;
    rows.reserve(lines().size() + blanks.size());
    for (ReceivingLine& ln : lines()) {
        // Numbers come from the rows built so far, blanks included. With lines A and B and a blank
        // below A, A is 1, the blank 2 and B 3.
        rows.push_back(row_of(ln, rows.size() + 1));
        auto hit = below.find(_recv_key(ln));
        if (hit == below.end()) continue;
        // Several blanks under one line appear by ascending id, whatever their order in the state.
        std::sort(hit->second.begin(), hit->second.end());
        for (int id : hit->second) {
            TableRow blank;
            blank.iid = blank_id(id);
            blank.values = Record::array({std::to_string(rows.size() + 1), BLANK_ROW_TEXT});
            // Starts at 2 because the number and the text fill the first two cells; with ten
            // columns, eight empty ones follow.
            for (std::size_t i = 2; i < ncols; ++i) blank.values.push_back("");
            blank.tags = {"blank"};
            rows.push_back(std::move(blank));
        }
    }
    return rows;
}

// Rebuilds all rows and the sums, and through `_recv_recalc` also triggers the autosave.
// `focus_pid` is only a wish: a row that is not in the table is not focused.
void LineTable::_recv_redraw(const std::string& focus_pid) {
    ListTable* t = tree();
    if (!t) return;
    screen_.tools().find_bar.before_refill();  // the refill replaces the rows the filter hid
    // Must come before `build_rows`, and the row it names takes precedence over the one the caller
    // asked for.
    const std::optional<std::string> placed = _recv_blank_place();
    const std::string focus = placed ? *placed : focus_pid;
    TableKit::_tree_fill(*t, build_rows());
    if (has_row(*t, focus)) focus_row(*t, focus);
    // The new rows have no settled positions until Tk has gone through its pending layout, so the
    // marker waits for idle time.
    t->after_idle(while_alive([this] { _recv_cur_place(); }));
    _recv_recalc();
}

void LineTable::focus_row(ListTable& tree, const std::string& key) {
    tree.select_only(key);
    // Keeps the cursor's column while changing its row: from the cost of one line it goes to the
    // cost of the other. With no column yet it becomes "q".
    st()._recv_cur = CellCursor{key, cur_col()};
}

void LineTable::_recv_update_row(const ReceivingLine& ln, bool focus) {
    ListTable* t = tree();
    if (!t) return;
    const std::string key = _recv_key(ln);
    // The line is looked up again by key, because `row_of` needs a changeable line and the
    // caller's is const.
    ReceivingLine* line = _recv_line(lines(), key);
    if (!line || !has_row(*t, key)) {
        // If the line or its row is missing there is nothing to repaint in place, so the whole
        // table is rebuilt, which also adds a row for a new line.
        _recv_redraw(key);
        return;
    }
    // Tk counts from 0 and includes blank rows, so adding 1 gives the same number that
    // `build_rows` would.
    const std::size_t n = std::stoul(t->call("index", {key})) + 1;
    TableRow row = row_of(*line, n);
    // Setting `-tags` replaces the whole list, so the stripe has to be added again: row 2 gives 1
    // % 2 = 1 and is striped, row 1 is not.
    if ((n - 1) % 2 == 1) row.tags.push_back("odd");
    Texts cells;
    for (const Record& v : row.values) cells.push_back(text_of(v));
    t->call("item", {key, "-values", cells, "-tags", row.tags});
    if (focus) focus_row(*t, key);
    t->after_idle(while_alive([this] { _recv_cur_place(); }));
    _recv_recalc();
}

// Returns the purchase total, or nothing when the sums are not valid. The labels are refreshed
// only while the form exists, but the autosave runs in each case, invalid sums included.
std::optional<double> LineTable::_recv_recalc() {
    // An edition's own row values decide its sums too; the shared ones need no texts.
    const LineSums sums = line_sums(lines(), [this](std::size_t n, ReceivingLine& ln) { return _recv_vals(n, ln); });
    const ReceiptFormWidgets& w = screen_.form();
    if (w.total_lbl && ui::window_exists(w.total_lbl->path())) {
        const Look& look = ctx_.look();
        w.total_lbl->configure(
            Record{{"text", purchase_text(sums)}, {"text_color", sums.valid ? look._text() : COLOR_RED}});
        // An empty or unreadable paid amount counts as 0, so the sale text can still be made while
        // the user is typing.
        const double paid = w.paid ? _num(w.paid->get(), 0.0).value_or(0.0) : 0.0;
        w.sale_lbl->configure(
            Record{{"text", sale_text(sums, paid, screen_.supplier()._recv_cur_debt, screen_._recv_editing)}});
    }
    if (autosave) autosave();
    if (!sums.valid) return std::nullopt;
    return sums.purchase;
}

// ----- The cell cursor -----

const CellCursor& LineTable::cursor() const { return st()._recv_cur; }

void LineTable::_recv_cur_set(const std::string& key, const std::string& col, bool focus) {
    ListTable* t = tree();
    if (!t || !has_row(*t, key)) return;
    // A column that can be neither edited nor opened, such as the stock, sends the cursor to the
    // quantity.
    const std::string c = recv_editable(col) || col == "name" ? col : "q";
    st()._recv_cur = CellCursor{key, c};
    // Remembered apart from the cursor: `_recv_nav` starts from this column when its caller names
    // none.
    st()._recv_cur_col = c;
    t->select_only(key);
    // Callers pass false when the keyboard should stay elsewhere, as `after_commit` does on its
    // way to the search entry.
    if (focus) t->focus();
    _recv_cur_place();
}

ui::Widget* LineTable::marker() const {
    ListTable* t = tree();
    return t ? t->live_child(marker_, marker_path_) : nullptr;
}

// The marker covers its cell, so clicks there reach it and not the table. Its handlers therefore
// stand in for the table's: click focuses, double click opens, right click shows the row menu.
void LineTable::make_marker(ListTable& tree) {
    marker_ = tree.make<ui::TkWidget>(
        "label", ui::Words{"-bd", 0, "-highlightthickness", 0, "-font", ui::tk_font(ui::FontSpec{"Segoe UI", 11, true}, 1.0)});
    marker_path_ = marker_->path();
    marker_->bind("<Button-1>", alive_event([this](const ui::Event&) {
        if (ListTable* t = this->tree()) t->focus();
        return ui::Flow::Break;
    }));
    marker_->bind("<Double-1>", alive_event([this](const ui::Event&) { return _recv_cur_dbl(); }));
    marker_->bind("<Button-3>", alive_event([this](const ui::Event& e) {
        ui::Event at = e;
        if (ui::Widget* m = marker()) {
            // Event coordinates are relative to the marker while the menu expects the table's. A
            // click at 12 inside a marker placed at 200 becomes 212.
            at.x += std::stoi(ui::Tk::get().call({"winfo", "x", m->path()}));
            at.y += std::stoi(ui::Tk::get().call({"winfo", "y", m->path()}));
        }
        if (row_menu) row_menu(at);
        return ui::Flow::Break;
    }));
}

void LineTable::_recv_cur_place() {
    ListTable* t = tree();
    if (!t) return;
    const CellCursor cur = st()._recv_cur;
    Texts box;
    if (has_row(*t, cur.key)) {
        try {
            // Pending layout must be finished before `bbox` is asked, or it would answer for the
            // old positions.
            ui::Tk::get().update_idletasks();
            box = ui::split_list(t->call("bbox", {cur.key, cur.col}));
        } catch (const ui::TclError&) {
            box.clear();
        }
    }
    ui::Widget* m = marker();
    // A row scrolled out of view has no box. The marker is then taken off but not destroyed, and
    // the next successful placement uses it again.
    if (box.size() != 4) {
        if (m) m->place_forget();
        return;
    }
    if (!m) {
        make_marker(*t);
        m = marker_;
    }
    std::string text;
    try {
        text = t->call("set", {cur.key, cur.col});
    } catch (const ui::TclError&) {
    }
    const Look& look = ctx_.look();
    m->call("configure", {"-text", " " + text + " ", "-anchor", cur.col == "name" ? "w" : "e", "-bg", look._accent(),
                          "-fg", look._is_dark() ? "#06201E" : "white"});
    const int x = std::stoi(box[0]), y = std::stoi(box[1]), w = std::stoi(box[2]), h = std::stoi(box[3]);
    // One pixel is left free on each side so the cell's edge stays visible: a 90 by 24 cell gets
    // an 88 by 22 marker. The minimum of 4 keeps the size positive in a very narrow column.
    ui::Tk::get().call({"place", m->path(), "-x", x + 1, "-y", y + 1, "-width", std::max(4, w - 2), "-height",
                        std::max(4, h - 2)});
    ui::Tk::get().call({"raise", m->path()});
}

ui::Flow LineTable::_recv_cur_dbl() {
    const CellCursor cur = st()._recv_cur;
    if (cur.col == "name" && !cur.key.empty()) {
        screen_.products()._recv_edit_product(cur.key);
        return ui::Flow::Break;
    }
    return _recv_enter_key();
}

// Moves the cursor by rows and columns. The start is the cursor's row if it is among the rows
// walked, else the table's focused or selected row, else the first one.
ui::Flow LineTable::_recv_tree_arrow(int drow, int dcol) {
    ListTable* t = tree();
    if (!t) return ui::Flow::Break;
    const Texts all = t->items();
    if (all.empty()) return ui::Flow::Break;
    std::string current = t->focus_item();
    if (current.empty()) {
        const Texts sel = t->selection();
        current = sel.empty() ? all.front() : sel.front();
    }
    Texts walk = line_rows();
    // A table with nothing but blank rows still needs something to walk on.
    if (walk.empty()) walk = all;
    const auto at = [&walk](const std::string& iid) { return std::find(walk.begin(), walk.end(), iid); };
    auto start = at(st()._recv_cur.key);
    if (start == walk.end()) start = at(current);
    if (start == walk.end()) start = walk.begin();
    const long last = static_cast<long>(walk.size()) - 1;
    // The movement stops at both ends instead of wrapping: from the last of 5 rows, index 4, a
    // step down stays at 4.
    const long row = std::clamp(static_cast<long>(start - walk.begin()) + drow, 0L, last);
    std::string col;
    // The name is not one of the columns `recv_nav_step` is used for here. A step right enters the
    // first of those columns; a step left, or up and down, stays on the name.
    if (st()._recv_cur.col == "name") {
        col = dcol > 0 ? RECV_NAV_COLS().front() : "name";
    } else {
        col = recv_nav_step(st()._recv_cur.col, dcol);
    }
    _recv_cur_set(walk[static_cast<std::size_t>(row)], col);
    return ui::Flow::Break;
}

void LineTable::_recv_nav(const std::string& iid, int drow, int dcol, const std::string& col) {
    if (!tree()) return;
    const Texts walk = line_rows();
    const auto at = std::find(walk.begin(), walk.end(), iid);
    // The edited row may have been removed in the meantime; the cursor is then left where it is.
    if (at == walk.end()) return;
    const std::string from_col = !col.empty() ? col : !st()._recv_cur_col.empty() ? st()._recv_cur_col : "q";
    const long row = std::clamp(static_cast<long>(at - walk.begin()) + drow, 0L, static_cast<long>(walk.size()) - 1);
    _recv_cur_set(walk[static_cast<std::size_t>(row)], recv_nav_step(from_col, dcol));
}

// ----- Editing -----

void LineTable::_recv_edit(const std::string& pid, const std::string& col) {
    ListTable* t = tree();
    if (!t || pid.empty() || !recv_editable(col)) return;
    ReceivingLine* ln = _recv_line(lines(), pid);
    if (!ln) return;
    // Set before the editor opens, because the arrow callback below calls `_recv_nav` without a
    // column and so starts from this one.
    st()._recv_cur_col = col;
    // The cost total is taken from the row's computed values, so the editor opens with the figure
    // the edition shows. The row number 0 has no effect on it.
    const std::string initial = edit_initial(*ln, col, col == "t" ? _recv_vals(0, *ln).cost_total : std::nullopt);
    auto life = screen_.life();
    // The callbacks hold the key and not `ln`, since the lines can change while the editor is open
    // and leave the pointer dangling. Once the screen is gone, the first one reports the text as
    // not taken and the other two do nothing.
    ctx_.tables()._tree_edit_cell(
        *t, pid, col, initial,
        [this, life, pid, col](const std::string& text) { return !life.expired() && commit(pid, col, text); },
        [this, life, col](const std::string& iid, int step) {
            if (!life.expired()) after_commit(iid, col, step);
        },
        [this, life](const std::string& iid, int drow, int dcol) {
            if (!life.expired()) _recv_nav(iid, drow, dcol);
        });
}

bool LineTable::commit(const std::string& key, const std::string& col, const std::string& text) {
    ReceivingLine* ln = _recv_line(lines(), key);
    if (!ln) return false;
    const CellAnswer answer = commit_cell(*ln, col, text);
    // Shown before the result is looked at, so a notice can accompany an accepted value as well as
    // a refused one.
    if (!answer.notice.empty()) flash(answer.notice, COLOR_AMBER);
    if (answer.taken) _recv_update_row(*ln);
    return answer.taken;
}

void LineTable::after_commit(const std::string& iid, const std::string& col, int step) {
    // Enter walks from the quantity to the cost, and from the cost back to the search.
    if (step > 0) {
        if (const std::optional<std::string> next = recv_chain_next(col)) {
            _recv_cur_set(iid, *next);
            return;
        }
    }
    ui::Entry* search = screen_.recv_search();
    if (step > 0 && contains(RECV_CHAIN(), col) && search && ui::window_exists(search->path())) {
        // The cursor stays on the cell just saved, without taking the keyboard, which goes to the
        // search entry for the next product.
        _recv_cur_set(iid, col, false);
        search->focus();
        return;
    }
    // Reached when the step is not forward, the column is outside the chain, or there is no search
    // entry to go to.
    _recv_cur_set(iid, col);
}

ui::Flow LineTable::_recv_enter_key() {
    ListTable* t = tree();
    if (!t) return ui::Flow::Break;
    const CellCursor cur = st()._recv_cur;
    // Falls back to the table's own focused row when the cursor's row is no longer there.
    std::string key = has_row(*t, cur.key) ? cur.key : t->focus_item();
    if (key.empty()) return ui::Flow::Break;
    // On the name, Enter does not open an editor; it moves to the quantity, and the next Enter
    // edits that.
    if (cur.col == "name")
        _recv_cur_set(key, "q");
    else
        _recv_edit(key, cur.col.empty() ? "q" : cur.col);
    return ui::Flow::Break;
}

ui::Flow LineTable::_recv_tree_enter() {
    ListTable* t = tree();
    if (!t) return ui::Flow::Break;
    if (_recv_kbuf && !_recv_kbuf->job.empty()) {
        // Copied, and its timing judged, before `end_burst` finishes the burst, as the text is
        // still needed afterwards.
        const KeyBurst burst = *_recv_kbuf;
        const bool by_hand = burst.typed_by_hand(ctx_.tables().host().table_clock());
        end_burst();
        // Both conditions are needed to treat the keys as a scanned code: too fast for a person
        // and at least `SHORTEST_CODE` characters long.
        if (!by_hand && char_count(burst.s) >= SHORTEST_CODE) {
            _recv_scan(burst.s);
            return ui::Flow::Break;
        }
        _recv_kbuf_start(burst.s);
        // A person's Enter belongs to what they typed: it saves the cell the keys opened,
        // as it would have once the editor had been open. Keys too quick for a person and
        // too few for a code only open the editor.
        if (by_hand && t->live_editor() && t->_vr_editor_save) t->_vr_editor_save();
        return ui::Flow::Break;
    }
    const std::string focus = t->focus_item();
    if (is_blank_id(focus)) {
        _recv_blank_open(focus);
        return ui::Flow::Break;
    }
    return _recv_enter_key();
}

ui::Flow LineTable::_recv_tree_dbl(const ui::Event& e) {
    ListTable* t = tree();
    if (!t) return ui::Flow::Break;
    const std::string row = t->identify("row", e.x, e.y);
    if (row.empty() || is_blank_id(row)) return ui::Flow::Break;
    const std::string col = column_at(*t, e.x);
    if (col == "name")
        screen_.products()._recv_edit_product(row);
    else if (recv_editable(col)) {
        // The cursor is moved first, so the editor opens on a row that is already selected and
        // shown as current.
        _recv_cur_set(row, col);
        _recv_edit(row, col);
    }
    return ui::Flow::Break;
}

}  // namespace varokan::app

// ----- The screen's names for the table's operations -----

namespace varokan::app {

// These only pass the call on, so code that holds the screen need not reach into its table.
void ReceivingScreen::_recv_redraw(const std::string& focus_pid) { table_._recv_redraw(focus_pid); }
void ReceivingScreen::_recv_update_row(const ReceivingLine& ln, bool focus) { table_._recv_update_row(ln, focus); }
std::optional<double> ReceivingScreen::_recv_recalc() { return table_._recv_recalc(); }
void ReceivingScreen::_recv_remove_selected() { table_._recv_remove_selected(); }
void ReceivingScreen::_recv_clear() { table_._recv_clear(); }

}  // namespace varokan::app
