// Text folding: lower case, search key, category key and whitespace helpers.
// Case mapping and character categories come from ICU (root locale, no tailoring).
#include "store/text_fold.h"
#include "store/text_spaces.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace varokan {
namespace {

// ---------------------------------------------------------------- characters

constexpr bool ascii_space(unsigned char b) {
    return (b >= 0x09 && b <= 0x0D) || (b >= 0x1C && b <= 0x20);
}

// Python's str.isspace(): bidirectional class WS, B or S, or category Zs.
constexpr bool py_space(UChar32 c) {
    if (c < 0x80) return c >= 0 && ascii_space(static_cast<unsigned char>(c));
    switch (c) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

constexpr bool ascii_alnum(unsigned char b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

constexpr char ascii_lower(unsigned char b) {
    return static_cast<char>(b >= 'A' && b <= 'Z' ? b | 0x20 : b);
}

// A letter (Lu, Ll, Lt, Lm, Lo) or a character with a numeric value (Nd, Nl, No and
// the ideographs with numeric values): Python's str.isalnum().
bool letter_or_numeric(UChar32 c) {
    if (c < 0x80) return c >= 0 && ascii_alnum(static_cast<unsigned char>(c));
    switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
            return true;
        default:
            return u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    }
}

bool all_ascii(std::string_view s) {
    unsigned char acc = 0;
    for (unsigned char b : s) acc |= b;
    return acc < 0x80;
}

void append_cp(std::string& out, UChar32 c) {
    char buf[U8_MAX_LENGTH];
    size_t n = 0;
    U8_APPEND_UNSAFE(buf, n, c);
    out.append(buf, n);
}

// The next code point of `s` from byte `i` (advanced past it); negative when ill-formed.
inline UChar32 next_cp(const char* s, size_t& i, size_t n) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    return c;
}

// Replaces every `pat` (1 or 2 bytes) with `rep` (not longer), left to right without
// overlap, as Python's str.replace; works in place.
void replace_all(std::string& s, std::string_view pat, std::string_view rep) {
    size_t next = s.find(pat);
    if (next == std::string::npos) return;
    char* d = s.data();
    size_t w = next, r = next;
    do {
        if (next > r) {
            std::memmove(d + w, d + r, next - r);
            w += next - r;
        }
        std::memcpy(d + w, rep.data(), rep.size());
        w += rep.size();
        r = next + pat.size();
        next = s.find(pat, r);
    } while (next != std::string::npos);
    std::memmove(d + w, d + r, s.size() - r);
    w += s.size() - r;
    s.resize(w);
}

// ---------------------------------------------------------------- lower case

// Full lower case of the root locale through ICU's case mapper (for Final_Sigma context).
void icu_lower_into(std::string_view in, std::string& out) {
    out.clear();
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(in.size()) + 8);
    UErrorCode err = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(in.data(), static_cast<int32_t>(in.size())),
                              sink, nullptr, err);
    if (U_FAILURE(err)) out.assign(in.data(), in.size());
}

// Python's str.lower() of `in` into `out` (its capacity is reused).
// The root locale's full lower case is the simple per-character mapping except for
// U+0130 (-> i + U+0307) and the context-dependent capital sigma U+03A3; texts with a
// capital sigma go through ICU's full case mapper. Ill-formed bytes are copied as they are.
void lower_into(std::string_view in, std::string& out) {
    const size_t n = in.size();
    const char* p = in.data();
    if (all_ascii(in)) {
        out.resize(n);
        char* d = out.data();
        for (size_t i = 0; i < n; ++i) d[i] = ascii_lower(static_cast<unsigned char>(p[i]));
        return;
    }
    if (in.find("\xCE\xA3") != std::string_view::npos) {
        icu_lower_into(in, out);
        return;
    }
    out.clear();
    out.reserve(n + 8);
    size_t i = 0;
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            out.push_back(ascii_lower(b));
            ++i;
            continue;
        }
        size_t start = i;
        UChar32 c = next_cp(p, i, n);
        if (c == 0x130) {
            out.append("i\xCC\x87");
            continue;
        }
        UChar32 l = c < 0 ? c : u_tolower(c);
        if (l == c)
            out.append(p + start, i - start);
        else
            append_cp(out, l);
    }
}

