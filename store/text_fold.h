// Text folding for search and matching: Unicode lower case, the search key that makes
// Cyrillic, lower-case Latin and capitalised Latin spellings of one name meet, the
// category key, and the small whitespace and code point helpers other modules share.
//
// All texts are UTF-8. Whitespace means what Python's str.isspace() accepts (ASCII
// \t \n \v \f \r, U+001C..U+001F, space, U+0085, U+00A0, U+1680, U+2000..U+200A,
// U+2028, U+2029, U+202F, U+205F, U+3000). Every function is safe to call from
// several threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/record.h"

namespace varokan {

// Unicode default full lower case without language tailoring, as Python's str.lower():
// "I" -> "i", "İ" -> "i" + U+0307, "ƏLİ" -> "əli̇", "IŞIQ" -> "işiq".
// Pure ASCII input takes a fast path.
std::string pylower(const std::string& utf8);

// Unicode default full upper case without language tailoring, as Python's str.upper():
// "i" and "ı" -> "I", "ə" -> "Ə", "ß" -> "SS". Pure ASCII input takes a fast path;
// ill-formed input comes back unchanged.
std::string pyupper(const std::string& utf8);

// Python's repr() of a float: the shortest digits that read back as the same number, a
// whole number with ".0" (2 → "2.0", 1.25 → "1.25"), fixed notation for decimal exponents
// -4..15, else d.ddde+XX.
std::string py_float_str(double d);

// Upper case for a person to read, the Azerbaijani way (ICU's "az" locale): "i" -> "İ",
// "ı" -> "I", "şirinlik" -> "ŞİRİNLİK", "ığdır" -> "IĞDIR". Shop names on receipts and
// reports, headings and captions go through this; codes and numbers that are matched
// again later keep pyupper. Ill-formed input comes back unchanged.
std::string az_upper(const std::string& utf8);

// Azerbaijani-aware fold: İ and I become i, the text is lower-cased, "i" + U+0307 and
// dotless ı become i, whitespace runs become one space and the ends are trimmed.
// "  İÇKİ   Su" -> "içki su"; "IŞIQ" and "ışıq" -> "işiq".
std::string sfold(const std::string& text);

// Search key: lower case, Cyrillic and Azerbaijani letters spelt with Latin a..z,
// everything but letters, digits, underscore and whitespace removed, digraphs reduced
// (sh->s, ch->c, zh->j, kh->x, ts->c, ks->x, h->x, mq->mg, w->v, q->k, yu->u, ya->a,
// iy->i, yi->i), runs of one repeated letter a..z merged. Whitespace is kept as it is.
// "шоколад", "shokolad" and "Şokolad" all give "sokolad".
// Results are kept in an LRU cache of the 65536 most recently used texts.
std::string skey(const std::string& text);

// Does query `q` find product name `name`? An empty query finds everything; else a
// plain lower-case substring test, then (when the query has a non-blank key) a search
// key substring test. The query is not trimmed: "sok " needs a space after the word.
bool nmatch(const std::string& q, const std::string& name);
// The same for a stored value: a text as it is, a number as Python's str() writes it
// (42 -> "42", 1.5 -> "1.5"), null as the empty text.
bool nmatch(const std::string& q, const Record& name);
// A literal or C text as name (this overload keeps such calls unambiguous).
inline bool nmatch(const std::string& q, const char* name) { return nmatch(q, std::string(name)); }

// A product name folded once for many searches: its lower case and its search key.
struct FoldedName {
    std::string lower, key;
};
// The folded form of a stored name value: a text as it is, a number as Python's str()
// writes it, null as the empty text (the name nmatch() would test).
FoldedName fold_name(const Record& name);

// A search text prepared once for many names: `finds` answers what nmatch() answers for
// the same query and name, without folding the name again.
class NameQuery {
  public:
    NameQuery() = default;
    explicit NameQuery(const std::string& q);
    bool finds(const FoldedName& name) const { return in_lower(name.lower) || in_key(name.key); }
    // The two halves of the test: the lower-case query in a lower-case name, and (when the
    // query's key is not blank) its search key in a name's key.
    bool in_lower(std::string_view lower) const {
        return lower.find(lower_) != std::string_view::npos;
    }
    bool has_key() const { return !key_blank_; }
    bool in_key(std::string_view key) const {
        return !key_blank_ && key.find(key_) != std::string_view::npos;
    }

  private:
    std::string lower_, key_;
    bool key_blank_ = true;
};

// Category key: Azerbaijani letters and case folded (ə->e, ı/I->i, ö->o, ü->u, ş->s,
// ç->c, ğ->g), everything but letters and numeric characters turned into single spaces.
// "SÜD-MƏHSULLARI" -> "sud mehsullari"; "Şirniyyat №2" -> "sirniyyat 2".
std::string category_key(const std::string& text);
// The same for a stored value; null gives "".
std::string category_key(const Record& value);
inline std::string category_key(const char* text) { return category_key(std::string(text)); }

// Every run of whitespace becomes one space; the ends are trimmed (Python " ".join(s.split())).
std::string collapse_spaces(const std::string& text);

// Whitespace removed at both ends, as Python's str.strip().
std::string trim(const std::string& text);

// Whether `text` is not empty and holds ASCII digits only (a code, a date part).
bool all_digits(std::string_view text);

// ASCII blanks (space, \t \n \v \f \r) removed at both ends and nothing else: for
// numbers, codes and settings where every other character must stay as it is.
std::string trim_ascii(std::string_view text);

// The code point that starts at byte `at` of a UTF-8 text; `at` moves past it. An
// ill-formed or cut sequence gives U+FFFD and moves past its ill-formed start (at least
// one byte), as ICU's U8_NEXT reads it. `at` must be before the end.
char32_t next_code_point(std::string_view utf8, size_t& at);

// `bytes` as well-formed UTF-8: each ill-formed or cut sequence becomes U+FFFD, read as
// next_code_point reads it (text that came from another computer).
std::string valid_utf8(std::string_view bytes);

// Number of code points of a UTF-8 text.
size_t char_count(const std::string& utf8);

// The first `n` code points of a UTF-8 text (all of it when it is shorter).
std::string cut_chars(const std::string& utf8, size_t n);

// Number of texts held in skey's cache now (for tests and diagnostics).
size_t skey_cache_size();

// Only the letters and numeric characters of a text, of any script (Python's str.isalnum()
// per character), in their order: "ab-12 cd" gives "ab12cd".
std::string letters_and_numbers(const std::string& utf8);

}  // namespace varokan
