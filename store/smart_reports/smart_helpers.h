// What the smart reports share: reading a question (its period, a top-N count, search keys),
// the period condition and the query function over the store's connection, the rounding of
// table cells, the written form of amounts in notes, and the SQL fragments of sale lines.
//
// The reports are called in-process by the question engine, on the window thread that owns
// the store's connection; they only read. Database errors pass to the caller.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/clock.h"
#include "store/database.h"
#include "store/smart_reports/smart_result.h"

namespace varokan {
class DataStore;
}

namespace varokan::smart {

// ---- the question

// The span of days a question names: both days inclusive, none for no bound on that side,
// and the name report titles show ("bu ay", "son 30 gün", "Mart 2025", "bütün vaxt").
struct SmartPeriod {
    std::optional<Day> first, last;
    std::string name;
};

// The period the question names, read on its search key, rules in a fixed order (the last
// N days, weeks, months or years; today; yesterday; last week; this week; last month; last
// year; this year; a month's name; this month; all time). A question naming none gets
// `default_kind`: "all" all time, "30" the last 30 days, anything else this month. Today is
// the shop's local day. Never fails.
SmartPeriod parse_period(const std::string& q, const std::string& default_kind = "month");

// The search-key form of a text (the store's `skey`).
std::string K(const std::string& t);

// Whether the search key of any of `words` occurs in `qk`, a text already in search-key
// form; false for no words. No word boundaries: a word is found inside a longer one.
bool _has(const std::string& qk, std::initializer_list<std::string_view> words);

// The N of a top-N question: the first stand-alone number of one to three digits (no digit,
// point or comma beside it) from 1 to 500 that is not a period length or an hour (the same
// digits followed, after optional blanks, by "gün", "gun", "ay", "həftə", "hefte", "il" or
// "saat" anywhere in the lower-cased question); else `default_n`. "1000" and "600" are passed
// over, not capped.
int _topn(const std::string& q, int default_n = 10);

// A supplier, customer or product the engine found in the question: its id selects the
// rows, its name goes into the title.
struct NamedParty {
    Record id;
    std::string name;
};

// ---- queries

// The condition that keeps the date-and-time text column `col` inside the days `s`..`e`:
// " AND col >= ?" with `s` and " AND col < ?" with the day after `e`, the days appended to
// `args` as "YYYY-MM-DD" in that order; empty text, nothing appended, when both are open.
// `col` is pasted into the SQL: callers pass fixed column names only.
std::string _between(const std::string& col, const std::optional<Day>& s,
                     const std::optional<Day>& e, Params& args);
inline std::string _between(const std::string& col, const SmartPeriod& p, Params& args) {
    return _between(col, p.first, p.last, args);
}

// Runs one read statement with its positional arguments on the store's connection and
// returns every row as its cells in column order (empty when nothing matches).
std::vector<SmartRow> _q(DataStore& st, const std::string& sql, const Params& args = {});

// A table cell's number: `v` rounded to `n` decimals as money is rounded, halves away from
// zero on the decimal value (0.125 gives 0.13, 2.675 gives 2.68), so a report's cents agree
// with the receipts; null, an empty text or zero give the whole number 0, a whole
// number stays whole, a numeric text is read as its number.
Record _r(const Record& v, int n = 2);

// The sum of the numbers of column `col` over `rows` (a cell that is no number counts 0).
double column_sum(const std::vector<SmartRow>& rows, size_t col);

// An amount as notes and titles write it: two decimals, a point, no thousands separators,
// no manat sign ("1234.50").
std::string note_amount(const Record& v);
std::string note_amount(double v);

// A percentage with one decimal and "%" ("12.5%"), for markup and margin cells.
std::string percent_text(double v);

// ---- SQL fragments

// Sale lines: `sale_items` i joined to `sales` s, left-joined to `products` p.
extern const char* const SRC;
// A sale line's revenue: its net amount where stored, else price × quantity.
extern const char* const REV;
// A sale line's cost: (the unit cost recorded at sale time, else the product's current cost,
// else 0) × quantity.
extern const char* const COST;
// The common-table prefix that gives each product one supplier over all time: `ls` (pid, sid,
// sname) is the supplier of the product's latest completed receipt and the name typed on it.
// Reports join it by `ls.pid = i.product_id` and `suppliers sp` by `sp.id = ls.sid`.
extern const std::string LAST_SUP;
// The two tables of LAST_SUP without "WITH", for the products that `products` lists (a
// subquery or placeholders; all products when it is empty).
std::string last_sup_tables(const std::string& products);
// The group of a sale line: its product, or its line name where it has no product (two
// expressions, so that a name can never meet a product id).
extern const char* const LINE_GROUP;

}  // namespace varokan::smart
