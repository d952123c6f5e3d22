/*
 * Matches title cells to fields in two stages: title_norm brings a cell to the form the word
 * tables use, then field_named scores it against the words of each field. The result carries its
 * score, so a caller can compare the matches of several cells for one field.
 */
#include "store/column_titles.h"

#include <cctype>

#include "store/supplier_lookup.h"
#include "store/text_fold.h"

namespace varokan {
namespace {

bool boundary(const std::string& text, size_t at) {
    if (at >= text.size()) return true;
    const auto c = static_cast<unsigned char>(text[at]);
    // Bytes from 0x80 up belong to letters outside ASCII and end no word, so "ad" is not found in
    // "adı".
    return c < 0x80 && !std::isalnum(c);
}

// Before a match the character is found by stepping back to its leading byte.
bool boundary_before(const std::string& text, size_t at) {
    if (at == 0) return true;
    size_t lead = at - 1;
    while (lead > 0 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
    return boundary(text, lead);
}

}  // namespace

std::string title_norm(const CellValue& v) {
    std::string s = collapse_spaces(supplier_name_key(v.as_text()));
    while (!s.empty() && (s.back() == ':' || s.back() == '.')) s.pop_back();
    // Dropping the colon of "ad :" leaves a space at the end, hence the second trim.
    return trim(s);
}

bool has_word(const std::string& text, const std::string& word) {
    // A failed hit does not end the search: in "adres ad" the hit at 0 is followed by "r", the one
    // at 6 passes.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if (boundary_before(text, at) && boundary(text, at + word.size())) return true;
    return false;
}

FieldMatch field_named(const std::string& norm, const std::vector<ColumnWords>& fields) {
    FieldMatch best;
    if (norm.empty()) return best;
    for (size_t f = 0; f < fields.size(); ++f)
        for (const std::string& w : fields[f].words) {
            const int how = norm == w ? 2 : has_word(norm, w) ? 1 : 0;
            const FieldMatch m{static_cast<int>(f), how, w.size()};
            if (how && m.better_than(best)) best = m;
        }
    return best;
}

int field_index(const std::vector<ColumnWords>& fields, const std::string& key) {
    for (size_t f = 0; f < fields.size(); ++f)
        if (fields[f].key == key) return static_cast<int>(f);
    return -1;
}

}  // namespace varokan
