// Column layout of the tables: the columns shown, and the tracker that gives every table a
// wide resize grip at its heading borders, heading drag to reorder and the heading menu,
// remembering widths and order in the layout store (app/list_tables/column_layouts.*).
#include <cmath>
#include <cstdlib>
#include <set>

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "ui/fonts.h"

namespace varokan::app {

// Lays out a table's columns and lets the user resize and reorder them at the headings.
// _col_widths_track hangs its handlers on a bind tag placed ahead of the table's existing tags. A
// press chooses between resizing a border and moving a heading, dragging follows that choice, and
// the release ends it and records widths or order in the layout store. The handlers share
// tree.drag, tree._vr_order and tree.table_key, so these are set before the bindings are made.
// Showing a set of columns follows the remembered order, or the given one while none is
// remembered.
void TableKit::_col_set_display(ListTable& tree, const Texts& show) {
    const Texts& order = tree._vr_order.empty() ? show : tree._vr_order;
    tree.call("configure", {"-displaycolumns", display_columns(order, show)});
}

// ---- the tracker ----

namespace {

constexpr const char* ARROWS = "sb_h_double_arrow";

// Tk reports "separator" on the border between two headings, so both answers count as the heading
// strip; otherwise the borders could not be gripped.
bool heading_region(const std::string& region) {
    return region == "heading" || region == "separator";
}

// The displayed column under table x, "" when there is none.
std::string col_at(const ListTable& tree, int x) {
    try {
        const std::string id = tree.identify("column", x, 0);
        // Tk names displayed columns "#1", "#2" and so on, so "#3" becomes index 2. "#0", the tree
        // column, becomes -1 and gives "", as do trailing characters or a number past the shown
        // columns.
        if (id.size() < 2 || id[0] != '#') return "";
        char* end = nullptr;
        const long n = std::strtol(id.c_str() + 1, &end, 10) - 1;
        if (*end) return "";
        const Texts shown = tree.displayed();
        return n >= 0 && n < static_cast<long>(shown.size()) ? shown[static_cast<size_t>(n)] : "";
    } catch (const std::exception&) {
        return "";
    }
}

// The column whose right border lies within the grip of x ("" none); the leftmost wins.
std::string edge(const ListTable& tree, int x, int grip) {
    try {
        // Only x matters here, so the region is probed at a fixed y near the top of the table,
        // inside the heading.
        if (!heading_region(tree.identify("region", x, 4))) return "";
        int sum = 0;
        for (const auto& id : tree.displayed()) {
            sum += tree.column_width(id);
            // The running sum is the right border of each column in turn. With widths 100 and 80
            // and a grip of 10, x = 92 finds the first column, x = 171 the second, and x = 140
            // none.
            if (std::abs(x - sum) <= grip) return id;
        }
    } catch (const std::exception&) {
    }
    return "";
}

bool in_head(const ListTable& tree, const ui::Event& e) {
    try {
        return heading_region(tree.identify("region", e.x, e.y));
    } catch (const std::exception&) {
        return false;
    }
}

void set_cursor(ListTable& tree, const std::string& cursor) {
    // Pointer motion calls this constantly, so the cursor is configured only when it really
    // changes.
    if (tree.call("cget", {"-cursor"}) != cursor) tree.call("configure", {"-cursor", cursor});
}

void show_order(ListTable& tree, const Texts& shown_before) {
    const std::set<std::string> shown(shown_before.begin(), shown_before.end());
    Texts display;
    // Hidden columns stay hidden but keep their place in _vr_order: order A, C, B with A and B
    // shown displays A, B.
    for (const auto& id : tree._vr_order)
        if (shown.count(id)) display.push_back(id);
    tree.call("configure", {"-displaycolumns", display});
}

}  // namespace

void TableKit::_col_widths_track(ListTable& tree, const ColumnDefs& columns, double scale) {
    // Tk shares a tag's bindings among all widgets carrying it, so each call makes its own tag;
    // otherwise one table's handlers would replace another's.
    static long counter = 0;
    tree.table_key = layouts_._col_key(columns);
    tree.scale = scale > 0 ? scale : 1.0;
    // The grip reaches this far to either side of a border: at scale 1.5 it is 15 pixels each way.
    const int grip = static_cast<int>(10 * tree.scale);
    const std::string tag = "VRCol" + std::to_string(++counter);
    Texts tags = ui::split_list(ui::Tk::get().call({"bindtags", tree.path()}));
    // Being first lets these handlers return Break before the Treeview class bindings see the
    // event.
    tags.insert(tags.begin(), tag);
    ui::Tk::get().call({"bindtags", tree.path(), tags});
    tree.drag = ColumnDragState{};
    tree._vr_order = layouts_._col_order_get(columns);

    ListTable* t = &tree;
    const ColumnDefs defs = columns;
    auto save = [this, t, defs] {
        Record widths = Record::object();
        for (const auto& c : defs) widths[c.id] = remembered_width(t->column_width(c.id), t->scale);
        Record& store = layouts_._col_store();
        // Plain clicks on a heading also end up here, so unchanged widths return before the store
        // is written.
        if (store.contains(t->table_key) && store[t->table_key] == widths) return;
        store[t->table_key] = widths;
        layouts_._col_save_store();
    };
    auto store_order = [this, t, defs] {
        Record& store = layouts_._col_store();
        const std::string key = order_key(t->table_key);
        // The default order is kept as a missing key, so dragging the columns back to their
        // defined order removes the entry.
        if (t->_vr_order == column_ids(defs))
            store.erase(key);
        else
            store[key] = t->_vr_order;
        layouts_._col_save_store();
    };
    auto move_col = [t, store_order](const std::string& src, const std::string& tgt) {
        const Texts shown = t->displayed();
        auto order = moved_order(t->_vr_order, shown, src, tgt);
        // No resulting order means nothing to move: the order, the display and the store all stay
        // as they were.
        if (!order) return;
        t->_vr_order = *order;
        show_order(*t, shown);
        store_order();
    };

    using ui::Event;
    using ui::Flow;
    auto motion = [t, grip](const Event& e) {
        // During a resize the arrow cursor stays, even when the pointer drifts off the border.
        if (!t->drag.col.empty()) return Flow::Go;
        set_cursor(*t, in_head(*t, e) && !edge(*t, e.x, grip).empty() ? ARROWS : "");
        return Flow::Go;
    };
    auto press = [t, grip](const Event& e) {
        if (!in_head(*t, e)) return Flow::Go;
        ColumnDragState& d = t->drag;
        // The border is tried before the heading, because the grip overlaps the headings on both
        // sides. Break keeps the class from starting its own resize.
        if (std::string c = edge(*t, e.x, grip); !c.empty()) {
            d.col = c;
            d.x0 = e.x;
            d.w0 = t->column_width(c);
            set_cursor(*t, ARROWS);
            return Flow::Break;
        }
        // This is only a possible move so far. Go lets the class handle the press too, so a click
        // without dragging still works as an ordinary heading click.
        d.mv = col_at(*t, e.x);
        d.mx0 = e.x;
        d.moved = false;
        return Flow::Go;
    };
    auto drag = [t](const Event& e) {
        ColumnDragState& d = t->drag;
        if (!d.col.empty()) {
            // The width is worked out from the values at the press, not from the last step, so it
            // can return exactly. At scale 1, with w0 = 100 and x0 = 100, x = 60 gives 60, while x
            // = 20 gives the minimum of 36.
            const int w = std::max(static_cast<int>(36 * t->scale), d.w0 + (e.x - d.x0));
            // Turning stretch off keeps Tk from handing the dragged column spare width again.
            t->call("column", {d.col, "-width", w, "-stretch", 0});
            return Flow::Break;
        }
        // At scale 1 a move starts at 15 pixels, not 14. Once started it stays a move, even if the
        // pointer comes back to where it began.
        if (!d.mv.empty() && (d.moved || std::abs(e.x - d.mx0) > static_cast<int>(14 * t->scale))) {
            d.moved = true;
            set_cursor(*t, "fleur");
        }
        return Flow::Go;
    };
    auto release = [t, save, move_col](const Event& e) {
        ColumnDragState& d = t->drag;
        if (!d.mv.empty()) {
            const std::string src = d.mv;
            const bool moved = d.moved;
            // The drag state is cleared before any Tk call, so an error there cannot leave a move
            // pending; src and moved were copied for this reason.
            d.mv.clear();
            d.moved = false;
            if (moved) {
                set_cursor(*t, "");
                try {
                    // The Break below keeps the class from seeing the release, so the pressed look
                    // it gave the heading is taken off here. It also keeps the heading's own
                    // command from running after a move.
                    t->call("heading", {src, "state", "!pressed"});
                } catch (const ui::TclError&) {
                    // The heading keeps its look until the next press; nothing else depends on it.
                }
                move_col(src, col_at(*t, e.x));
                return Flow::Break;
            }
        }
        if (!d.col.empty()) {
            d.col.clear();
            set_cursor(*t, "");
            save();
            return Flow::Break;
        }
        try {
            if (heading_region(t->identify("region", e.x, e.y))) save();
        } catch (const std::exception&) {
        }
        return Flow::Go;
    };
    auto leave = [t](const Event&) {
        if (t->drag.col.empty()) set_cursor(*t, "");
        return Flow::Go;
    };
    auto reset = [this, t, defs] {
        layouts_._col_widths_reset(defs);
        // Defined widths are unscaled: 120 at scale 1.5 becomes 180. The stretch setting is
        // restored too, since a resize switches it off.
        for (const auto& c : defs)
            t->call("column", {c.id, "-width", static_cast<int>(c.width * t->scale), "-stretch",
                               c.stretch ? 1 : 0});
    };
    auto reset_order = [this, t, defs] {
        // The shown set is read before the order changes, so resetting the places neither reveals
        // nor hides a column.
        const Texts shown = t->displayed();
        t->_vr_order = column_ids(defs);
        show_order(*t, shown);
        layouts_._col_store().erase(order_key(t->table_key));
        layouts_._col_save_store();
    };
    auto head_menu = [this, t, reset, reset_order](const Event& e) {
        if (!in_head(*t, e)) return Flow::Go;
        // The menu is built on first use and reused while it still exists; its entries act on this
        // table, so they need no refilling.
        if (!t->live_child(t->head_menu, t->head_menu ? t->head_menu->path() : "")) {
            auto* menu = t->make<ui::TkWidget>(
                "menu", ui::Words{"-tearoff", 0, "-font",
                                  ui::tk_font(ui::FontSpec{"Segoe UI", 11, false}, 1.0)});
            menu->call("add", {"command", "-label", "↺  Sütun enlərini əvvəlki halına qaytar",
                               "-command", t->table_proc([reset](const std::vector<std::string>&) {
                                   reset();
                                   return std::string();
                               })});
            menu->call("add",
                       {"command", "-label", "↺  Sütunların yerini əvvəlki halına qaytar",
                        "-command", t->table_proc([reset_order](const std::vector<std::string>&) {
                            reset_order();
                            return std::string();
                        })});
            menu->call("add", {"separator"});
            menu->call("add", {"command", "-label",
                               "ⓘ  Yerini dəyişmək: başlığı siçanla tutub sağa / sola çəkin",
                               "-state", "disabled"});
            t->head_menu = menu;
        }
        dialogs_->_table_popup(t->head_menu, e.x_root, e.y_root);
        return Flow::Go;
    };

    ui::Tk& tk = ui::Tk::get();
    auto bind = [&](const char* event, ui::EventCallback fn) {
        // Binding to the tag rather than the widget path leaves the table's own bindings for the
        // same events in place.
        tk.call({"bind", tag, event, ui::Tk::bind_script(tree.table_command(std::move(fn)))});
    };
    bind("<Motion>", motion);
    bind("<ButtonPress-1>", press);
    bind("<B1-Motion>", drag);
    bind("<ButtonRelease-1>", release);
    bind("<Leave>", leave);
    bind("<Button-3>", head_menu);
}

bool TableKit::_is_first_col(const ListTable& tree, int x) {
    try {
        const std::string at = tree.identify("column", x, 0);
        const std::string id = tree.call("column", {at, "-id"});
        // First means first in the defined columns, not leftmost on screen. With a, b, c displayed
        // as c, a, b, only the second displayed column gives true.
        const Texts cols = ui::split_list(tree.call("cget", {"-columns"}));
        return !cols.empty() && id == cols.front();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace varokan::app
