// The in-place cell editor: a one-line entry laid exactly over one cell of a table. The
// screen checks and stores the value (on_commit) and carries the editing on to the next
// row or cell; the editor owns only the field, its keys, its focus and its colours. On a
// table with a scan handler a barcode scanner's fast burst ended by Enter is handed to the
// screen instead of being stored in the cell.
#include <memory>
#include <optional>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/fonts.h"

namespace varokan::app {

namespace {

size_t chars(const std::string& text) {
    size_t n = 0;
    for (unsigned char b : text)
        if ((b & 0xC0) != 0x80) ++n;
    return n;
}

// What one opened editor shares with its handlers. Handlers may run after the commit
// callback rebuilt the table, so the table and the field are looked up again by path
// (never through a pointer that might be gone).
struct EditState {
    ui::Widget* root = nullptr;  // the kit's root: lives longer than any table
    TableHost* host = nullptr;
    std::string tree_path;
    ui::Widget* field = nullptr;
    std::string field_path;
    std::string iid;
    TableKit::CellCommit on_commit;
    TableKit::CellMove on_move;
    TableKit::CellNav on_nav;
    std::function<void(const std::string&)> scan;
    bool done = false;
    double t = 0.0;   // last printable key (monotonic seconds)
    std::string run;  // the current run of quickly typed characters

