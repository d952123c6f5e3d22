#include "app/kits/folder_rows.h"

#include <exception>

#include "app/list_tables/table_tree.h"
#include "app/look/look.h"
#include "ui/fonts.h"

namespace varokan::app {

bool is_folder_row(const std::string& iid) { return iid.rfind(FOLDER_ROW_PREFIX, 0) == 0; }

std::string folder_row_id(const std::string& name) { return FOLDER_ROW_PREFIX + name; }

std::string folder_of_row(const std::string& iid) {
    return is_folder_row(iid) ? iid.substr(std::string(FOLDER_ROW_PREFIX).size()) : iid;
}

void _cat_tag(ListTable& tree, const Look& look) {
    const char* fg = look._is_dark() ? "#FBBF24" : "#B7791F";
    try {
        tree.call("tag", {"configure", FOLDER_ROW_TAG, "-font",
                          ui::tk_font(ui::FontSpec{"Segoe UI", 11, true}, 1.0), "-foreground", fg});
    } catch (const std::exception&) {
        // The table is gone with its window: nothing to style.
    }
}

}  // namespace varokan::app
