// Reading a question into the kind of report it asks for: keyword groups of a fixed table
// of intent rules, compared in search-key form, with a second pass that accepts a keyword
// typed with an error when the first finds nothing.
//
// Threads: pure functions over constant tables; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace varokan::analytics {

// The intent the question asks for ("forecast", "top_products", "summary" ...), or none.
std::optional<std::string> classify(const std::string& q);

// Whether the keyword `w` (as written, not yet keyed) stands in the question with a typing
// error: a key of five or more characters without a blank, at least 85 % similar to a
// question token of four or more characters cut to the key's length plus one.
bool _fuzzy_in(const std::vector<std::string>& qtoks, const std::string& w);

// The gestalt (Ratcliff/Obershelp) similarity of two texts, 2·M / T over code points: M the
// characters of the matching blocks, T both lengths; 1 for two empty texts.
double similarity(const std::u32string& a, const std::u32string& b);

}  // namespace varokan::analytics
