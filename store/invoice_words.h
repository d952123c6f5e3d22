// The words of invoice files, beside INVOICE_FIELDS (store/invoice_reader.h): the labels of
// the facts printed around the table, the words of a document title and the starts of
// total lines. All lower case, in the form _inv_norm gives a cell.
#pragma once

#include <string>
#include <vector>

namespace varokan {

struct InvoiceLabel {
    std::string fact;  // supplier, prev_debt, to_pay, date
    std::vector<std::string> words;
};

extern const std::vector<InvoiceLabel> INVOICE_LABELS;
extern const std::vector<std::string> INVOICE_TITLE_WORDS;
extern const std::vector<std::string> INVOICE_TOTAL_STARTS;
// Labels written before an invoice number or inside a char cell, dropped from a series.
extern const std::vector<std::string> SERIES_LABELS;

}  // namespace varokan

namespace varokan {

// Whether `word` stands in `text` as a whole word: at its start or after a character that
// is no letter or digit, and at its end or before one.
bool has_word(const std::string& text, const std::string& word);

// The first index of INVOICE_FIELDS whose words `norm` (a normalised cell) names, with how
// well: 2 for a whole title, 1 for a word inside it; then the word's length.
struct FieldMatch {
    int field = -1;
    int how = 0;
    size_t length = 0;
    bool better_than(const FieldMatch& o) const {
        return how != o.how ? how > o.how : length > o.length;
    }
};
FieldMatch field_named(const std::string& norm);

}  // namespace varokan
