#include "app/screens/receiving/match_rank.h"

#include <string_view>
#include <vector>

#include "store/product_fields.h"
#include "store/text_fold.h"

namespace varokan::app {

namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool contains_text(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// Word separators of a name: white space and ( [ - _ / , . " '. Closing brackets stay
// with their word ("Limon)").
bool separator(unsigned char c) {
    switch (c) {
        case ' ': case '\t': case '\n': case '\r': case '\v': case '\f':
        case '(': case '[': case '-': case '_': case '/': case ',': case '.': case '"': case '\'':
            return true;
        default:
            return false;
    }
}

std::vector<std::string> words_of(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (char c : name) {
        if (separator(static_cast<unsigned char>(c))) {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The text begins `s` in lower case, or (with a search key) by search key.
bool begins(const std::string& s, const std::string& ql, const std::string& kq) {
    return starts_with(pylower(s), ql) || (!kq.empty() && starts_with(skey(s), kq));
}

// The product's barcode text; "" when it cannot be built.
std::string codes_of(const Record& product) {
    try {
        return bc_text(product);
    } catch (const std::exception&) {
        return text_of(member(product, "barcode"));
    }
}

}  // namespace

std::optional<MatchRank> find_rank(const Record& name_value, const std::string& codes, const std::string& series,
                                   const std::string& text) {
    const std::string name = text_of(name_value);  // a number as its text, null as ""
    const std::string ql = pylower(trim(text));
    const std::string kq = skey(text);
    if (begins(name, ql, kq)) return MatchRank::NameStart;
    for (const std::string& word : words_of(name))
        if (begins(word, ql, kq)) return MatchRank::WordStart;
    if (contains_text(pylower(codes), ql) || contains_text(pylower(series), ql)) return MatchRank::Code;
    if (nmatch(text, name_value)) return MatchRank::Inside;
    return std::nullopt;
}

std::optional<MatchRank> _recv_find_rank(const ReceivingLine& ln, const std::string& text) {
    return find_rank(member(ln.product, "name"), codes_of(ln.product), "", text);
}

bool _recv_find_match(const ReceivingLine& ln, const std::string& text) {
    if (nmatch(text, member(ln.product, "name"))) return true;
    const std::string ql = pylower(trim(text));
    if (ql.empty()) return false;
    // Codes in any letter case: "ab12" finds "AB12".
    return contains_text(pylower(codes_of(ln.product)), ql);
}

}  // namespace varokan::app
