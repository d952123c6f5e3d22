// What the sales report shows of the record of `rs_report_sales`: the five cards (turnover,
// bills, guests, profit, food cost against its target), the table of each tab with its
// note, the text bars of the waiter, hour and hall tabs, and the workbook's six sheets.
// Pure functions; any thread.
#pragma once

#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "restaurant/screens/reports/rs_report_kit.h"
#include "store/record.h"

namespace varokan::restaurant {

// The colour of a food cost against the target: none "" (the text colour); above target
// + 10 brick; above target ochre; else sage.
std::string rs_fc_color(const Record& fc, double target);
std::vector<RsStat> rs_sales_cards(const Record& report, double target);
// "█" repeated value ÷ top × length times (halves to the even neighbour, at least one);
// "" when value or top is not above 0.
std::string rs_bar(double value, double top, int length = 18);

struct RsSalesTab {
    app::ColumnDefs columns;
    std::vector<app::TableRow> rows;  // keyed "0", "1"...
    std::string info;
};
// The table of the tab `tab` (a label of RS_SALES_TABS).
RsSalesTab rs_sales_tab(const Record& report, const std::string& tab, double target);

// The six sheets: "Xülasə", "Yeməklər", "Kateqoriyalar", "Ofisiantlar", "Saatlar", "Zallar".
std::vector<RsSheet> rs_sales_sheets(const Record& report);

}  // namespace varokan::restaurant
