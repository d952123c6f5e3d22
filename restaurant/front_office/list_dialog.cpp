#include "restaurant/front_office/list_dialog.h"

#include "app/list_tables/table_tree.h"
#include "restaurant/restaurant_look.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/window.h"

namespace varokan::restaurant::fo {

ListDialog list_dialog(ZidezizaDev& w, const std::string& title, const std::string& heading,
                       const app::ColumnDefs& columns, const std::vector<app::TableRow>& rows) {
    ListDialog list{w._rs_dialog(title)};
    ui::Widget* body = list.d.body;
    body->make<ui::Label>(Record{{"text", heading},
                                 {"font", S(22)},
                                 {"text_color", w._text()},
                                 {"anchor", "w"}})
        ->pack(Record{{"fill", "x"}, {"pady", Record::array({0, 10})}});

    auto* box = body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 380}});
    box->pack(Record{{"fill", "both"}, {"expand", true}});
    box->rowconfigure(0, Record{{"weight", 1}});
    box->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, tree] = w.tables()._fast_table(box, columns, "browse");
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    app::TableKit::_tree_fill(*tree, rows);
    list.table = tree;

    list.bar = body->make<ui::Frame>(Record{{"fg_color", "transparent"}});
    list.bar->pack(Record{{"fill", "x"}, {"pady", Record::array({12, 0})}});
    return list;
}

void show_list_dialog(ZidezizaDev& w, ListDialog& list, const std::string& summary, int width,
                      int height) {
    list.bar->make<ui::Label>(
            Record{{"text", summary}, {"font", F(12)}, {"text_color", w._muted()}})
        ->pack(Record{{"side", "left"}, {"padx", 14}});
    ui::Toplevel* win = list.d.win;
    w.widgets()._ghost_btn(list.bar, "Bağla", [win] { win->destroy(); }, "",
                           Record{{"width", 90}})
        ->pack(Record{{"side", "right"}});
    w._rs_dialog_show(win, list.d.card, width, height);
}

}  // namespace varokan::restaurant::fo