// Lower case the Azerbaijani way (ICU's "az" locale: "I" -> "ı", "İ" -> "i") into `out`.
// ASCII takes the plain fast path: the callers fold "ı" and "i" together anyway.
void az_lower_into(std::string_view in, std::string& out) {
    if (all_ascii(in)) {
        lower_into(in, out);
        return;
    }
    out.clear();
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(in.size()) + 8);
    UErrorCode err = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("az", 0, icu::StringPiece(in.data(), static_cast<int32_t>(in.size())),
                              sink, nullptr, err);
    if (U_FAILURE(err)) lower_into(in, out);
}

// " ".join(s.split()) appended to `out`.
void collapse_into(std::string_view s, std::string& out) {
    const char* p = s.data();
    const size_t n = s.size();
    bool pending = false;
    size_t i = 0;
    while (i < n) {
        size_t start = i;
        unsigned char b = static_cast<unsigned char>(p[i]);
        bool space;
        if (b < 0x80) {
            space = ascii_space(b);
            ++i;
        } else {
            space = py_space(next_cp(p, i, n));
        }
        if (space) {
            pending = !out.empty();
            continue;
        }
        if (pending) {
            out.push_back(' ');
            pending = false;
        }
        out.append(p + start, i - start);
    }
}

// ---------------------------------------------------------------- search key

// Replacement of a lower-case letter by the _SK_CYR table; nullptr when not in it.
const char* sk_cyr(UChar32 c) {
    switch (c) {
        case 0x0430:
            return "a";  // а
        case 0x0431:
            return "b";  // б
        case 0x0432:
            return "v";  // в
        case 0x0433:
            return "g";  // г
        case 0x0491:
            return "g";  // ґ
        case 0x0434:
            return "d";  // д
        case 0x0435:
            return "e";  // е
        case 0x0451:
            return "e";  // ё
        case 0x0454:
            return "e";  // є
        case 0x0436:
            return "j";  // ж
        case 0x0437:
            return "z";  // з
        case 0x0438:
            return "i";  // и
        case 0x0456:
            return "i";  // і
        case 0x0457:
            return "i";  // ї
        case 0x0439:
            return "y";  // й
        case 0x043A:
            return "k";  // к
        case 0x043B:
            return "l";  // л
        case 0x043C:
            return "m";  // м
        case 0x043D:
            return "n";  // н
        case 0x043E:
            return "o";  // о
        case 0x043F:
            return "p";  // п
        case 0x0440:
            return "r";  // р
        case 0x0441:
            return "s";  // с
        case 0x0442:
            return "t";  // т
        case 0x0443:
            return "u";  // у
        case 0x045E:
            return "u";  // ў
        case 0x0444:
            return "f";  // ф
        case 0x0445:
            return "x";  // х
        case 0x04BB:
            return "x";  // һ
        case 0x0446:
            return "c";  // ц
        case 0x0447:
            return "c";  // ч
        case 0x0448:
            return "s";  // ш
        case 0x0449:
            return "s";  // щ
        case 0x044A:
            return "";  // ъ
        case 0x044B:
            return "i";  // ы
        case 0x044C:
            return "";  // ь
        case 0x044D:
            return "e";  // э
        case 0x044E:
            return "yu";  // ю
        case 0x044F:
            return "ya";  // я
        case 0x04D9:
            return "e";  // ә
        case 0x0493:
            return "g";  // ғ
        case 0x049D:
            return "g";  // ҝ
        case 0x04E9:
            return "o";  // ө
        case 0x04AF:
            return "u";  // ү
        case 0x04B9:
            return "c";  // ҹ
        case 0x0458:
            return "y";  // ј
        case 0x0131:
            return "i";  // ı
        case 0x0259:
            return "e";  // ə
        case 0x015F:
            return "s";  // ş
        case 0x00E7:
            return "c";  // ç
        case 0x011F:
            return "g";  // ğ
        case 0x00F6:
            return "o";  // ö
        case 0x00FC:
            return "u";  // ü
        default:
            return nullptr;
    }
}

struct Digraph {
    std::string_view from, to;
};
constexpr Digraph kDigraphs[] = {
    {"sh", "s"},  {"ch", "c"}, {"zh", "j"}, {"kh", "x"}, {"ts", "c"}, {"ks", "x"}, {"h", "x"},
    {"mq", "mg"}, {"w", "v"},  {"q", "k"},  {"yu", "u"}, {"ya", "a"}, {"iy", "i"}, {"yi", "i"},
};

