#include "restaurant/screens/reports/rs_stock_history_dialog.h"

#include "app/list_tables/list_tables.h"
#include "app/list_tables/table_tree.h"
#include "restaurant/restaurant_look.h"
#include "restaurant/screens/reports/rs_stock_rows.h"
#include "restaurant/screens/rs_store_of.h"
#include "restaurant/store/stock_history_limit.h"
#include "restaurant/zidezizadev.h"
#include "ui/button.h"
#include "ui/frame.h"
#include "ui/label.h"
#include "ui/option_records.h"
#include "ui/window.h"

namespace varokan::restaurant {

RsHistoryDialog rs_stock_history_dialog(ZidezizaDev& window, const Record& row, Day start, Day end) {
    const Records movements =
        rs_store_of(window).rs_stock_history(field(row, "id"), day_start_iso(start), day_start_iso(end));
    const RsHistory history = rs_history(row, movements);
    const app::Look& look = window.look();
    const ZidezizaDev::RsDialog d = window._rs_dialog("Malın hərəkəti");
    d.body->make<ui::Label>(Record{{"text", field(row, "name")}, {"font", S(24)}, {"text_color", look._text()}})
        ->pack(Record{{"anchor", "w"}});
    d.body->make<ui::Label>(Record{{"text", rs_history_period_line(row, start, end)},
                                   {"font", F(12)},
                                   {"text_color", look._muted()}})
        ->pack(Record{{"anchor", "w"}, {"pady", pad(2, 12)}});
    // The close button is packed first, at the bottom, so a long list never hides it.
    auto* actions = d.body->make<ui::Frame>(TRANSPARENT);
    actions->pack(Record{{"side", "bottom"}, {"fill", "x"}, {"pady", pad(12, 0)}});
    ui::Toplevel* win = d.win;
    window.widgets()
        ._ghost_btn(actions, "Bağla", [win] { win->destroy(); }, "", Record{{"width", 100}})
        ->pack(Record{{"side", "right"}});
    RsHistoryDialog out{win, nullptr, nullptr};
    std::string note;
    if (movements.empty())
        note = "Bu dövrdə hərəkət yoxdur";
    else if (history.cut)
        note = "Siyahı kəsilib: dövrün son " + std::to_string(RS_HISTORY_LIMIT) +
               " hərəkəti göstərilir, qalıq son qalıqdan geri hesablanıb";
    if (!note.empty()) {
        out.note = d.body->make<ui::Label>(Record{{"text", note},
                                                  {"font", F(13)},
                                                  {"text_color", history.cut ? OCHRE : look._muted()}});
        out.note->pack(Record{{"side", "bottom"}, {"anchor", "w"}, {"pady", 8}});
    }
    auto* area = d.body->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"height", 420}});
    area->pack(Record{{"fill", "both"}, {"expand", true}});
    area->rowconfigure(0, Record{{"weight", 1}});
    area->columnconfigure(0, Record{{"weight", 1}});
    auto [frame, table] = window.tables()._fast_table(area, rs_history_columns());
    frame->grid(Record{{"row", 0}, {"column", 0}, {"sticky", "nsew"}});
    app::TableKit::_tree_fill(*table, history.rows);
    out.table = table;
    window._rs_dialog_show(d.win, d.card, 700, 620);
    return out;
}

}  // namespace varokan::restaurant
