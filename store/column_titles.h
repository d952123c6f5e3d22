// Finding which column of a table holds which field by the words of its title cell, for the
// readers of invoices and of customer lists. A title names a field when it is one of the
// field's words, or holds one as a whole word; a whole title is the better match, and a
// longer word the better of two inside titles.
//
// Uses no store; safe on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/sheet_reader.h"

namespace varokan {

// A field and the title words of its column, lower case, as title_norm gives them.
struct ColumnWords {
    std::string key;
    std::vector<std::string> words;
};

// A cell as titles and labels are compared: its text trimmed, lower-cased (the dot of "İ"
// dropped), white space runs as one space, a trailing ":" or "." dropped.
std::string title_norm(const CellValue& v);

// Whether `word` stands in `text` as a whole word: at its start or after a character that
// is no letter or digit, and at its end or before one.
bool has_word(const std::string& text, const std::string& word);

// The best field of `fields` that the normalised title `norm` names: 2 for a whole title,
// 1 for a word inside it; then the word's length; the first field of equals.
struct FieldMatch {
    int field = -1;  // index into the table, -1 for none
    int how = 0;
    size_t length = 0;
    bool better_than(const FieldMatch& o) const {
        return how != o.how ? how > o.how : length > o.length;
    }
};
FieldMatch field_named(const std::string& norm, const std::vector<ColumnWords>& fields);

// The index of `key` in `fields`, -1 when it is none of them.
int field_index(const std::vector<ColumnWords>& fields, const std::string& key);

}  // namespace varokan
