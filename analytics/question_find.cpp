// Name finding. The question's key loses its blanks, so "Sahil market" in two words still
// meets «Sahil Market» MMC, but a name key must begin where a word of the question begins:
// a supplier "Ana" is not found inside "banan".
#include "analytics/question_find.h"

#include "analytics/question_text.h"
#include "store/text_fold.h"

namespace varokan::analytics {
namespace {

// The question key without blanks, and the byte offsets in it where its words begin.
struct QuestionKey {
    std::string joined;
    std::vector<size_t> starts;
    std::vector<std::string> words;  // the words of four or more characters
};

QuestionKey question_key(const std::string& q) {
    QuestionKey out;
    for (std::string& w : words_of(smart::K(q))) {
        out.starts.push_back(out.joined.size());
        out.joined += w;
        if (char_count(w) >= 4) out.words.push_back(std::move(w));
    }
    return out;
}

bool begins_a_word(const QuestionKey& qk, const std::string& key) {
    for (size_t at : qk.starts)
        if (qk.joined.compare(at, key.size(), key) == 0) return true;
    return false;
}

// The first word of four or more characters of the name's key without its legal words.
std::string first_word(const std::string& name) {
    std::string kept;
    for (const std::string& piece : words_of(pylower(name))) {
        bool legal = false;
        for (const std::string& w : LEGAL) legal = legal || w == piece;
        if (!legal) kept += (kept.empty() ? "" : " ") + piece;
    }
    for (const std::string& w : words_of(smart::K(kept)))
        if (char_count(w) >= 4) return w;
    return "";
}

}  // namespace

std::optional<NamedParty> _find(const std::vector<NamedParty>& rows, const std::string& q,
                                size_t min_len) {
    const QuestionKey qk = question_key(q);
    const NamedParty* best = nullptr;
    double score = 0;
    for (const NamedParty& row : rows) {
        const std::string key = _name_key(row.name);
        const double len = static_cast<double>(char_count(key));
        if (!key.empty() && char_count(key) >= min_len && len > score && begins_a_word(qk, key)) {
            best = &row;
            score = len;
        }
        if (best != nullptr) continue;
        const std::string fw = first_word(row.name);
        if (fw.empty()) continue;
        for (const std::string& w : qk.words)
            if (w.compare(0, fw.size(), fw) == 0) {
                best = &row;
                score = static_cast<double>(char_count(fw)) - 0.5;
                break;
            }
    }
    if (best == nullptr) return std::nullopt;
    return *best;
}

}  // namespace varokan::analytics
