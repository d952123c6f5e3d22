// The plan of a supplier debt import: where the columns are, which rows are suppliers, and
// what each one owes.
#include "store/supplier_debt_import.h"

#include <cmath>
#include <optional>
#include <set>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/sheet_numbers.h"
#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t HEADER_ROWS = 25;  // the columns are looked for in this many first rows
constexpr size_t NAME_MIN_CHARS = 2;
const char* const NAME_TOO_SHORT = "Firmanın adı ən azı 2 simvol olmalıdır";
// Half a cent: a net debt smaller than this would round to 0.00 as money, so its row is passed
// over.
constexpr double LEAST_DEBT = 0.005;

const std::vector<std::string> NAME_HEADS = {"kontragent", "контрагент", "firma", "поставщик"};
const std::vector<std::string> OUR_DEBT_HEADS = {"bizim borc", "наш долг"};
const std::vector<std::string> THEIR_DEBT_HEADS = {"firmanın borcu", "firmanin borcu",
                                                   "долг контрагента"};
// Matched against the whole cell, unlike the heads above, which match anywhere in it: looked for
// inside the text, "borc" would also be found in "firmanın borcu" and take the other debt column.
const std::set<std::string> OUR_DEBT_WORDS = {"borc", "borcu", "долг", "задолженность", "məbləğ"};
const std::set<std::string> NAME_LIST_HEADS = {"ad", "firma", "adı", "name", "наименование"};
const std::set<std::string> TOTAL_WORDS = {"cəmi", "cemi", "итого", "всего"};
const std::vector<std::string> DOCUMENT_STARTS = {"malların alınması", "ödəniş", "qaytarma",
                                                  "поступление",       "оплата", "возврат"};

bool contains_any(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (text.find(w) != std::string::npos) return true;
    return false;
}

// Text shorter than a word compares unequal, so it needs no length check.
bool starts_with_any(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (text.compare(0, w.size(), w) == 0) return true;
    return false;
}

// A cell as the header search compares it: trimmed, lower-cased, white space runs as one.
std::string header_text(const CellValue& cell) { return collapse_spaces(supplier_name_key(cell.as_text())); }

// The text of a row's cell, trimmed; "" beyond the row's end.
std::string cell_text(const SheetRow& row, std::optional<size_t> col) {
    if (!col || *col >= row.size()) return "";
    return trim(row[*col].as_text());
}

// The number of a row's cell; nothing beyond the row's end.
SheetNumber cell_amount(const SheetRow& row, std::optional<size_t> col) {
    if (!col || *col >= row.size()) return {};
    return read_sheet_number(row[*col]);
}

// The text of an amount cell that is no number, for the refusal.
std::string unreadable_amount(const SheetRow& row, std::optional<size_t> col) {
    return "Borc oxunmadı: \"" + cell_text(row, col) + "\"";
}

// Once find_columns returns, `name` is set, and `our_debt` too when debts are wanted. `data_start`
// is the first row below the headings found; a column of their debts marks the sheet as a report,
// where suppliers and their documents share the name column.
struct Columns {
    std::optional<size_t> name, our_debt, their_debt;
    size_t data_start = 0;
    bool report() const { return their_debt.has_value(); }
};

// The first name heading is kept, so a later "firmanın borcu", which contains "firma", cannot move
// the name column. A full debt heading replaces an earlier choice, while a single word such as
// "borc" counts only while no debt column is known. Headings may stand on different rows: with the
// name on row 2 and the debt on row 3, data starts at row 4.
void read_header_cell(Columns& c, const std::string& v, size_t ci, size_t hi) {
    if (!c.name && contains_any(v, NAME_HEADS)) {
        c.name = ci;
        c.data_start = hi + 1;
    }
    if (contains_any(v, OUR_DEBT_HEADS)) {
        c.our_debt = ci;
        c.data_start = std::max(c.data_start, hi + 1);
    }
    if (contains_any(v, THEIR_DEBT_HEADS)) c.their_debt = ci;
    if (!c.our_debt && OUR_DEBT_WORDS.count(v)) {
        c.our_debt = ci;
        c.data_start = std::max(c.data_start, hi + 1);
    }
}

Columns find_columns(const std::vector<SheetRow>& rows, bool with_debts) {
    Columns c;
    for (size_t hi = 0; hi < rows.size() && hi < HEADER_ROWS; ++hi)
        for (size_t ci = 0; ci < rows[hi].size(); ++ci)
            read_header_cell(c, header_text(rows[hi][ci]), ci, hi);
    // A plain list of names needs no heading: the first column is taken, and its first cell is
    // left out only when it is itself a heading. This replaces any start a debt heading had set.
    if (!with_debts && !c.name) {
        c.name = 0;
        const bool headed = !rows.empty() && !rows[0].empty() &&
                            NAME_LIST_HEADS.count(header_text(rows[0][0]));
        c.data_start = headed ? 1 : 0;
    }
    // Only an import with debts can fail here, as the names-only case has just been given a
    // column.
    if (!c.name || (with_debts && !c.our_debt)) throw ValidationError(DEBT_COLUMNS_MISSING);
    return c;
}

