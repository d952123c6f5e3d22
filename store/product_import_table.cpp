/*
 * Turns a workbook's sheets into one ImportTable whose rows share a single column order, and reads
 * single cells as numbers or flags. build_import_table picks the debt sheet first, so that
 * product_blocks can pass over it; then add_blocks joins the product sheets and
 * apply_group_headings looks for categories among the rows. The set `present` ties the steps
 * together: a category taken from a title or a heading has to be entered there too, since
 * ImportTable::cell gives an empty value for a key that is not in it.
 */
#include "store/product_import_table.h"

#include <cmath>
#include <cstdlib>

#include "store/errors.h"
#include "store/text_fold.h"

namespace varokan {

namespace {

// An unknown key gives KEYS.size(), one past the last valid index, so the result must be compared
// before it is used as an index unless the key is known to be in KEYS.
size_t key_pos(const std::string& key) {
    for (size_t i = 0; i < KEYS.size(); ++i)
        if (KEYS[i] == key) return i;
    return KEYS.size();
}

bool has_value(const CellValue& v) {
    return !(v.empty() || (v.kind == CellValue::Kind::Text && v.text.empty()));
}

CellValue text_cell(const std::string& t) { return {CellValue::Kind::Text, t}; }

// The debt sheet is the first sheet after the product sheet whose title names firms or
// debts; the title is compared trimmed and lower-cased, with "İ" folded as in titles.
std::optional<size_t> debt_sheet(const std::vector<Sheet>& sheets) {
    // The word may sit anywhere in the title, so "Borclar" matches "borc". With several such
    // sheets the first in workbook order is taken.
    static const char* WORDS[] = {"firma", "поставщ", "контрагент", "borc"};
    for (size_t s = 1; s < sheets.size(); ++s) {
        const std::string title = norm(sheets[s].name);
        for (const char* w : WORDS)
            if (title.find(w) != std::string::npos) return s;
    }
    return std::nullopt;
}

struct Block {
    std::string title;
    ColumnMap columns;
    std::vector<SheetRow> rows;
};

// `header.row` must be set, since it is dereferenced unchecked. With the header at index 2 the
// block's rows start at index 3, and whatever stands above the header is dropped.
Block block_of(const Sheet& sheet, const HeaderResult& header) {
    return {sheet.name,
            header.columns,
            {sheet.rows.begin() + static_cast<long>(*header.row) + 1, sheet.rows.end()}};
}

std::vector<Block> product_blocks(const std::vector<Sheet>& sheets, std::optional<size_t> debt) {
    const HeaderResult first = find_header(sheets[0].rows);
    if (!first.row) throw ValidationError(IMPORT_NO_NAME_COLUMN);
    std::vector<Block> blocks{block_of(sheets[0], first)};
    // With a category column in the first sheet the later sheets are not read for products at all.
    // Without one, each later sheet that has a header row of its own adds a block, and a sheet
    // without one is passed over silently.
    if (first.columns.count("category")) return blocks;
    for (size_t s = 1; s < sheets.size(); ++s) {
        if (debt && s == *debt) continue;
        const HeaderResult h = find_header(sheets[s].rows);
        if (h.row) blocks.push_back(block_of(sheets[s], h));
    }
    return blocks;
}

SheetRow unified_row(const SheetRow& src, const ColumnMap& columns) {
    SheetRow row(KEYS.size());
    for (size_t k = 0; k < KEYS.size(); ++k) {
        const auto it = columns.find(KEYS[k]);
        if (it != columns.end() && it->second < src.size()) row[k] = src[it->second];
    }
    return row;
}

void add_blocks(ImportTable& t, const std::vector<Block>& blocks) {
    const bool multi = blocks.size() > 1;
    const size_t ci = key_pos("category");
    for (const Block& b : blocks) {
        for (const auto& [key, col] : b.columns) t.present.insert(key);
        const std::string tcat = trim(b.title);
        // A title stands for the category only where several blocks are joined and this block has
        // no category column; the title of a lone product sheet is not used.
        const bool use_title =
            multi && !b.columns.count("category") && !tcat.empty() && !generic_title(tcat);
        for (const SheetRow& src : b.rows) {
            SheetRow row = unified_row(src, b.columns);
            if (use_title && !has_value(row[ci])) {
                row[ci] = text_cell(tcat);
                t.present.insert("category");
            }
            t.rows.push_back(std::move(row));
        }
    }
}

std::string row_name(const SheetRow& row) {
    const CellValue& v = row[key_pos("name")];
    return cell_blank(v) ? std::string() : trim(cell_text(v));
}

// Group headings: where the file has no category but has data columns, a row with only a
// name whose next named row carries values names the category of the rows below it.
void apply_group_headings(ImportTable& t) {
    // Sheet titles used as categories stop this step as well, because add_blocks has entered the
    // key by then.
    if (t.present.count("category")) return;
    bool has_data = false;
    for (const char* k : {"stock", "cost", "barcode", "price"}) has_data |= t.present.count(k) > 0;
    if (!has_data) return;
    std::vector<size_t> data_keys;
    for (const std::string& k : t.present)
        if (k != "name" && k != "category") data_keys.push_back(key_pos(k));
    const auto valued = [&](const SheetRow& r) {
        for (size_t k : data_keys)
            if (has_value(r[k])) return true;
        return false;
    };
    const size_t ci = key_pos("category");
    std::vector<SheetRow> kept;
    std::string group;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const std::string name = row_name(t.rows[i]);
        // The next named row alone decides. For the names A, B and then C with a price, A stays a
        // product because B carries no values, B becomes the heading and C gets the category B. A
        // name-only row at the end has no row after it to decide and stays a product.
        bool heading = false;
        if (!name.empty() && !valued(t.rows[i]))
            for (size_t j = i + 1; j < t.rows.size(); ++j)
                if (!row_name(t.rows[j]).empty()) {
                    heading = valued(t.rows[j]);
                    break;
                }
        if (heading) {
            group = name;
            t.present.insert("category");
            continue;
        }
        if (!group.empty() && !name.empty()) t.rows[i][ci] = text_cell(group);
        // The row can be moved out here because the look-ahead above reads only rows after i.
        kept.push_back(std::move(t.rows[i]));
    }
    t.rows = std::move(kept);
}

// Ordinary floating-point notation only: sign, digits with at most one point, exponent.
bool plain_number(const std::string& s) {
    // strtod would also take "inf", "nan" and hexadecimal, so num lets a text through only when
    // this scan uses it up: "-2.5e3" passes, while "." has no digit, "5e" no exponent digits, and
    // "1.2.3" stops at its second point.
    size_t i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])))
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const size_t start = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == start) return false;
    }
    return i == s.size();
}

}  // namespace