// The search key of `text` into `key`, and its lower case into `lower` (left empty for
// pure ASCII texts, whose lower case is cheap to make again).
void skey_compute(const std::string& text, std::string& lower, std::string& key) {
    key.clear();
    lower.clear();
    if (text.empty()) return;
    const bool ascii = all_ascii(text);
    thread_local std::string ascii_low;
    std::string& low = ascii ? ascii_low : lower;
    lower_into(text, low);
    key.reserve(low.size());
    const char* p = low.data();
    const size_t n = low.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = static_cast<unsigned char>(p[i]);
        if (b < 0x80) {
            if (ascii_alnum(b) || b == '_' || ascii_space(b)) key.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        size_t start = i;
        UChar32 c = next_cp(p, i, n);
        if (c < 0) continue;  // ill-formed bytes are dropped
        if (const char* rep = sk_cyr(c)) {
            key.append(rep);
        } else if (letter_or_numeric(c) || py_space(c)) {
            key.append(p + start, i - start);
        }
    }
    for (const Digraph& d : kDigraphs) {
        if (d.from.size() == 1) {
            for (char& ch : key)
                if (ch == d.from[0]) ch = d.to[0];
        } else {
            replace_all(key, d.from, d.to);
        }
    }
    // ([a-z])\1+ -> \1
    size_t w = 0;
    for (size_t r = 0; r < key.size(); ++r) {
        char ch = key[r];
        if (w > 0 && ch >= 'a' && ch <= 'z' && key[w - 1] == ch) continue;
        key[w++] = ch;
    }
    key.resize(w);
}

// LRU cache text -> (search key, lower case), shared by all threads under one mutex.
//
// Entries live in one vector, each in a single heap block (text, key, lower case one
// after another), found through an open-addressing table of (hash bits, index) slots.
// Recency is exact LRU kept without a linked list: every use gives the entry a new stamp
// and appends (index, stamp) to a queue in stamp order; the first queue item whose stamp
// is still its entry's stamp is the least recently used. A use thus writes two small
// arrays instead of relinking three scattered list nodes.
class SkeyCache {
  public:
    static constexpr size_t kCapacity = 65536;

    SkeyCache() : slots_(kSlots, 0) {
        entries_.reserve(kCapacity);
        stamps_.reserve(kCapacity);
        uses_.reserve(kMaxUses);
    }

    // Calls f(key, lower) for `text` under the lock (lower is empty for ASCII texts),
    // computing and caching the key when it is not cached; returns what f returns.
    template <class F>
    bool with(const std::string& text, F&& f) {
        const uint64_t hash = std::hash<std::string_view>()(text);
        {
            std::lock_guard<std::mutex> lock(mu_);
            uint32_t idx = find(text, hash);
            if (idx != kNone) {
                touch(idx);
                const Entry& e = entries_[idx];
                return f(e.key(), e.lower());
            }
        }
        thread_local std::string lower, key;
        skey_compute(text, lower, key);
        bool result = f(std::string_view(key), std::string_view(lower));
        if (text.size() <= kMaxText) {
            std::lock_guard<std::mutex> lock(mu_);
            uint32_t idx = find(text, hash);
            if (idx != kNone)
                touch(idx);
            else
                insert(text, hash, key, lower);
        }
        return result;
    }

    size_t size() {
        std::lock_guard<std::mutex> lock(mu_);
        return entries_.size();
    }

  private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kSlots = kCapacity * 2;  // load factor at most 1/2
    static constexpr uint64_t kMask = kSlots - 1;
    static constexpr size_t kMaxText = size_t{1} << 20;  // longer texts are not cached
    static constexpr size_t kMaxUses = 2 * kCapacity + 1024;
    static_assert((kSlots & kMask) == 0, "slot count must be a power of two");

    struct Entry {
        std::string blob;  // text, key, lower case
        uint32_t text_len = 0, key_len = 0;
        uint64_t hash = 0;
        std::string_view text() const { return {blob.data(), text_len}; }
        std::string_view key() const { return {blob.data() + text_len, key_len}; }
        std::string_view lower() const {
            return {blob.data() + text_len + key_len, blob.size() - text_len - key_len};
        }
    };
    struct Use {
        uint32_t idx;
        uint64_t stamp;
    };

