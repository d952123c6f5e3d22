// The small text functions of the question engine: the synonym phrases appended to a
// question, the period words of a question listed, and the matching key of a supplier,
// customer or product name. Finding and stripping period words is in period_words.h.
//
// Threads: pure functions over constant tables; any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analytics/period_words.h"

namespace varokan::analytics {

// Everyday wordings and the phrases the classifier knows, in order (lower case).
extern const std::vector<std::pair<std::string, std::string>> SYN;

// The legal-form and filler words left out of a name before it is matched (lower case).
extern const std::vector<std::string> LEGAL;


// The question with, for each synonym pair whose wording occurs in the lower-cased question
// while its phrase does not, one blank and the phrase appended. The question keeps its own
// letters; the tests always look at the question as it came in.
std::string normalize(const std::string& q);

// The matching key of a name: lower-cased, split at blanks, quotes, «», ( and ), legal words
// dropped, the rest keyed and every blank removed. Empty for a name of legal words only.
std::string _name_key(const std::string& name);

// Every period phrase (`PERIOD_RX`, period_words.h) of the lower-cased `q`, in order of
// appearance.
std::vector<std::string> period_words(const std::string& q);

// The words of `text` split at runs of white space.
std::vector<std::string> words_of(const std::string& text);

}  // namespace varokan::analytics
