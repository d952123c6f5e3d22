// The column layout store of the list tables: the widths and the order of the columns the
// user set, per table and edition, kept in vr_cedvel.json in the data folder (read once,
// then held in memory; every change is written through a temporary file).
#pragma once

#include <map>
#include <string>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

class ColumnLayouts {
  public:
    // The layouts of the edition `mode` ("market", "restoran").
    explicit ColumnLayouts(std::string mode) : mode_(std::move(mode)) {}

    // The key a table of these columns is remembered under.
    std::string _col_key(const ColumnDefs& columns) const;
    static std::string col_layout_path();
    // The whole map, read from the file on first use.
    Record& _col_store();
    // Writes the whole map through vr_cedvel.json.tmp; a failure is ignored, the map in
    // memory keeps the change.
    void _col_save_store();
    std::map<std::string, int> _col_widths_get(const ColumnDefs& columns);
    // Forgets the table's widths (its order stays) and writes the file.
    void _col_widths_reset(const ColumnDefs& columns);
    Texts _col_order_get(const ColumnDefs& columns);

  private:
    std::string mode_;
    Record _col_cache;  // null until first read
};

}  // namespace varokan::app