    // A slot holds (low 32 bits of the hash) << 32 | (index + 1); 0 is a free slot.
    static uint64_t slot_of(uint64_t hash, uint32_t idx) {
        return (hash & 0xFFFFFFFFu) << 32 | (static_cast<uint64_t>(idx) + 1);
    }
    static uint32_t slot_idx(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
    static uint64_t slot_home(uint64_t slot) { return (slot >> 32) & kMask; }

    uint32_t find(std::string_view text, uint64_t hash) const {
        const uint64_t tag = hash & 0xFFFFFFFFu;
        for (uint64_t i = hash & kMask;; i = (i + 1) & kMask) {
            const uint64_t slot = slots_[i];
            if (slot == 0) return kNone;
            if ((slot >> 32) == tag) {
                const Entry& e = entries_[slot_idx(slot)];
                if (e.hash == hash && e.text() == text) return slot_idx(slot);
            }
        }
    }

    void touch(uint32_t idx) {
        if (stamps_[idx] == clock_) return;  // already the most recent
        stamps_[idx] = ++clock_;
        if (uses_.size() >= kMaxUses) compact_uses();  // keeps at most kCapacity items
        uses_.push_back(Use{idx, clock_});
    }

    // Drops the queue items that are no longer their entry's last use.
    void compact_uses() {
        size_t w = 0;
        for (size_t r = head_; r < uses_.size(); ++r)
            if (stamps_[uses_[r].idx] == uses_[r].stamp) uses_[w++] = uses_[r];
        uses_.resize(w);
        head_ = 0;
    }

    void erase_slot_of(uint32_t idx, uint64_t hash) {
        uint64_t i = hash & kMask;
        while (slots_[i] == 0 || slot_idx(slots_[i]) != idx) i = (i + 1) & kMask;
        // Backward-shift deletion keeps every probe chain unbroken.
        for (uint64_t j = (i + 1) & kMask; slots_[j] != 0; j = (j + 1) & kMask) {
            const uint64_t home = slot_home(slots_[j]);
            if (((j - home) & kMask) >= ((j - i) & kMask)) {
                slots_[i] = slots_[j];
                i = j;
            }
        }
        slots_[i] = 0;
    }

    void insert(const std::string& text, uint64_t hash, const std::string& key,
                const std::string& lower) {
        uint32_t idx;
        if (entries_.size() < kCapacity) {
            idx = static_cast<uint32_t>(entries_.size());
            entries_.emplace_back();
            stamps_.push_back(0);
        } else {
            for (;;) {  // the least recently used entry
                const Use u = uses_[head_++];
                if (stamps_[u.idx] == u.stamp) {
                    idx = u.idx;
                    break;
                }
            }
            erase_slot_of(idx, entries_[idx].hash);
        }
        Entry& e = entries_[idx];
        const size_t need = text.size() + key.size() + lower.size();
        if (e.blob.capacity() > 4 * need + 64) std::string().swap(e.blob);  // don't hoard
        e.blob.clear();
        e.blob.reserve(need);
        e.blob.append(text).append(key).append(lower);
        e.text_len = static_cast<uint32_t>(text.size());
        e.key_len = static_cast<uint32_t>(key.size());
        e.hash = hash;
        uint64_t i = hash & kMask;
        while (slots_[i] != 0) i = (i + 1) & kMask;
        slots_[i] = slot_of(hash, idx);
        stamps_[idx] = 0;  // so that touch() records the use
        touch(idx);
    }

    std::mutex mu_;
    std::vector<Entry> entries_;
    std::vector<uint64_t> slots_;   // kSlots slots
    std::vector<uint64_t> stamps_;  // last use of each entry
    std::vector<Use> uses_;         // uses in stamp order from head_, stale ones included
    size_t head_ = 0;
    uint64_t clock_ = 1;  // stamp 0 means never used
};

SkeyCache& skey_cache() {
    static SkeyCache* cache = new SkeyCache();  // never destroyed: usable until exit
    return *cache;
}

// ---------------------------------------------------------------- values

}  // namespace

