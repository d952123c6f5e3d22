#include "app/screens/receiving/table_tools.h"

#include "app/list_tables/table_tree.h"

namespace varokan::app {

void TableTools::bind(ListTable& tree) {
    row_menu.bind(tree);
    for (const char* seq : {"<Control-f>", "<Control-F>"})
        tree.bind(
            seq,
            [this](const ui::Event&) {
                find_bar.open();
                return ui::Flow::Break;
            },
            true);
}

}  // namespace varokan::app
