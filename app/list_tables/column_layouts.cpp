// The column layout store: vr_cedvel.json in the data folder, read once per window.
#include "app/list_tables/column_layouts.h"

#include <filesystem>

#include "store/editions.h"

namespace varokan::app {

namespace fs = std::filesystem;

std::string ColumnLayouts::_col_key(const ColumnDefs& columns) const {
    return column_key(mode_, columns);
}

std::string ColumnLayouts::col_layout_path() {
    return (fs::path(data_dir()) / "vr_cedvel.json").string();
}

Record& ColumnLayouts::_col_store() {
    if (!_col_cache.is_object()) _col_cache = read_layout_file(col_layout_path());
    return _col_cache;
}

void ColumnLayouts::_col_save_store() { write_layout_file(col_layout_path(), _col_store()); }

std::map<std::string, int> ColumnLayouts::_col_widths_get(const ColumnDefs& columns) {
    const Record& store = _col_store();
    const std::string key = _col_key(columns);
    return store.contains(key) ? usable_widths(store[key], columns) : std::map<std::string, int>{};
}

void ColumnLayouts::_col_widths_reset(const ColumnDefs& columns) {
    _col_store().erase(_col_key(columns));
    // Through the temporary file like every other write: a failed write must not leave
    // half a layout file that would then be read as damaged.
    _col_save_store();
}

Texts ColumnLayouts::_col_order_get(const ColumnDefs& columns) {
    const Record& store = _col_store();
    const std::string key = order_key(_col_key(columns));
    return order_from_entry(store.contains(key) ? store[key] : Record(), columns);
}

}  // namespace varokan::app
