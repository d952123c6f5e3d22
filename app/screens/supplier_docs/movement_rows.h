// The supplier movement table's window-free parts: the period of the preset or typed days,
// the two levels' columns, the cells of a row and its tag, the summary cards' figures and
// the hint line under the table.
//
// Pure functions without widgets; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "app/periods/date_range.h"
#include "store/record.h"

namespace varokan::app {

inline constexpr const char* MOVEMENT_TITLE = "Firmaların hərəkət cədvəli";
inline constexpr const char* MOVEMENT_BAD_DATE = "Tarixi gg.aa.iiii şəklində yazın (məs. 01.11.2026)";
inline const std::vector<std::string> MOVEMENT_PERIODS{"Bu ay", "30 gün", "90 gün", "Bu il", "Hamısı"};

// The period as the store takes it: 00:00 of the first day, and 00:00 of the day after
// the last; `bad_date` when a typed day could not be read (the preset "Bu ay" then).
struct MovementRange {
    std::string start, end;
    bool bad_date = false;
};
// `preset` one of MOVEMENT_PERIODS; with `custom` the typed first and last days instead
// (an empty first day is 1 January 2000, an empty last day today).
MovementRange movement_range(Day today, const std::string& preset, bool custom, const std::string& d1,
                             const std::string& d2);

// The columns of the all-suppliers level (`goods` false) or of one supplier's goods.
const ColumnDefs& movement_columns(bool goods);
// The meta key of a level's hidden columns, and the columns displayed for a stored value.
std::string movement_hidden_key(bool goods);
Texts movement_shown(bool goods, const std::string& hidden);

// A table row of the store's row `r`, identified by its position `i`: its cells in the
// level's column order and its tag ("slow", "none" or none).
TableRow movement_row(const Record& r, size_t i, bool goods);

// The summary cards: title, [figure, caption] and colour of each of the five.
struct MovementCard {
    std::string title;
    Record value;
    std::string color;
};
std::vector<MovementCard> movement_cards(const Records& rows, const std::string& period_label);
// The period's words on the first card.
std::string movement_period_label(const std::string& preset, bool custom, const std::string& d1,
                                  const std::string& d2);

// The legend under the table.
std::string movement_hint(const Records& rows, bool goods);

}  // namespace varokan::app
