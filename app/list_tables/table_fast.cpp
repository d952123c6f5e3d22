// The fast table every list screen shows its records in: one native ttk Treeview (5000
// rows draw in well under a second, which one themed label per cell never could), styled
// from the palette, with the user's column widths and order, the column tracker and the
// type-ahead attached.
#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "app/look/colors.h"
#include "app/look/look.h"
#include "ui/fonts.h"
#include "ui/frame.h"
#include "ui/scrollbar.h"

namespace varokan::app {

namespace {

std::string table_font(double size) {
    return ui::tk_font(ui::FontSpec{"Segoe UI", size, false}, 1.0);
}

// The shared styles of every table, configured again at each build so that every table
// alive takes the newest palette.
void style_tables(const Look& look, double s) {
    ui::Tk& tk = ui::Tk::get();
    if (tk.call({"ttk::style", "theme", "use"}) != "clam")
        tk.call({"ttk::style", "theme", "use", "clam"});
    const std::string card = look._card(), text = look._text(), bg = look._bg();
    tk.call({"ttk::style", "configure", "VR.Treeview", "-background", card, "-fieldbackground",
             card, "-foreground", text, "-rowheight", static_cast<int>(30 * s), "-borderwidth", 0,
             "-relief", "flat", "-font", table_font(11)});
    tk.call({"ttk::style", "configure", "VR.Treeview.Heading", "-background", bg, "-foreground",
             look._muted(), "-relief", "flat", "-borderwidth", 0, "-font", table_font(10),
             "-padding", Texts{"6", "6"}});
    tk.call({"ttk::style", "map", "VR.Treeview", "-background", Texts{"selected", COLOR_EMERALD},
             "-foreground", Texts{"selected", "white"}});
    tk.call({"ttk::style", "map", "VR.Treeview.Heading", "-background",
             Texts{"active", look._border()}});
    // Only the tree area: no field border and no padding of the standard layout.
    tk.call({"ttk::style", "layout", "VR.Treeview", Texts{"Treeview.treearea", "-sticky", "nswe"}});
}

}  // namespace

TableKit::TableKit(ui::Widget& root, Look& look, TableHost& host)
    : root_(root),
      look_(look),
      host_(host),
      layouts_(host.table_mode()),
      dialogs_(std::make_unique<TableDialogs>(host)) {}

void TableKit::set_dialogs(std::unique_ptr<TableDialogs> dialogs) {
    dialogs_ = dialogs ? std::move(dialogs) : std::make_unique<TableDialogs>(host_);
}

ListTable* TableKit::table_at(const std::string& path) const {
    return dynamic_cast<ListTable*>(ui::find_widget(root_, path));
}

double TableKit::_table_scale() const {
    const double s = root_.scaling();
    return s > 0 ? s : 1.0;
}

std::pair<ui::Widget*, ListTable*> TableKit::_fast_table(ui::Widget* parent,
                                                         const ColumnDefs& columns,
                                                         const std::string& selectmode) {
    const double s = _table_scale();
    style_tables(look_, s);

    auto* frame =
        parent->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    frame->columnconfigure(0, Record{{"weight", 1}});
    frame->rowconfigure(0, Record{{"weight", 1}});
    auto* tree = frame->make<ListTable>(columns, selectmode);
    tree->scale = s;

    const std::map<std::string, int> saved = layouts_._col_widths_get(columns);
    for (const auto& c : columns) {
        auto hit = saved.find(c.id);
        const int width = hit != saved.end() ? hit->second : c.width;
        tree->call("heading", {c.id, "-text", c.heading, "-anchor", "center"});
        tree->call("column", {c.id, "-width", static_cast<int>(width * s), "-minwidth",
                              static_cast<int>(36 * s), "-anchor", cell_anchor(c), "-stretch",
                              c.stretch && hit == saved.end() ? 1 : 0});
    }
    _col_widths_track(*tree, columns, s);

    const Texts order = layouts_._col_order_get(columns);
    if (order != column_ids(columns)) {
        try {
            tree->call("configure", {"-displaycolumns", order});
        } catch (const ui::TclError&) {
            // The table keeps showing every column in definition order.
        }
    }

    auto* bar = frame->make<ui::Scrollbar>(Record{{"orientation", "vertical"}});
    bar->attach(tree->path());
    tree->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    bar->grid(Record{{"row", 0}, {"column", 1}, {"sticky", "ns"}});

    tree->call("tag",
               {"configure", "odd", "-background", look_._is_dark() ? "#19211c" : "#f6f9f7"});
    tree->call("tag", {"configure", "red", "-foreground", COLOR_RED});
    tree->call("tag", {"configure", "amber", "-foreground", COLOR_AMBER});

    tree->bind("<KeyPress>",
               [this, tree](const ui::Event& e) { return _tree_typeahead(*tree, e); });
    host_._fast_table_look(frame, *tree);
    return {frame, tree};
}

}  // namespace varokan::app
