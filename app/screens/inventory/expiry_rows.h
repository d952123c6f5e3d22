// What the expiry windows show, without a window: the expiry warning window read from its
// setting, the status of a product by the days left to its date, the stored date as
// dd.mm.yyyy, the rows of the panel's and the split window's tables and their texts.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"

namespace varokan::app {

class AppContext;

// The setting that keeps the expiry warning window, in whole days.
inline constexpr const char* EXPIRY_DAYS_KEY = "expiry_days";

// The warning window of a stored text: 3 when empty or not a whole number, else clamped
// to 0..90.
int exp_days_of(const Record& stored);
// The shop's warning window now.
int _exp_days(AppContext& ctx);

// "keçib (N gün)" once past, "bu gün bitir" on the day, "N gün qalıb" before it.
std::string expiry_status(int64_t left);
// A stored "YYYY-MM-DD" as dd.mm.yyyy, cut by character positions (shorter text unchanged).
std::string expiry_dmy(const std::string& stored);
// The stock's value at cost, a missing cost or stock counting as 0.
double expiry_value(const Record& item);

// The panel's day presets in their order: label and value (-1: only the expired ones).
const std::vector<std::pair<std::string, int>>& EXPIRY_PRESETS();
// The label whose value is `days`; "3 gün" when none is.
std::string expiry_preset_label(int days);
// The value of `label`; 3 when it is none of the presets.
int expiry_preset_days(const std::string& label);

// The panel's table: name, category, barcode, stock with unit, date, status, value.
ColumnDefs expiry_panel_columns();
TableRow expiry_panel_row(const Record& item);
// The panel's information line over its rows.
std::string expiry_panel_info(const Records& items);

// The split window's tables: name, barcode, stock with unit, date, status, value.
ColumnDefs expiry_split_columns();
// A section's rows; the one placeholder row "✓ Yoxdur" when it has none.
std::vector<TableRow> expiry_split_rows(const Records& items);
// The soon-expiring (left >= 0) and the expired goods, in the order given.
std::pair<Records, Records> expiry_split(const Records& items);
std::string expiry_soon_heading(int days, size_t count);
std::string expiry_past_heading(size_t count);

}  // namespace varokan::app
