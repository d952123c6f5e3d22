/*
 * Finds two facts in the text of a document: the first currency it names and the number printed on
 * it. The currency search walks the decoded text point by point, trying signs, roubles and letter
 * codes at each place. The number search goes line by line, matches folded lead words such as
 * "invoice" and then reads the printed words behind them. Both stop at the first hit and give an
 * empty string when there is none.
 */
#include "pdf/document_facts.h"

#include <algorithm>
#include <cstdint>
#include <array>
#include <utility>

#include "pdf/text_units.h"

namespace varokan::pdf {

namespace {

// A code counts only in capitals and standing alone, so "try", "COUNTRY" and "EUROPE" do not.
constexpr std::array<std::pair<std::u32string_view, std::string_view>, 14> CODES = {{
    {U"USD", "USD"}, {U"EUR", "EUR"}, {U"CNY", "CNY"}, {U"RMB", "CNY"}, {U"TRY", "TRY"}, {U"TL", "TRY"},
    {U"RUB", "RUB"}, {U"RUR", "RUB"}, {U"AZN", "AZN"}, {U"GBP", "GBP"}, {U"AED", "AED"}, {U"UAH", "UAH"},
    {U"KZT", "KZT"}, {U"GEL", "GEL"},
}};

// Unlike the codes, signs need no word edge, so "5$" and "€20" both count. "¥" is read as CNY; the
// table has no entry for the yen.
constexpr std::array<std::pair<std::u32string_view, std::string_view>, 10> SIGNS = {{
    {U"US$", "USD"}, {U"$", "USD"}, {U"€", "EUR"}, {U"¥", "CNY"}, {U"￥", "CNY"}, {U"元", "CNY"},
    {U"₺", "TRY"}, {U"₽", "RUB"}, {U"₼", "AZN"}, {U"£", "GBP"},
}};

// "руб.", "руб", "рублей", "рубля" in any case, but not "рубашка" (a shirt).
bool roubles_at(const std::u32string& t, size_t i) {
    static const std::u32string stem = U"руб";
    if (t.size() < i + 3) return false;
    for (size_t k = 0; k < 3; ++k)
        if (fold_point(t[i + k]) != stem[k]) return false;
    // After the stem only a non-letter, the end of the text or "л" may follow: "рублей" passes,
    // while "рубашка" fails at its "а".
    return i + 3 >= t.size() || !is_letter(t[i + 3]) || fold_point(t[i + 3]) == U'л';
}

// An index past the end is an edge too. Digits belong to a word, so in "USD2" there is no edge
// after "USD".
bool word_edge(const std::u32string& t, size_t at) {
    return at >= t.size() || !(is_letter(t[at]) || is_digit(t[at]));
}

// The folded words before which a document's number is printed; the last ones may be
// followed by "no", "nr", "number", "#" or "№" in any order.
bool opens_number(const std::vector<std::string>& w, size_t i, size_t& skip) {
    // Built once, on the first call. The leads pass through the same folded_words as the line, so
    // the two sides can be compared token by token.
    static const std::vector<std::vector<std::string>> leads = [] {
        std::vector<std::vector<std::string>> out;
        for (std::string_view p :
             {"order", "purchase order", "po", "invoice", "proforma invoice", "proforma", "pi", "document",
              "doc", "contract", "sifariş", "sifarişin", "qaimə", "hesab faktura", "faktura", "müqavilə", "sənəd",
              "заказ", "заказа", "счет", "счёт", "накладная", "договор", "sipariş", "siparis", "fatura",
              "proforma fatura", "订单", "订单号", "合同号", "单号", "发票号"})
            out.push_back(folded_words(p));
        // Longest first: "proforma invoice" is tried before "proforma", so skip covers both words
        // and the number is looked for after "invoice".
        std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
        return out;
    }();
    for (const auto& lead : leads) {
        if (i + lead.size() > w.size() || !std::equal(lead.begin(), lead.end(), w.begin() + static_cast<long>(i)))
            continue;
        skip = lead.size();
        return true;
    }
    return false;
}

bool has_digit(const std::string& s) { return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); }

// The number itself without the punctuation printed around it ("SO-117," → "SO-117").
std::string bare_number(const std::string& word) {
    std::u32string p = utf8_points(word);
    auto edge = [](char32_t c) { return c == U':' || c == U',' || c == U';' || c == U'.' || c == U'#' ||
                                        c == U'№' || c == U'(' || c == U')' || c == U'"'; };
    while (!p.empty() && edge(p.front())) p.erase(p.begin());
    while (!p.empty() && edge(p.back())) p.pop_back();
    // "No.2024/15" printed as one word.
    for (std::u32string_view lead : {U"No.", U"NO.", U"no.", U"Nr.", U"NR."})
        if (p.size() > lead.size() && std::u32string_view(p).starts_with(lead)) p.erase(0, lead.size());
    // Counted in code points, not bytes. The empty result makes number_on go on to the next lead
    // word of the line.
    if (p.size() > 40) return {};
    return utf8_of(p);
}

bool is_number_word(const std::string& folded) {
    return folded == "no" || folded == "nr" || folded == "number" || folded == "номер" || folded == "nömrə" ||
           folded == "nömrəsi" || folded == "numarası" || folded == "numara";
}

// The first word holding a digit among the few after word `from`, past "No", "#", "№", ":".
std::string number_after(const Line& line, size_t from) {
    // Looks at four words at most. A word with a digit settles the search; one that has no digit
    // and is no number word ends it, so "Invoice date 05.03" yields nothing instead of the date.
    for (size_t w = from; w < line.words.size() && w < from + 4; ++w) {
        const std::string& text = line.words[w].text;
        if (has_digit(text)) return bare_number(text);
        const std::vector<std::string> f = folded_words(text);
        if (!(f.empty() || (f.size() == 1 && is_number_word(f[0])))) break;
    }
    return {};
}

// The number on one line after the first lead word (or a "№") that is followed by one.
std::string number_on(const Line& line) {
    std::vector<std::string> folded;
    // One printed word can fold into several tokens or none. owner leads from a token back to its
    // word, and first_token from a word to its first token, with SIZE_MAX for a word that has
    // none.
    std::vector<size_t> owner, first_token(line.words.size(), SIZE_MAX);
    for (size_t i = 0; i < line.words.size(); ++i) {
        for (std::string& f : folded_words(line.words[i].text)) {
            if (first_token[i] == SIZE_MAX) first_token[i] = folded.size();
            folded.push_back(std::move(f));
            owner.push_back(i);
        }
    }
    // In "Purchase order No 117" the lead matches at word 0 with skip 2; its last token belongs to
    // word 1, so the search starts at word 2, passes "No" and returns "117". A word holding "№" is
    // tried before any lead: "№117" gives its own number, a lone "№" the one after it.
    for (size_t i = 0; i < line.words.size(); ++i) {
        const std::string& text = line.words[i].text;
        std::string n;
        size_t skip = 0;
        if (text.find("№") != std::string::npos)
            n = has_digit(text) ? bare_number(text) : number_after(line, i + 1);
        else if (first_token[i] != SIZE_MAX && opens_number(folded, first_token[i], skip))
            n = number_after(line, owner[first_token[i] + skip - 1] + 1);
        if (!n.empty()) return n;
    }
    return {};
}

}  // namespace

// The place in the text decides, not the order of the tables: "EUR 50 / $60" gives EUR.
std::string first_currency(std::string_view text) {
    const std::u32string t = utf8_points(text);
    for (size_t i = 0; i < t.size(); ++i) {
        // Signs come before the edge test below, because they often touch the amount, as in
        // "100€".
        for (const auto& [sign, code] : SIGNS)
            if (t.compare(i, sign.size(), sign) == 0) return std::string(code);
        // Roubles and letter codes have to begin a word; the start of the text counts as such a
        // place.
        if (i > 0 && !word_edge(t, i - 1)) continue;
        if (roubles_at(t, i)) return "RUB";
        for (const auto& [mark, code] : CODES)
            if (t.compare(i, mark.size(), mark) == 0 && word_edge(t, i + mark.size())) return std::string(code);
    }
    return {};
}

// Pages and lines are read in the order given, so a number on an earlier page wins over later
// ones.
std::string document_number(const std::vector<std::vector<Line>>& pages) {
    for (const auto& lines : pages)
        for (const Line& line : lines)
            if (std::string n = number_on(line); !n.empty()) return n;
    return {};
}

}  // namespace varokan::pdf
