/*
 * Turns expense records, category sums and period names into the texts, fractions and colours the
 * screen draws. expense_share() is the common base of a category's label and its bar, so the two
 * agree. The only things kept between calls are the two constant column tables, each built on
 * first use.
 */
#include "app/screens/expenses/expense_rows.h"

#include <algorithm>
#include <cmath>

#include "app/fixed_tables/tables.h"
#include "app/look/colors.h"
#include "store/money.h"

namespace varokan::app {

const ColumnDefs& expense_columns() {
    static const ColumnDefs columns = {
        {"t", "Tarix", 120, "w", false},       {"c", "Kateqoriya", 170, "w", true},
        {"p", "Alt bölmə", 120, "w", false},   {"m", "Ödəniş", 80, "w", false},
        {"a", "Məbləğ", 100, "e", false},      {"n", "Qeyd", 200, "w", true},
    };
    return columns;
}

const ColumnDefs& expense_narrow_columns() {
    static const ColumnDefs columns = {
        {"t", "Tarix", 170, "w", false},       {"c", "Kateqoriya", 120, "w", false},
        {"p", "Alt bölmə", 90, "w", false},    {"m", "Ödəniş", 90, "w", false},
        {"a", "Məbləğ", 120, "e", false},      {"n", "Qeyd", 200, "w", true},
    };
    return columns;
}

TableRow expense_table_row(const Record& e) {
    const std::string party = text_of(member(e, "party"));
    return TableRow{text_of(member(e, "id")),
                    Record::array({dmy_hm_text(text_of(member(e, "created_at"))),
                                   text_of(member(e, "category")), party.empty() ? "—" : party,
                                   text_of(member(e, "method")), fmt_money(member(e, "amount")),
                                   text_of(member(e, "note"))}),
                    {}};
}

std::string expense_count_line(std::size_t listed, int64_t matching) {
    if (listed == 0 && matching <= 0) return "Bu dövrdə xərc qeyd edilməyib";
    if (static_cast<int64_t>(listed) >= matching) return std::to_string(listed) + " qeyd";
    // For example, 500 listed of 742 matching gives "742 qeyd — cədvəldə ən yeni 500 göstərilir".
    return std::to_string(matching) + " qeyd — cədvəldə ən yeni " + std::to_string(listed) +
           " göstərilir";
}

// The test for 0 avoids a division that would give NaN or infinity.
double expense_share(double sum, double total) { return total == 0 ? 0.0 : sum / total * 100; }

std::string expense_share_text(double sum, double total) {
    // Each share is rounded by itself, so three equal categories show 33% each and add up to 99.
    const long pct = std::lround(expense_share(sum, total));
    return fmt_money(sum) + "  (" + std::to_string(pct) + "%)";
}

double expense_bar_fraction(double sum, double total) {
    // 1 of 200 is 0.5%, or 0.005, and is raised to 0.02; a sum above the total stops at the full
    // track.
    return std::clamp(expense_share(sum, total) / 100, 0.02, 1.0);
}

std::string expense_bar_color(std::size_t rank) {
    const std::string colors[] = {COLOR_EMERALD, COLOR_BLUE, COLOR_AMBER,
                                  COLOR_RED,     "#8b5cf6",  COLOR_TEAL};
    // Rank 6 starts again with the first colour; the divisor has to match the array's length.
    return colors[rank % 6];
}

std::pair<std::string, std::string> expense_period_bounds(const std::string& name, Day today) {
    const DayRange range = expense_range(name, day_number(today));
    auto bound = [](const std::optional<long>& day) {
        return day ? day_start_iso(day_of_number(*day)) : std::string();
    };
    // The end, like the start, is the midnight that begins its day, not the day's last moment.
    return {bound(range.start), bound(range.end)};
}

std::string expense_amount_text(const Record& amount) {
    return short_money(number_of(amount, 0.0));
}

}  // namespace varokan::app