    ListTable* table() const { return dynamic_cast<ListTable*>(ui::find_widget(*root, tree_path)); }
    ui::Widget* live_field() const {
        ListTable* t = table();
        return t ? t->live_child(field, field_path) : nullptr;
    }
    void close_field() const {
        if (ui::Widget* f = live_field()) f->destroy();
    }
    void focus_table() const {
        if (ListTable* t = table()) t->focus();
    }
};
using Edit = std::shared_ptr<EditState>;

ui::Flow finish(const Edit& s, int move, std::optional<std::pair<int, int>> nav = std::nullopt) {
    if (s->done) return ui::Flow::Break;
    ui::Widget* f = s->live_field();
    const std::string text = f ? f->call("get") : "";
    if (s->on_commit(text)) {
        s->done = true;
        s->close_field();
        if (nav && s->on_nav)
            s->on_nav(s->iid, nav->first, nav->second);
        else if (move != 0 && s->on_move)
            s->on_move(s->iid, move);
        else
            s->focus_table();
        return ui::Flow::Break;
    }
    if (ui::Widget* still = s->live_field())
        still->call("configure", {"-highlightcolor", COLOR_RED, "-highlightbackground", COLOR_RED});
    s->host->table_bell();
    return ui::Flow::Break;
}

ui::Flow cancel(const Edit& s) {
    s->done = true;
    s->close_field();
    s->focus_table();
    return ui::Flow::Break;
}

bool whole_text_selected(ui::Widget& f) {
    try {
        return f.call("selection", {"present"}) == "1" && f.call("index", {"sel.first"}) == "0" &&
               f.call("index", {"sel.last"}) == f.call("index", {"end"});
    } catch (const ui::TclError&) {
        return false;
    }
}

ui::Flow side(const Edit& s, int d) {
    ui::Widget* f = s->live_field();
    if (!f) return ui::Flow::Go;
    const bool whole = whole_text_selected(*f);
    bool any = false;
    try {
        any = f->call("selection", {"present"}) == "1";
    } catch (const ui::TclError&) {
    }
    const std::string pos = f->call("index", {"insert"}), end = f->call("index", {"end"});
    if (whole || end == "0" || (d < 0 && pos == "0" && !any) || (d > 0 && pos == end && !any))
        return finish(s, 0, std::make_pair(0, d));
    return ui::Flow::Go;
}

ui::Flow focus_out(const Edit& s) {
    if (s->done) return ui::Flow::Go;
    s->done = true;
    if (ui::Widget* f = s->live_field()) {
        const std::string text = f->call("get");
        s->on_commit(text);  // the answer does not matter: the field closes
    }
    s->close_field();
    return ui::Flow::Go;
}

void on_key(const Edit& s, const ui::Event& e) {
    if (!printable_text(e.text)) return;
    const double now = s->host->table_clock();
    if (now - s->t < SCANNER_KEY_GAP)
        s->run += e.text;
    else
        s->run = e.text;
    s->t = now;
}

ui::Flow ret(const Edit& s) {
    const double now = s->host->table_clock();
    if (chars(s->run) >= 5 && now - s->t < 0.15) {
        const std::string code = s->run;
        const auto scan = s->scan;
        cancel(s);
        scan(code);
        return ui::Flow::Break;
    }
    return finish(s, 1);
}

}  // namespace

void TableKit::_tree_edit_cell(ListTable& tree, const std::string& iid, const std::string& col,
                               const std::string& initial, CellCommit on_commit, CellMove on_move,
                               CellNav on_nav) {
    tree.call("see", {iid});
    ui::Tk::get().update_idletasks();
    const Texts box = ui::split_list(tree.call("bbox", {iid, col}));
    if (box.size() != 4) return;
    if (ui::Widget* old = tree.live_editor()) old->destroy();

    auto* field = tree.make<ui::TkWidget>(
        "entry", ui::Words{"-justify",
                           "right",
                           "-relief",
                           "flat",
                           "-bd",
                           0,
                           "-highlightthickness",
                           2,
                           "-highlightcolor",
                           COLOR_EMERALD,
                           "-highlightbackground",
                           COLOR_EMERALD,
                           "-bg",
                           look_._bg(),
                           "-fg",
                           look_._text(),
                           "-insertbackground",
                           look_._text(),
                           "-font",
                           ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
    field->call("insert", {0, initial});
    field->call("selection", {"range", 0, "end"});
    ui::Tk::get().call(
        {"place", field->path(), "-x", box[0], "-y", box[1], "-width", box[2], "-height", box[3]});
    field->focus();
    tree._vr_editor = field;
    tree._vr_editor_path = field->path();

    auto st = std::make_shared<EditState>();
    st->root = &root_;
    st->host = &host_;
    st->tree_path = tree.path();
    st->field = field;
    st->field_path = field->path();
    st->iid = iid;
    st->on_commit = std::move(on_commit);
    st->on_move = std::move(on_move);
    st->on_nav = std::move(on_nav);
    st->scan = tree._vr_scan;
    tree._vr_editor_save = [st] { finish(st, 1); };

    // Each handler takes its own reference to the state first: the field, and the handler
    // with it, may be destroyed while the handler runs.
    using ui::Event;
    using ui::Flow;
    auto on = [field, st](const char* seq, std::function<Flow(const Edit&, const Event&)> fn,
                          bool add = false) {
        field->bind(
            seq,
            [st, fn](const Event& e) {
                const Edit s = st;
                const auto run = fn;
                return run(s, e);
            },
            add);
    };
    on("<Return>", [](const Edit& s, const Event&) { return finish(s, 1); });
    on("<KP_Enter>", [](const Edit& s, const Event&) { return finish(s, 1); });
    if (st->scan) {
        on(
            "<Key>",
            [](const Edit& s, const Event& e) {
                on_key(s, e);
                return Flow::Go;
            },
            true);
        on("<Return>", [](const Edit& s, const Event&) { return ret(s); });
        on("<KP_Enter>", [](const Edit& s, const Event&) { return ret(s); });
    }
    if (st->on_nav) {
        on("<Down>",
           [](const Edit& s, const Event&) { return finish(s, 0, std::make_pair(1, 0)); });
        on("<Up>", [](const Edit& s, const Event&) { return finish(s, 0, std::make_pair(-1, 0)); });
        on("<Left>", [](const Edit& s, const Event&) { return side(s, -1); });
        on("<Right>", [](const Edit& s, const Event&) { return side(s, 1); });
    } else {
        on("<Down>", [](const Edit& s, const Event&) { return finish(s, 1); });
        on("<Up>", [](const Edit& s, const Event&) { return finish(s, -1); });
    }
    on("<Tab>", [](const Edit& s, const Event&) { return finish(s, 1); });
    on("<Escape>", [](const Edit& s, const Event&) { return cancel(s); });
    on("<FocusOut>", [](const Edit& s, const Event&) { return focus_out(s); });
}

}  // namespace varokan::app
