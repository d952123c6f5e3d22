// The figures of the dashboard's cash-desk section, apart from its widgets: the desk of a
// sale line, today's return counts by desk, each desk's cash, card, receipts and returns,
// which desks a design shows and the total over the day.
//
// A design shows only its first few desks by name, but its total ("Cəmi") and the desks'
// shares of the day count every desk of the day: the total is what the shop took, not what
// the shown cards add up to.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/record.h"

namespace varokan::app {

// The desk of a sale line with no `terminal` (missing or empty).
inline constexpr const char* FIRST_DESK = "Kassa 1";
// The name of the total card and total cell.
inline constexpr const char* DESKS_TOTAL = "Cəmi";
// The name of the overall box of the desk card.
inline constexpr const char* DESKS_OVERALL = "Ümumi satış";

// The desk of one sale line: its `terminal`, or FIRST_DESK when it has none.
std::string sale_desk(const Record& sale);

// Today's returns by desk name.
using ReturnCounts = std::map<std::string, int64_t>;
// The `count_by_terminal` of a returns summary; empty when the summary is not a record or
// has no such map (the dashboard has not been built yet).
ReturnCounts returns_by_desk(const Record& today_returns);

// What one desk (or a sum of desks) took today.
struct DeskFigures {
    std::string name;
    double cash = 0;
    double card = 0;
    int64_t receipts = 0;       // `_ncheck` of its lines
    int64_t cash_receipts = 0;  // lines with a cash share above the tolerance
    int64_t card_receipts = 0;  // lines with a card share above the tolerance
    int64_t returns = 0;
    bool total = false;  // a total card, cell or box

    double takings() const { return cash + card; }
    // Adds every figure of `o` but its name.
    void add(const DeskFigures& o);
};

// Every desk of `today_sales`, by name in plain character order (so "Kassa 10" comes before
// "Kassa 2"), with its return count from `returns`; one pass over the lines.
std::vector<DeskFigures> figures_by_desk(const Record& today_sales, const ReturnCounts& returns);

// What a design of the section shows: its first desks and the day's total.
struct DeskSection {
    std::vector<DeskFigures> desks;    // the first `shown` desks by name
    std::optional<DeskFigures> total;  // "Cəmi", present when more than one desk is shown
    double takings = 0;                // every desk's cash and card together
};

// The section of `today_sales`: the first `shown` desks by name (only `own_desk`, this
// computer's desk, when there are no lines), and a total over every desk of the day,
// shown or not, with every return of `returns` (also those of a desk whose only sale of
// today was refunded today).
DeskSection desk_section(const Record& today_sales, const ReturnCounts& returns,
                         const std::string& own_desk, std::size_t shown);

// A desk card's share bar: its takings against the day's, kept within 0…1; 0 when the day
// took nothing (or less). A total card's bar is full.
double desk_share(const DeskFigures& desk, double day_takings);

// The boxes of the desk card: one per name of `terms` in its order (a desk without lines
// gets zeros), then DESKS_OVERALL over the listed desks only, their sales and their returns.
// Lines of desks not listed count nowhere.
std::vector<DeskFigures> listed_desks(const Texts& terms, const Record& today_sales,
                                      const ReturnCounts& returns);

}  // namespace varokan::app
