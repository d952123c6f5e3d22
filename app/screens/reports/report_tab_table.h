// What a report tab shows, worked out from the store's report rows before anything is
// drawn: the column titles and width units, the finished cell texts, the totals row
// "CƏMİ", the goods rows' marks ("neg" for negative stock, "nocost" for goods sold without
// a purchase price), the note above the table and the days tab's chart. The cells follow
// one rule each: money through fmt_money, quantities through fmt_qty, counts as whole
// numbers, percentages with one decimal, and "—" where a value is missing or its base is
// zero. Markup is profit over purchase cost (turnover less profit), never over turnover.
//
// Also the table items of a tab (totals row first, body rows keyed by their position) and
// the goods filter over them. Pure functions; any thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/list_tables/table_kit.h"
#include "store/record.h"
#include "store/text_fold.h"

namespace varokan::app {

// The goods tab shows this many rows at most; its totals still cover every row.
inline constexpr std::size_t REPORT_GOODS_LIMIT = 1000;

// The three choices of the goods filter.
inline constexpr const char* GOODS_ALL = "Hamısı";
inline constexpr const char* GOODS_NEGATIVE = "Mənfidə olanlar";
inline constexpr const char* GOODS_NOT_NEGATIVE = "Mənfidə olmayanlar";

// ---- cells ----
// a ÷ b × 100 with one decimal and "%"; "—" when b is 0.
std::string pct(double a, double b);
// Markup of a row with `revenue` and `profit`: profit over (revenue − profit) while that
// cost is above 0, else "—".
std::string mkp(double revenue, double profit);
std::string mkp(const Record& row);
// The stock cell: "—" without a stock value, else fmt_qty of it.
std::string qal(const Record& row);
// The mark of a goods row: "neg" for a stock below 0, else "nocost" for turnover above 0
// with a purchase total of 0.004 or less, else "".
std::string goods_mark(const Record& row);

// The plain sums of `qty`, `revenue` and `profit` over rows (a missing value counts 0).
struct ReportSums {
    double qty = 0, revenue = 0, profit = 0;
};
ReportSums sums(const Records& data);

// ---- a tab's table ----
struct ReportChart {
    std::vector<double> values;
    Texts labels;
};

struct ReportTabTable {
    Texts headers;
    std::vector<int> widths;                 // width units, one per column
    std::vector<Texts> rows;                 // shown rows, cell texts
    std::optional<Texts> total;              // the "CƏMİ" row, when the tab has one
    std::map<std::size_t, std::string> marks;  // shown row position -> "neg" / "nocost"
    std::optional<ReportChart> chart;
    std::string note;                        // muted note above the table, "" none
    bool row_cap_note = false;               // goods: more rows than the table shows
    Texts pids;                              // goods: the product key of each shown row
    Texts suppliers;                         // suppliers: the name of each row
};

// The goods tab: the period's goods rows followed by a zero row for every product key of
// `retq` that no goods row has (named from `product_of`, which gives null for a key the
// catalogue does not know); `recv` and `retq` map product keys to quantities received and
// returned in the period.
using ProductOf = std::function<Record(const std::string& pid)>;
ReportTabTable goods_table(const Records& rows, const Record& recv, const Record& retq,
                           const ProductOf& product_of);
ReportTabTable categories_table(const Records& rows);
ReportTabTable suppliers_table(const Records& rows);
// `seller_list_empty`: the shop keeps no seller names.
ReportTabTable sellers_table(const Records& rows, bool seller_list_empty);
ReportTabTable cashiers_table(const Records& rows);
// The days tab, oldest day first; two gift-card columns when any day had gift-card moves,
// and a chart for 2 to 62 days.
ReportTabTable days_table(const Records& rows);

// The notes of the suppliers and sellers tabs and the goods tab's row cap.
extern const char* const SUPPLIER_NOTE;
extern const char* const SELLER_NOTE;
std::string goods_cap_note();

// ---- the table's items and the goods filter ----
// The totals row first (id "total", tag "total"), then the shown rows with ids "0", "1"...
// and their mark as tag.
std::vector<TableRow> report_items(const ReportTabTable& table);
// The goods filter over a tab's items, their names and categories (the second and third
// cells) folded once for every keystroke to come.
class GoodsFilter {
  public:
    explicit GoodsFilter(std::vector<TableRow> items = {});
    const std::vector<TableRow>& items() const { return items_; }
    // The items kept, in order: the totals row always; a row when the search `text`
    // (trimmed) is empty or finds its name or category as nmatch does, and its "neg" tag
    // agrees with `mode`.
    std::vector<TableRow> kept(const std::string& text, const std::string& mode) const;

  private:
    std::vector<TableRow> items_;
    std::vector<FoldedName> names_, categories_;
};

// The table's columns: key "n" for "№", else "c" and the column number; 70 px a unit (at
// least 50); the anchor and the stretching decided by the title.
ColumnDefs report_columns(const ReportTabTable& table);

}  // namespace varokan::app
