// A front-office window that lists rows: a heading over a table that fills the window, and
// a bar beneath it for the window's buttons and its summary.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/list_tables.h"
#include "restaurant/zidezizadev.h"

namespace varokan::restaurant::fo {

struct ListDialog {
    ZidezizaDev::RsDialog d;
    app::ListTable* table = nullptr;
    ui::Widget* bar = nullptr;  // buttons from the left, "Bağla" kept for the right
};

// The window titled `title`, its `heading` and a table of `columns` filled with `rows`.
ListDialog list_dialog(ZidezizaDev& w, const std::string& title, const std::string& heading,
                       const app::ColumnDefs& columns, const std::vector<app::TableRow>& rows);

// `summary` beside the bar's buttons, "Bağla" on its right, and the window shown `width`
// wide and `height` high.
void show_list_dialog(ZidezizaDev& w, ListDialog& list, const std::string& summary, int width,
                      int height);

}  // namespace varokan::restaurant::fo