std::string py_float_str(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    std::string out;
    if (!s.empty() && s[0] == '-') {
        out.push_back('-');
        s.remove_prefix(1);
    }
    size_t epos = s.find('e');
    std::string digits;
    for (char ch : s.substr(0, epos))
        if (ch != '.') digits.push_back(ch);
    int exp = 0;
    std::from_chars(s.data() + epos + 1 + (s[epos + 1] == '+' ? 1 : 0), s.data() + s.size(), exp);
    const int nd = static_cast<int>(digits.size());
    if (exp >= -4 && exp < 16) {
        if (exp >= 0) {
            if (nd <= exp + 1) {
                out += digits;
                out.append(static_cast<size_t>(exp + 1 - nd), '0');
                out += ".0";
            } else {
                out.append(digits, 0, static_cast<size_t>(exp + 1));
                out.push_back('.');
                out.append(digits, static_cast<size_t>(exp + 1));
            }
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-exp - 1), '0');
            out += digits;
        }
    } else {
        out.push_back(digits[0]);
        if (nd > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.push_back(exp < 0 ? '-' : '+');
        int a = exp < 0 ? -exp : exp;
        if (a < 10) out.push_back('0');
        out += std::to_string(a);
    }
    return out;
}

namespace {

// Text of a value as Python's str() writes it; null gives "".
std::string py_str(const Record& v) {
    switch (v.type()) {
        case Record::value_t::null:
            return {};
        case Record::value_t::string:
            return v.get_ref<const std::string&>();
        case Record::value_t::boolean:
            return v.get<bool>() ? "True" : "False";
        case Record::value_t::number_integer:
            return std::to_string(v.get<std::int64_t>());
        case Record::value_t::number_unsigned:
            return std::to_string(v.get<std::uint64_t>());
        case Record::value_t::number_float:
            return py_float_str(v.get<double>());
        default:
            return v.dump();
    }
}

// The query of the last nmatch call of this thread, prepared once for all rows.
struct PreparedQuery {
    bool valid = false;
    std::string text;
    NameQuery query;
};

const NameQuery& prepare(const std::string& q) {
    thread_local PreparedQuery pq;
    if (!pq.valid || pq.text != q) {
        pq.valid = false;
        pq.text = q;
        pq.query = NameQuery(q);
        pq.valid = true;
    }
    return pq.query;
}

}  // namespace

// ---------------------------------------------------------------- public

std::string pylower(const std::string& utf8) {
    std::string out;
    lower_into(utf8, out);
    return out;
}

// ICU's full upper case of a UTF-8 text in `locale` ("" for no tailoring); the text as it
// is when ICU refuses it.
static std::string icu_upper(const std::string& utf8, const char* locale) {
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(utf8.size()) + 8);
    UErrorCode err = U_ZERO_ERROR;
    icu::CaseMap::utf8ToUpper(
        locale, 0, icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())), sink,
        nullptr, err);
    return U_FAILURE(err) ? utf8 : out;
}

std::string pyupper(const std::string& utf8) {
    std::string out;
    if (all_ascii(utf8)) {
        out = utf8;
        for (char& ch : out)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return out;
    }
    return icu_upper(utf8, "");
}

std::string az_upper(const std::string& utf8) {
    if (all_ascii(utf8) && utf8.find('i') == std::string::npos) return pyupper(utf8);
    return icu_upper(utf8, "az");
}

std::string sfold(const std::string& text) {
    if (text.empty()) return {};
    std::string low;
    az_lower_into(text, low);
    replace_all(low, "i\xCC\x87", "i");
    replace_all(low, "\xC4\xB1", "i");  // ı
    std::string out;
    out.reserve(low.size());
    collapse_into(low, out);
    return out;
}

std::string skey(const std::string& text) {
    std::string out;
    if (text.empty()) return out;
    skey_cache().with(text, [&out](std::string_view key, std::string_view) {
        out.assign(key);
        return true;
    });
    return out;
}

NameQuery::NameQuery(const std::string& q) : lower_(pylower(q)), key_(skey(q)) {
    key_blank_ = trim(key_).empty();
}

FoldedName fold_name(const Record& name) {
    const std::string text = name.is_string() ? name.get_ref<const std::string&>() : py_str(name);
    return FoldedName{pylower(text), skey(text)};
}

