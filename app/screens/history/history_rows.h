// The sales history without widgets: the filter record the screen's controls stand for,
// the rows of the list (one per sale, and one more for the refund of each refunded sale,
// showing only what went back), the info line under the list and the label of a picked
// range. The screen (history_screen.h) reads its controls and the store and hands the
// results to its widgets.
//
// Pure functions, apart from the sale look-up the caller passes; any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "app/periods/date_range.h"
#include "store/record.h"

namespace varokan::app {

// The texts of the filter menus as they stand in the menus.
inline constexpr std::string_view HIST_TODAY = "Bu gün";
inline constexpr std::string_view HIST_ALL_TIME = "Hamısı";
inline constexpr std::string_view HIST_ALL_PAYMENTS = "Bütün ödənişlər";
inline constexpr std::string_view HIST_ALL_STATUSES = "Bütün statuslar";
// The period menu's presets, the payment menu's and the status menu's values, in menu order.
const Texts& HIST_PERIODS();
const Texts& HIST_PAYMENTS();
const Texts& HIST_STATUSES();

// What the filter controls of the screen hold now.
struct HistoryControls {
    std::string period{HIST_TODAY};  // a preset, or the label of a range picked in the calendar
    std::optional<std::pair<Day, Day>> range;  // the range picked last (first day, last day)
    std::string payment{HIST_ALL_PAYMENTS};
    std::string status{HIST_ALL_STATUSES};
    std::string search;
};

// The filter record: exactly the six keys the store's sales queries take ("start", "end",
// "payment", "status", "username", "q"), null where there is no condition. `start` and
// `end` are local ISO times ("YYYY-MM-DDT00:00:00"), the start included, the end excluded.
// A user whose base `role` sees every sale gets no user condition; every other user only
// the sales whose cashier login is `username`.
Record history_filters(const HistoryControls& controls, const std::string& role,
                       const std::string& username, Day today);

// The row id of the row that shows the refund of sale `sale_id`, and the sale id of any
// row id (a sale row's id is the sale's own).
std::string return_row_id(const std::string& sale_id);
bool is_return_row(const std::string& row_id);
std::string row_sale_id(const std::string& row_id);

// The lines of a sale as one text: "name×quantity" joined by ", ", in stored order.
std::string products_text(const Record& items);

// What went back in the refund of `sale`: all its lines and its whole total, unless its
// refund reason names the new receipt of a partial return (" → yeni çek " and the new
// id) and `find_sale` still finds that receipt: then the lines less what the new receipt
// kept (by name, from the first line of each name) and the total less the new total.
struct ReturnedPart {
    Record items = Record::array();
    double amount = 0;
};
ReturnedPart returned_part(const Record& sale,
                           const std::function<Record(const std::string&)>& find_sale);

// The rows of the list for `sales` (newest first, as the store gives them): each sale's
// own row, and for a refunded sale with a refund time the red return row at that time,
// all ordered by their times, newest first. A return row that cannot be made (an
// unreadable time, a failing look-up, a malformed line) is left out alone. A return
// without a receipt (a completed sale with a negative total) has only its own row, red
// and marked as a return.
struct HistoryRows {
    std::vector<TableRow> rows;
    std::set<std::string> refunded;  // ids of the listed sales that are refunded
};
HistoryRows history_rows(const Records& sales,
                         const std::function<Record(const std::string&)>& find_sale);

// The line under the list: n sales listed out of `matching`.
std::string history_info(int64_t listed, int64_t matching);

// The period menu's text for a range picked in the calendar: one day as "dd.mm.yyyy",
// two as "dd.mm – dd.mm.yyyy".
std::string range_label(Day first, Day last);

}  // namespace varokan::app
