// The smart reports' shared question readers, query function, cell rounding and SQL fragments.
#include "store/smart_reports/smart_helpers.h"

#include <sqlite3.h>
#include <unicode/uchar.h>

#include <cstdio>

#include "store/data_store.h"
#include "store/money.h"
#include "store/text_fold.h"
#include "store/text_spaces.h"

namespace varokan::smart {
namespace {

// The code point at `at` and the byte after it.
struct CodePoint {
    char32_t c = 0;
    size_t next = 0;
};
CodePoint code_point_at(std::string_view text, size_t at) {
    CodePoint cp;
    cp.next = at;
    cp.c = next_code_point(text, cp.next);
    return cp;
}

bool is_digit(char32_t c) { return u_isdigit(static_cast<UChar32>(c)); }

// The code point that ends just before byte `at`, or 0 at the start.
char32_t code_point_before(std::string_view text, size_t at) {
    if (at == 0) return 0;
    size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return code_point_at(text, start).c;
}

// The byte after the blanks (any run, also none) that start at `at`.
size_t skip_blanks(std::string_view text, size_t at) {
    while (at < text.size()) {
        const CodePoint cp = code_point_at(text, at);
        if (!is_py_space(cp.c)) break;
        at = cp.next;
    }
    return at;
}

// Period and hour words a number may stand before in a question.
constexpr std::string_view PERIOD_UNITS[] = {"gün", "gun", "ay", "həftə", "hefte", "il", "saat"};

// Whether `digits` stand somewhere in `lower` before optional blanks and a period unit.
bool is_period_length(std::string_view lower, std::string_view digits) {
    for (size_t at = lower.find(digits); at != std::string_view::npos;
         at = lower.find(digits, at + 1)) {
        const std::string_view rest = lower.substr(skip_blanks(lower, at + digits.size()));
        for (std::string_view unit : PERIOD_UNITS)
            if (rest.substr(0, unit.size()) == unit) return true;
    }
    return false;
}

bool stands_beside_number(char32_t c) { return c == '.' || c == ',' || is_digit(c); }

}  // namespace

std::string K(const std::string& t) { return skey(t); }

bool _has(const std::string& qk, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (qk.find(K(std::string(w))) != std::string::npos) return true;
    return false;
}

int _topn(const std::string& q, int default_n) {
    const std::string lower = pylower(q);
    const std::string_view text = q;
    size_t at = 0;
    while (at < text.size()) {
        CodePoint cp = code_point_at(text, at);
        if (!is_digit(cp.c)) {
            at = cp.next;
            continue;
        }
        // A run of digits: a candidate when it is one to three long with no point or comma
        // on either side.
        const size_t start = at;
        int count = 0, value = 0;
        while (at < text.size() && is_digit(cp.c)) {
            ++count;
            value = value * 10 + u_charDigitValue(static_cast<UChar32>(cp.c));
            if (count > 3) value = 0;
            at = cp.next;
            if (at < text.size()) cp = code_point_at(text, at);
        }
        if (count > 3 || stands_beside_number(code_point_before(text, start))) continue;
        if (at < text.size() && stands_beside_number(cp.c)) continue;
        if (value >= 1 && value <= 500 && !is_period_length(lower, text.substr(start, at - start)))
            return value;
    }
    return default_n;
}

std::string _between(const std::string& col, const std::optional<Day>& s,
                     const std::optional<Day>& e, Params& args) {
    std::string cond;
    if (s) {
        cond += " AND " + col + " >= ?";
        args.emplace_back(iso_text(*s));
    }
    if (e) {
        cond += " AND " + col + " < ?";
        args.emplace_back(iso_text(add_days(*e, 1)));
    }
    return cond;
}

std::vector<SmartRow> _q(DataStore& st, const std::string& sql, const Params& args) {
    std::vector<SmartRow> rows;
    st.conn().each_row(sql, args, [&](sqlite3_stmt* stmt) {
        const int n = sqlite3_column_count(stmt);
        SmartRow row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) row.push_back(Database::value_at(stmt, c));
        rows.push_back(std::move(row));
    });
    return rows;
}

Record _r(const Record& v, int n) {
    if (v.is_number_integer()) return v;
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) return 0;
    const double d = v.is_number() ? v.get<double>() : number_of(v);
    if (d == 0) return 0;
    return round_places(d, n);
}

double column_sum(const std::vector<SmartRow>& rows, size_t col) {
    double sum = 0;
    for (const SmartRow& row : rows)
        if (col < row.size() && row[col].is_number()) sum += row[col].get<double>();
    return sum;
}

std::string note_amount(double v) { return plain_money(v); }
std::string note_amount(const Record& v) { return plain_money(number_of(v)); }

std::string percent_text(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%%", v);
    return text;
}

const char* const SRC =
    "sale_items i JOIN sales s ON s.id = i.sale_id LEFT JOIN products p ON p.id = i.product_id";
const char* const REV = "COALESCE(i.net, i.price * i.quantity)";
const char* const COST = "(COALESCE(i.cost, p.cost, 0) * i.quantity)";
// SQLite takes the bare columns of a group from the row that holds its MAX(), so each
// (product, supplier) pair keeps the name typed on its latest receipt and each product the
// pair of its latest receipt.
std::string last_sup_tables(const std::string& products) {
    return "rs AS (SELECT ri.product_id AS pid, r.supplier_id AS sid, MAX(r.created_at) AS last, "
           "r.supplier AS sname FROM receipt_items ri JOIN receipts r ON r.id = ri.receipt_id "
           "WHERE r.status = 'completed' AND COALESCE(ri.product_id, '') <> ''" +
           (products.empty() ? std::string() : " AND ri.product_id IN (" + products + ")") +
           " GROUP BY ri.product_id, r.supplier_id), "
           "ls AS (SELECT pid, sid, sname, MAX(last) AS last FROM rs GROUP BY pid) ";
}
const std::string LAST_SUP = "WITH " + last_sup_tables("");
const char* const LINE_GROUP =
    "NULLIF(i.product_id, ''), CASE WHEN COALESCE(i.product_id, '') = '' THEN i.name END";

}  // namespace varokan::smart
