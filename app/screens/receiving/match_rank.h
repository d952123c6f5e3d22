// How well a line of the open receipt matches a text typed into the table's find bar: a
// rank (smaller is better) and a plain yes or no. Names meet through the search key, so
// Latin and Cyrillic spellings, upper and lower case and the Azerbaijani letters with
// their simplified forms find each other; barcodes and series are compared in lower case
// only, so a code with letters is found however it is typed.
//
// Window-free; any thread.
#pragma once

#include <optional>
#include <string>

#include "app/screens/receiving/receiving_lines.h"
#include "store/record.h"

namespace varokan::app {

// The ranks, best first.
enum class MatchRank {
    NameStart = 0,  // the product name begins with the text
    WordStart = 1,  // a word of the name begins with the text
    Code = 2,       // a barcode of the product, or the line's series, holds the text
    Inside = 3,     // the text stands somewhere inside the name
};

// The rank of a product name, its barcode text (main and other codes joined by blanks)
// and a series against `text`; none when nothing matches. `text` is stripped first.
std::optional<MatchRank> find_rank(const Record& name, const std::string& codes, const std::string& series,
                                   const std::string& text);

// The same for a receipt line: its product's name and barcodes. Lines of this edition
// carry no series.
std::optional<MatchRank> _recv_find_rank(const ReceivingLine& ln, const std::string& text);
// Whether the line matches `text` at all; an empty text matches every line.
bool _recv_find_match(const ReceivingLine& ln, const std::string& text);

}  // namespace varokan::app
