// The facts printed around an invoice's table: the document title with its number and
// date, the labelled facts and the company's name on top.
#include <algorithm>
#include <array>
#include <regex>

#include "store/invoice_reader.h"
#include "store/invoice_words.h"
#include "store/money.h"
#include "store/sheet_numbers.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

constexpr size_t META_TITLE_ROWS = 15;
constexpr size_t COMPANY_ROWS = 3;
constexpr size_t COMPANY_MAX_CHARS = 80;
constexpr size_t SUPPLIER_MAX_CHARS = 120;

bool names_title(const std::string& norm) {
    for (const std::string& w : INVOICE_TITLE_WORDS)
        if (norm.find(w) != std::string::npos) return true;
    return false;
}

// The label of a fact that `norm` is, or that it begins with before a colon; its fact
// key and, for "Label: value", the value's text.
struct LabelHit {
    const InvoiceLabel* label = nullptr;
    std::string inline_value;
};

// The first bytes labels begin with, so that most cells are passed over at one look.
const std::array<bool, 256>& label_starts() {
    static const std::array<bool, 256> starts = [] {
        std::array<bool, 256> s{};
        for (const InvoiceLabel& l : INVOICE_LABELS)
            for (const std::string& w : l.words) s[static_cast<unsigned char>(w[0])] = true;
        return s;
    }();
    return starts;
}

LabelHit label_of(const std::string& norm, const std::string& text) {
    if (norm.empty() || !label_starts()[static_cast<unsigned char>(norm[0])]) return {};
    for (const InvoiceLabel& l : INVOICE_LABELS)
        for (const std::string& w : l.words) {
            if (norm.size() < w.size() || norm.compare(0, w.size(), w) != 0) continue;
            if (norm.size() == w.size()) return {&l, ""};
            if (norm[w.size()] != ':') continue;
            const size_t colon = text.find(':');
            return {&l, colon == std::string::npos ? "" : trim(text.substr(colon + 1))};
        }
    return {};
}

// The text of the first cell right of `col` that holds one; nothing when none.
const CellValue* next_value(const SheetRow& row, size_t col) {
    for (size_t j = col + 1; j < row.size(); ++j)
        if (!trim(row[j].as_text()).empty()) return &row[j];
    return nullptr;
}

// A date written in a title: 12.03.2026, 12/03/26, 2026-03-12 or "5 mart 2026".
std::optional<std::string> date_in(const std::string& text) {
    static const std::regex numeric(
        R"((^|[^0-9])([0-3]?[0-9][./-][01]?[0-9][./-](?:[0-9]{4}|[0-9]{2})|[0-9]{4}-[01][0-9]-[0-3][0-9])(?![0-9]))");
    static const std::regex worded(R"((^|[^0-9])([0-3]?[0-9] +[^ 0-9]+ +[0-9]{4}))");
    std::smatch m;
    if (std::regex_search(text, m, numeric) || std::regex_search(text, m, worded)) return m[2].str();
    return std::nullopt;
}

// The number after "№", "#", "No" or "N" in a title, as written: the first word with a
// digit in it ("AZ-1234", "ГТ-0042", "15/2026").
std::optional<std::string> number_in(const std::string& text) {
    static const std::regex marked(std::string("(?:\xE2\x84\x96|#|(?:^|[^A-Za-z])[Nn][Oo]?\\.?)") +
                                   R"(\s*:?\s*([^\s,;:]*[0-9][^\s,;]*))");
    std::smatch m;
    if (!std::regex_search(text, m, marked)) return std::nullopt;
    return m[1].str();
}

class MetaReader {
  public:
    explicit MetaReader(const std::vector<SheetRow>& rows) : rows_(rows) {}

