// The intent rules and the two classification passes.
#include "analytics/question_classify.h"

#include <unicode/unistr.h>

#include <algorithm>

#include "analytics/question_text.h"
#include "store/smart_reports/smart_helpers.h"

namespace varokan::analytics {
namespace {

using KeyWords = std::vector<std::string>;

// A rule scores its base plus its bonuses, and only once all its groups have matched.
struct IntentRule {
    std::string name;
    std::vector<KeyWords> groups;  // every group must match, by any one of its words
    KeyWords extra;                // each bonus word found adds 1
    // Must be above 0 for the rule to win without bonuses, since best_rule takes only scores
    // greater than 0.
    int base = 0;
};

// FIRM, CUST and DEBT are shared by the debt rules and the ranking rules, so a word added here
// changes several intents at once.
const KeyWords FIRM = {"firma", "firmanın", "firmaların", "firmadan", "postavşik", "təchizatçı",
                    "поставщик", "brend"};
const KeyWords CUST = {"alıcı", "müştəri", "klient", "покупател", "клиент"};
const KeyWords DEBT = {"borc", "долг"};

// Takes the list by value, so the shared lists stay as they are.
KeyWords plus_word(KeyWords words, const std::string& more) {
    words.push_back(more);
    return words;
}

// The order of the rules matters, because the earlier one wins a tie. "nəyə diqqət" stands in both
// "problems" and "insights" with base 5, and "problems" answers as it comes first. Bonuses can
// overtake a base: a firm question with a debt word gives "firm_debts" 4, while "top_firms" needs
// three bonus words to reach 5.
const std::vector<IntentRule>& intents() {
    static const std::vector<IntentRule> rules = {
        {"forecast",
         {{"proqnoz", "təxmin", "gözlənilən", "nə qədər satış olacaq", "nə qədər satış olar",
           "satış olar", "ay sonuna", "gələn həftə", "gələn ay", "bitəcək", "nə vaxt bit",
           "neçə günə çatar", "прогноз"}},
         {},
         5},
        {"compare",
         {{"müqayisə", "tutuşdur", "fərq", "keçən ayla", "keçən ay ilə", "ötən ayla",
           "keçən həftə ilə", "keçən illə", "dünənlə", "сравн"}},
         {},
         5},
        {"problems",
         {{"problem", "nə səhv", "itki", "zərər", "anomal", "nəyə diqqət", "проблем",
           "убыт"}},
         {},
         5},
        {"order",
         {{"sifariş", "sifaris", "nə alım", "nə almalı", "nə gətirim", "nə gətirək", "nə alaq",
           "заказ", "nə çatışmır", "almaq lazım"}},
         {},
         5},
        {"price_up",
         {{"qiymət", "qiymətini", "qiyməti", "alış", "цен"},
          {"qaldır", "artır", "artıb", "bahalaş", "dəyiş", "ucuzlaş", "düşüb", "endir",
           "подорож", "повыс"}},
         {},
         5},
        {"insights",
         {{"xülasə", "nə var nə yox", "vəziyyət necədir", "məsləhət", "tövsiyə", "nəyə diqqət",
           "сводк"}},
         {},
         5},
        {"firm_debts", {FIRM, DEBT}, {}, 4},
        {"cust_debts", {plus_word(CUST, "nisyə"), plus_word(DEBT, "nisyə")}, {}, 4},
        {"top_firms",
         {FIRM},
         {"ən çox", "çox satılır", "hansı", "satılan", "sıralama", "больше"},
         2},
        {"top_customers",
         {CUST},
         {"ən çox", "çox", "hansı", "alış-veriş", "alver", "aktiv", "daimi"},
         2},
        {"profit",
         {{"xeyir", "qazanc", "mənfəət", "gəlir", "marja", "sərfəli", "прибыл", "выгод"}},
         {},
         2},
        {"margin", {{"natsenka", "faizlə", "наценк"}}, {}, 3},
        {"dead", {{"satılmayan", "satılmır", "hərəkətsiz", "getmir", "не прода"}}, {}, 3},
        {"low_stock",
         {{"az qalan", "qurtaran", "qurtarır", "bitən mal", "bitir", "minimum", "azalan",
           "заканчива"}},
         {},
         3},
        {"expiry", {{"son tarix", "srok", "vaxtı keç", "срок", "son istifadə"}}, {}, 3},
        {"hourly", {{"saatlara", "saat üzrə", "saatda", "hansı saat", "по час"}}, {}, 3},
        {"weekday", {{"həftənin gün", "həftə günləri", "день недели"}}, {}, 3},
        {"monthly", {{"aylıq", "aylara", "ay üzrə", "aylar", "по месяц"}}, {}, 3},
        {"daily", {{"günlük", "günlərə", "gün üzrə", "hər gün", "по дням", "ежеднев"}}, {}, 3},
        {"cashier", {{"kassir", "satıcı", "işçi", "кассир", "продавец"}}, {}, 2},
        {"payment", {{"nağd", "ödəniş növ", "оплат", "kartla"}}, {}, 2},
        {"category", {{"kateqoriya", "qrup", "категор"}}, {}, 2},
        {"top_products",
         {{"ən çox satılan", "çox satılan", "çox satılır", "satılan mal", "популяр", "ходов",
           "ən çox gedən", "çox gedən", "ən çox satılır"}},
         {},
         2},
        {"summary",
         {{"ümumi satış", "satış nə qədər", "nə qədər satış", "nə qədər satmışıq", "dövriyyə",
           "cəmi satış", "satışımız", "итог", "выручк", "ümumi vəziyyət"}},
         {},
         2},
    };
    return rules;
}

// Lengths and similarities are counted in code points, not UTF-8 bytes, so "ə" is one character.
// moveIndex32 steps over a surrogate pair as a whole, where adding 1 would split it.
std::u32string code_points_of(const std::string& s) {
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    std::u32string out;
    for (int32_t i = 0; i < u.length(); i = u.moveIndex32(i, 1))
        out.push_back(static_cast<char32_t>(u.char32At(i)));
    return out;
}

// The start in each text and the common length; size 0 means that nothing is shared.
struct MatchBlock {
    size_t a = 0, b = 0, size = 0;
};

// The longest common block of a[alo, ahi) and b[blo, bhi): of equal ones the earliest in a,
// then in b.
MatchBlock longest_block(const std::u32string& a, size_t alo, size_t ahi, const std::u32string& b,
                    size_t blo, size_t bhi) {
    MatchBlock best{alo, blo, 0};
    for (size_t i = alo; i < ahi; ++i)
        for (size_t j = blo; j < bhi; ++j) {
            size_t k = 0;
            while (i + k < ahi && j + k < bhi && a[i + k] == b[j + k]) ++k;
            // Strictly greater, so that a later block of equal length doesn't replace the earliest
            // one.
            if (k > best.size) best = {i, j, k};
        }
    return best;
}

// Takes the longest block, then does the same with what lies left of it in both texts and right of
// it in both. Matches therefore keep their order: "abcd" and "bcda" share "bcd", and the "a" left
// over on opposite sides doesn't count, giving 3.
size_t matched_chars(const std::u32string& a, size_t alo, size_t ahi, const std::u32string& b,
               size_t blo, size_t bhi) {
    const MatchBlock m = longest_block(a, alo, ahi, b, blo, bhi);
    // Ends the recursion; otherwise each call works on ranges shortened by the block found.
    if (m.size == 0) return 0;
    return m.size + matched_chars(a, alo, m.a, b, blo, m.b) +
           matched_chars(a, m.a + m.size, ahi, b, m.b + m.size, bhi);
}

// An upper bound of the similarity, cheap to compute: the characters the two texts have in
// common, whatever their order, can at most all be matched.
double common_chars_bound(std::u32string a, std::u32string b) {
    // The copies are sorted so that one walk through both pairs equal characters, a repeated one
    // as often as both texts have it. "abcd" and "bcda" give 1.0 here, while their similarity is 2
    // * 3 / 8 = 0.75.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    size_t common = 0;
    for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++common, ++i, ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    // The texts must not both be empty; fuzzy_hit sees to that by skipping empty keywords and
    // short tokens.
    return 2.0 * static_cast<double>(common) / static_cast<double>(a.size() + b.size());
}

// A keyword as the passes compare it: its search key, and the key's characters for the
// typing-error pass (empty when the keyword is a phrase or too short for it).
struct Keyword {
    std::string key;
    std::u32string fuzzy;
};

Keyword keyword(const std::string& w) {
    Keyword k{smart::K(w), {}};
    const std::u32string chars = code_points_of(k.key);
    // A phrase can't equal a single token, so it is left to the plain search. The length is that
    // of the key, not of the word as written.
    if (chars.size() >= 5 && chars.find(U' ') == std::u32string::npos) k.fuzzy = chars;
    return k;
}

// Points into the static table of intents(), which isn't changed after it is built, so the pointer
// stays valid.
struct KeyedRule {
    const IntentRule* rule;
    std::vector<std::vector<Keyword>> groups;
    std::vector<std::string> extra;  // the bonus words' keys
};

// The rules with their words keyed once, when first used.
const std::vector<KeyedRule>& keyed_rules() {
    // The language guarantees that a local static is initialised once even when several threads
    // arrive together, so later calls just read it.
    static const std::vector<KeyedRule> rules = [] {
        std::vector<KeyedRule> out;
        for (const IntentRule& rule : intents()) {
            KeyedRule k{&rule, {}, {}};
            for (const KeyWords& group : rule.groups) {
                k.groups.emplace_back();
                for (const std::string& w : group) k.groups.back().push_back(keyword(w));
            }
            for (const std::string& w : rule.extra) k.extra.push_back(smart::K(w));
            out.push_back(std::move(k));
        }
        return out;
    }();
    return rules;
}

// The typing-error test of one keyword against the question's tokens as characters.
bool fuzzy_hit(const std::vector<std::u32string>& tokens, const std::u32string& kw) {
    if (kw.empty()) return false;
    for (const std::u32string& token : tokens) {
        // Very short tokens are skipped, as they would resemble too much by chance.
        if (token.size() < 4) continue;
        // Cutting the token keeps a long ending from lowering the score. A keyword of 7 characters
        // at the start of a token of 12 would reach 14 / 19 = 0.74 uncut, but against the 8 kept
        // it reaches 14 / 15 = 0.93.
        const std::u32string t = token.substr(0, kw.size() + 1);
        // the shorter text's length bounds the matched characters
        const double most = 2.0 * static_cast<double>(std::min(t.size(), kw.size())) /
                            static_cast<double>(t.size() + kw.size());
        // The tests run from cheapest to dearest, and the first two are upper bounds, so they
        // reject nothing that similarity would accept. One wrong letter in 7 passes with 12 / 14 =
        // 0.857, one in 5 fails with 8 / 10, but a letter missing from 5 passes with 8 / 9.
        if (most >= 0.85 && common_chars_bound(t, kw) >= 0.85 && similarity(t, kw) >= 0.85) return true;
    }
    return false;
}

// The key is sought anywhere in the question's key, inside longer words too, which is how words
// with endings match. Null tokens leave out the typing-error test.
bool group_matches(const std::vector<Keyword>& group, const std::string& qk,
                   const std::vector<std::u32string>* tokens) {
    for (const Keyword& w : group)
        if (qk.find(w.key) != std::string::npos || (tokens && fuzzy_hit(*tokens, w.fuzzy)))
            return true;
    return false;
}

// One pass over the rules; `tokens` given for the pass that forgives typing errors.
std::optional<std::string> best_rule(const std::string& qk,
                                     const std::vector<std::u32string>* tokens) {
    const IntentRule* best = nullptr;
    int score = 0;
    for (const KeyedRule& rule : keyed_rules()) {
        bool all = true;
        for (const auto& group : rule.groups)
            if (!group_matches(group, qk, tokens)) {
                all = false;
                break;
            }
        if (!all) continue;
        int sc = rule.rule->base;
        // Bonus words are sought as typed in both passes; a misspelt one adds nothing.
        for (const std::string& key : rule.extra) sc += qk.find(key) != std::string::npos ? 1 : 0;
        // Strictly greater, so on equal scores the rule standing earlier in the table is kept.
        if (sc > score) {
            best = rule.rule;
            score = sc;
        }
    }
    if (best == nullptr) return std::nullopt;
    return best->name;
}

}  // namespace

double similarity(const std::u32string& a, const std::u32string& b) {
    const size_t t = a.size() + b.size();
    // Two empty texts count as equal, which also avoids dividing zero by zero.
    if (t == 0) return 1.0;
    return 2.0 * static_cast<double>(matched_chars(a, 0, a.size(), b, 0, b.size())) /
           static_cast<double>(t);
}

// Keys `w` but takes the tokens as they are, so they should come from text already in key form, as
// those in classify do.
bool _fuzzy_in(const std::vector<std::string>& qtoks, const std::string& w) {
    std::vector<std::u32string> tokens;
    for (const std::string& t : qtoks) tokens.push_back(code_points_of(t));
    return fuzzy_hit(tokens, keyword(w).fuzzy);
}

std::optional<std::string> classify(const std::string& q) {
    const std::string qk = smart::K(q);
    // A match without typing errors ends the search, so a merely similar word can't outvote it.
    if (auto hit = best_rule(qk, nullptr)) return hit;
    std::vector<std::u32string> tokens;
    for (const std::string& t : words_of(qk)) tokens.push_back(code_points_of(t));
    // This pass still accepts exact matches, so a rule with two groups can have one word typed
    // correctly and the other with an error.
    return best_rule(qk, &tokens);
}

}  // namespace varokan::analytics