// For each row from `from` on, whether the next row below it with a name holds a document:
// true when there is none (the last named row).
std::vector<bool> documents_follow(const std::vector<SheetRow>& rows, const Columns& c) {
    // Walks upwards so that one pass is enough: `next` carries the nearest named row below, and
    // rows without a name leave it unchanged. For "Group", "Alfa", "Ödəniş 5" the answers are
    // false for "Group" and true for "Alfa", which tells a grouping row from a supplier.
    std::vector<bool> follows(rows.size(), true);
    std::optional<bool> next;  // the nearest named row below: a document row?
    for (size_t i = rows.size(); i-- > c.data_start;) {
        follows[i] = next.value_or(true);
        const std::string name = cell_text(rows[i], c.name);
        if (!name.empty()) next = is_document_row(name);
    }
    return follows;
}

bool is_supplier_name(const std::string& name) {
    return !name.empty() && !is_total_name(name) && !is_document_row(name);
}

// Collects the rows to write and the refusals; names only keeps each name once.
class PlanBuilder {
  public:
    explicit PlanBuilder(bool with_debts) : with_debts_(with_debts) {}

    void add(const std::string& name, double amount) {
        // The key is recorded before the length check, so a repeated short name is refused once.
        // With debts, repeated names stay separate rows.
        if (!with_debts_ && !seen_.insert(supplier_name_key(name)).second) return;
        if (char_count(name) < NAME_MIN_CHARS) {
            refuse(name, NAME_TOO_SHORT);
            return;
        }
        if (with_debts_) {
            // The limits are checked on the size alone, as a negative amount is an advance; the
            // row keeps its sign.
            const Record refusal = DataStore::check_pay_amount(std::fabs(amount), true);
            if (!refusal.is_null()) {
                refuse(name, text_of(refusal));
                return;
            }
        }
        plan_.rows.push_back({name, money(amount)});
    }
    void refuse(const std::string& name, const std::string& reason) {
        plan_.refused.push_back({name, reason});
    }
    void skip() { ++plan_.skipped; }
    // Moves the plan out, so the builder must not be used afterwards.
    DebtImportPlan take() { return std::move(plan_); }

  private:
    bool with_debts_;
    std::set<std::string> seen_;
    DebtImportPlan plan_;
};

}  // namespace

// Either sign is enough: "Qaimə 12 / 5" has a digit and a spaced slash, and "Ödəniş" matches by
// its start. "Alfa / Beta" has no digit and stays a supplier.
bool is_document_row(const std::string& text) {
    const bool has_digit = text.find_first_of("0123456789") != std::string::npos;
    if (has_digit && text.find(" / ") != std::string::npos) return true;
    return starts_with_any(supplier_name_key(text), DOCUMENT_STARTS);
}

// The whole name must match, so a supplier whose name merely contains "cəmi" is kept.
bool is_total_name(const std::string& name) { return TOTAL_WORDS.count(supplier_name_key(name)) > 0; }

// Finds the columns, marks the rows that documents follow, then sorts each supplier row into
// written, skipped or refused. Nothing is stored here; missing columns throw before any row is
// read.
DebtImportPlan plan_supplier_debt_import(const std::vector<SheetRow>& rows, bool with_debts) {
    const Columns c = find_columns(rows, with_debts);
    const std::vector<bool> follows = documents_follow(rows, c);
    PlanBuilder plan(with_debts);
    for (size_t i = c.data_start; i < rows.size(); ++i) {
        const SheetRow& row = rows[i];
        const std::string name = cell_text(row, c.name);
        // Blank, total and document rows are left out without being counted as skipped.
        if (!is_supplier_name(name)) continue;
        if (c.report() && !follows[i]) {
            plan.skip();
            continue;
        }
        if (!with_debts) {
            plan.add(name, 0);
            continue;
        }
        const SheetNumber ours = cell_amount(row, c.our_debt);
        const SheetNumber theirs = c.report() ? cell_amount(row, c.their_debt) : SheetNumber{};
        // One unreadable side refuses the row, since the other alone would give a wrong debt. When
        // both are unreadable, our debt's text is the one shown.
        if (ours.unreadable || theirs.unreadable) {
            plan.refuse(name, unreadable_amount(row, ours.unreadable ? c.our_debt : c.their_debt));
            continue;
        }
        // A missing amount counts as 0: ours 120.50 and theirs 20 give 100.50 owed, while theirs
        // 30 alone gives -30, an advance.
        const double amount = ours.value.value_or(0) - theirs.value.value_or(0);
        if (std::fabs(amount) < LEAST_DEBT) continue;
        plan.add(name, amount);
    }
    return plan.take();
}

// Both lists start as arrays, so an empty plan gives empty lists rather than null. Entries are
// pairs, name first; in a names-only import the amount is 0.
Record debt_import_result(const DebtImportPlan& plan) {
    Record loaded = Record::array(), refused = Record::array();
    for (const DebtImportRow& r : plan.rows) loaded.push_back(Record::array({r.name, r.amount}));
    for (const DebtImportRefusal& r : plan.refused)
        refused.push_back(Record::array({r.name, r.reason}));
    return Record{{"loaded", loaded}, {"skipped", plan.skipped}, {"refused", refused}};
}

}  // namespace varokan