bool nmatch(const std::string& q, const std::string& name) {
    if (q.empty()) return true;
    const NameQuery& pq = prepare(q);
    if (all_ascii(name)) {
        // Plain test without the cache: the lower case of ASCII is made in place.
        thread_local std::string low;
        lower_into(name, low);
        if (pq.in_lower(low)) return true;
        if (!pq.has_key() || name.empty()) return false;
        return skey_cache().with(name, [&pq](std::string_view key, std::string_view) {
            return pq.in_key(key);
        });
    }
    // One cache visit serves both tests: the entry keeps the lower case too.
    return skey_cache().with(name, [&pq](std::string_view key, std::string_view lower) {
        return pq.in_lower(lower) || pq.in_key(key);
    });
}

bool nmatch(const std::string& q, const Record& name) {
    if (name.is_string()) return nmatch(q, name.get_ref<const std::string&>());
    return nmatch(q, py_str(name));
}

std::string category_key(const std::string& text) {
    if (text.empty()) return {};
    std::string low;
    az_lower_into(text, low);
    std::string out;
    out.reserve(low.size());
    const char* p = low.data();
    const size_t n = low.size();
    bool pending = false;
    size_t i = 0;
    while (i < n) {
        size_t start = i;
        UChar32 c = next_cp(p, i, n);
        if (c == 0x307) continue;
        char rep = 0;
        switch (c) {
            case 0x0259:
                rep = 'e';
                break;  // ə
            case 0x0131:
                rep = 'i';
                break;  // ı
            case 0x00F6:
                rep = 'o';
                break;  // ö
            case 0x00FC:
                rep = 'u';
                break;  // ü
            case 0x015F:
                rep = 's';
                break;  // ş
            case 0x00E7:
                rep = 'c';
                break;  // ç
            case 0x011F:
                rep = 'g';
                break;  // ğ
            default:
                break;
        }
        if (!rep && !letter_or_numeric(c)) {
            pending = !out.empty();
            continue;
        }
        if (pending) {
            out.push_back(' ');
            pending = false;
        }
        if (rep)
            out.push_back(rep);
        else
            out.append(p + start, i - start);
    }
    return out;
}

std::string category_key(const Record& value) {
    if (value.is_string()) return category_key(value.get_ref<const std::string&>());
    return category_key(py_str(value));
}

bool is_py_space(char32_t c) { return py_space(static_cast<UChar32>(c)); }

std::string collapse_spaces(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    collapse_into(text, out);
    return out;
}

bool all_digits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string trim_ascii(std::string_view text) {
    const char* blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

char32_t next_code_point(std::string_view utf8, size_t& at) {
    const UChar32 c = next_cp(utf8.data(), at, utf8.size());
    return c < 0 ? 0xFFFD : static_cast<char32_t>(c);
}

std::string trim(const std::string& text) {
    const char* p = text.data();
    const size_t n = text.size();
    size_t first = n, last = 0, i = 0;
    while (i < n) {
        size_t start = i;
        unsigned char b = static_cast<unsigned char>(p[i]);
        bool space;
        if (b < 0x80) {
            space = ascii_space(b);
            ++i;
        } else {
            space = py_space(next_cp(p, i, n));
        }
        if (!space) {
            if (first == n) first = start;
            last = i;
        }
    }
    if (first == n) return {};
    return text.substr(first, last - first);
}

size_t char_count(const std::string& utf8) {
    const char* p = utf8.data();
    const size_t n = utf8.size();
    size_t count = 0, i = 0;
    while (i < n) {
        if (static_cast<unsigned char>(p[i]) < 0x80)
            ++i;
        else
            next_cp(p, i, n);
        ++count;
    }
    return count;
}

std::string cut_chars(const std::string& utf8, size_t n) {
    const char* p = utf8.data();
    const size_t len = utf8.size();
    size_t i = 0;
    for (size_t k = 0; k < n && i < len; ++k) {
        if (static_cast<unsigned char>(p[i]) < 0x80)
            ++i;
        else
            next_cp(p, i, len);
    }
    return utf8.substr(0, i);
}

size_t skey_cache_size() { return skey_cache().size(); }

std::string letters_and_numbers(const std::string& utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        const size_t start = at;
        const char32_t c = next_code_point(utf8, at);
        if (letter_or_numeric(static_cast<UChar32>(c))) out.append(utf8, start, at - start);
    }
    return out;
}

std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = next_code_point(bytes, at);
        char unit[U8_MAX_LENGTH];
        int32_t n = 0;
        U8_APPEND_UNSAFE(unit, n, static_cast<UChar32>(c));
        out.append(unit, static_cast<size_t>(n));
    }
    return out;
}

}  // namespace varokan