    InvoiceHeader read() {
        for (size_t r = 0; r < rows_.size() && r < META_TITLE_ROWS; ++r) title_row(rows_[r]);
        for (const SheetRow& row : rows_) label_row(row);
        // The company is printed above the table, never one of its lines.
        const std::optional<size_t> table = guess_invoice_columns(rows_).header;
        const size_t above = std::min(COMPANY_ROWS, table.value_or(COMPANY_ROWS));
        for (size_t r = 0; r < rows_.size() && r < above && !h_.company; ++r) company_row(rows_[r]);
        return h_;
    }

  private:
    void title_row(const SheetRow& row) {
        for (size_t j = 0; j < row.size() && !h_.invoice_no; ++j) {
            const std::string text = trim(row[j].as_text());
            if (!names_title(_inv_norm(row[j]))) continue;
            std::optional<std::string> no = number_in(text);
            std::string rest = text;
            if (!no) {  // "Qaimə №" with the number in the next cell
                const CellValue* next = next_value(row, j);
                if (next) no = number_in("№ " + trim(next->as_text()));
                if (next) rest += " " + trim(next->as_text());
            }
            if (!no) continue;
            h_.invoice_no = *no;
            const size_t after = rest.find(*no);
            if (!h_.date) h_.date = date_in(rest.substr(after == std::string::npos ? 0 : after + no->size()));
        }
    }

    void label_row(const SheetRow& row) {
        for (size_t j = 0; j < row.size(); ++j) {
            if (row[j].kind != CellValue::Kind::Text) continue;  // a label is a text
            const LabelHit hit = label_of(_inv_norm(row[j]), row[j].text);
            if (!hit.label) continue;
            const CellValue* next = next_value(row, j);
            if (!hit.inline_value.empty()) {
                take(hit.label->fact, CellValue{CellValue::Kind::Text, hit.inline_value});
            } else if (next) {
                take(hit.label->fact, *next);
            }
        }
    }

    void take(const std::string& fact, const CellValue& v) {
        const std::string text = trim(v.as_text());
        if (fact == "supplier" && !h_.supplier) h_.supplier = cut_chars(text, SUPPLIER_MAX_CHARS);
        if (fact == "date" && !h_.date) h_.date = text;
        if (fact == "prev_debt" && !h_.prev_debt) h_.prev_debt = money_of(v);
        if (fact == "to_pay" && !h_.to_pay) h_.to_pay = money_of(v);
    }

    static std::optional<double> money_of(const CellValue& v) {
        const std::optional<double> n = read_sheet_number(v).value;
        return n ? std::optional<double>(money(*n)) : std::nullopt;
    }

    void company_row(const SheetRow& row) {
        const CellValue* first = nullptr;
        for (const CellValue& c : row)
            if (!trim(c.as_text()).empty()) {
                first = &c;
                break;
            }
        if (!first) return;
        const std::string text = trim(first->as_text());
        const std::string head = cut_chars(text, 3);
        const std::string norm = _inv_norm(*first);
        const bool letters = text.find_first_not_of(" 0123456789.,;:!?-_/\\()[]{}#№%\"'") != std::string::npos;
        if (head.find_first_of("0123456789") != std::string::npos || text.find(':') != std::string::npos ||
            char_count(text) > COMPANY_MAX_CHARS || !letters || names_title(norm) ||
            label_of(norm, text).label || invoice_field_named(norm).field >= 0)
            return;
        h_.company = text;
    }

    const std::vector<SheetRow>& rows_;
    InvoiceHeader h_;
};

}  // namespace

InvoiceHeader invoice_meta(const std::vector<SheetRow>& rows) { return MetaReader(rows).read(); }

Record to_record(const InvoiceHeader& h) {
    Record r = Record::object();
    if (h.invoice_no) r["invoice_no"] = *h.invoice_no;
    if (h.date) r["date"] = *h.date;
    if (h.supplier) r["supplier"] = *h.supplier;
    if (h.company) r["company"] = *h.company;
    if (h.prev_debt) r["prev_debt"] = *h.prev_debt;
    if (h.to_pay) r["to_pay"] = *h.to_pay;
    return r;
}

}  // namespace varokan
