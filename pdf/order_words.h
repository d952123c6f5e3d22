// The words an order's table speaks in, one table per kind, in the languages suppliers write
// to us in (English, Azerbaijani, Russian, Turkish, Chinese): header words of each column,
// the first words of total lines, and the words of sample and fee lines.
#pragma once

#include <string>
#include <vector>

namespace varokan::pdf {

// What a table column holds.
enum class ColumnRole { Other, Model, Description, Color, SizeGroup, Size, Quantity, Price, Amount };

// A header phrase: its folded words (see text_units.h) and the column it names.
struct HeaderPhrase {
    std::vector<std::string> words;
    ColumnRole role;
};

// Every header phrase, longest first, so "unit price" wins over "price" and "total qty"
// over "total".
const std::vector<HeaderPhrase>& header_phrases();

// Whether a line whose folded words are `words` is a line of totals (a grand total when
// `sub` is false) rather than goods.
bool is_total_line(const std::vector<std::string>& words, bool& sub);

// Whether the folded words of a line's texts name a sample, a fee, a charge or a discount
// rather than goods.
bool names_sample_or_fee(const std::vector<std::string>& words);

}  // namespace varokan::pdf