CellValue ImportTable::cell(const SheetRow& row, const std::string& key) const {
    if (!present.count(key)) return {};
    const size_t k = key_pos(key);
    return k < row.size() ? row[k] : CellValue{};
}

ImportTable build_import_table(const std::vector<Sheet>& sheets) {
    if (sheets.empty() || sheets[0].rows.empty()) throw ValidationError(IMPORT_EMPTY_FILE);
    ImportTable t;
    const auto debt = debt_sheet(sheets);
    if (debt) t.debt_rows = sheets[*debt].rows;
    add_blocks(t, product_blocks(sheets, debt));
    apply_group_headings(t);
    return t;
}

std::optional<double> num(const CellValue& v, std::optional<double> fallback) {
    if (!has_value(v)) return fallback;
    if (v.kind == CellValue::Kind::Integer) return static_cast<double>(v.integer);
    if (v.kind == CellValue::Kind::Decimal)
        return std::isfinite(v.number) ? std::optional<double>(v.number) : std::nullopt;
    if (v.kind != CellValue::Kind::Text) return std::nullopt;
    // "1.234,56" becomes "1.234.56" here and is then refused for its second point instead of being
    // read as some other amount.
    std::string s;
    for (char c : v.text)
        if (c != ' ') s += c == ',' ? '.' : c;
    s = trim(s);
    if (!plain_number(s)) return std::nullopt;
    // A well-formed text can still overflow: "1e999" becomes infinity and gives none.
    const double x = std::strtod(s.c_str(), nullptr);
    return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
}

std::optional<int> flag(const CellValue& v, std::optional<int> fallback) {
    static const std::set<std::string> YES = {"bəli", "beli", "hə", "he", "yes",
                                              "1",    "true", "x",  "✓",  "+"};
    const std::string n = norm(v);
    if (n.empty()) return fallback;
    // A decimal is compared as a number, not by its text, so 1.0 gives 1 and 2.5 gives 0.
    if (v.kind == CellValue::Kind::Decimal) return v.number == 1 ? 1 : 0;
    return YES.count(n) ? 1 : 0;
}

}  // namespace varokan
