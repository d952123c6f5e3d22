// The two pieces every restaurant report screen shares besides its period bar: the strip
// of large figures over their captions, and the report workbook.
//
// A report workbook holds one or more sheets, each with the report's title in row 1, an
// empty row 2, the header row in row 3 (bold white on the copper accent, centred) and the
// data from row 4 on: numbers stay numbers, texts are text cells (never formulas), money
// columns carry "#,##0.00", widths follow the longest text (8 to 48) and rows 1 to 3 stay
// frozen.
//
// Window thread only for the strip and the export; `rs_write_workbook` runs anywhere.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::ui {
class Widget;
}
namespace varokan::app {
class AppContext;
class Look;
}  // namespace varokan::app

namespace varokan::restaurant {

// One figure of the strip: its value text, caption and colour ("" the text colour).
struct RsStat {
    std::string value, caption, color;
};
// Empties `container` and lays the figures out left to right, a thin divider between two.
void rs_stats(ui::Widget* container, const std::vector<RsStat>& cells, const app::Look& look);

// One sheet of a report workbook; `money` holds zero-based column positions.
struct RsSheet {
    std::string name;
    Texts headers;
    std::vector<app::Cells> rows;
    std::set<int> money;
};
// The width of a column: its longest text among header and values, plus 2, held to 8..48.
int rs_column_width(const RsSheet& sheet, std::size_t column);
// Writes the workbook at `path` through a temporary file renamed over it; throws
// std::system_error for a refused or failed file, std::runtime_error for the writer.
void rs_write_workbook(const std::string& path, const std::string& title,
                       const std::vector<RsSheet>& sheets);

// The report's "Excel" action: refused with a message while the technician switched
// export off; the save dialog offers `fname` + "_" + YYYYMMDD + ".xlsx" (cancel: nothing);
// then written and told, or the error shown (a locked file with its own words).
void rs_excel(app::AppContext& ctx, const std::string& fname, const std::string& title,
              const std::vector<RsSheet>& sheets);

}  // namespace varokan::restaurant
