// Tests of store/text_fold: lower case, fold, search key, name match, category key
// and the whitespace and code point helpers.
#include "store/text_fold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace varokan {
namespace {

// One row of a table test: the text handed to the function and the exact bytes it must return. The
// category, case and whitespace tables share it, so a want value is compared byte for byte, not by
// how it looks on screen.
struct TextCase {
    std::string in, want;
};

// ---------------------------------------------------------------- pylower

TEST(TextFold, PylowerTable) {
    const std::vector<TextCase> cases = {
        {"", ""},
        {"ABC xyz 123 _-!", "abc xyz 123 _-!"},
        {"I", "i"},
        {"\xC4\xB0", "i\xCC\x87"},  // İ -> i + U+0307
        {"ƏLİ", "əli\xCC\x87"},
        {"IŞIQ", "işiq"},
        {"ışıq", "ışıq"},  // dotless ı stays
        {"ÇÖÜĞŞ", "çöüğş"},
        {"ШОКОЛАД Ёж", "шоколад ёж"},
        {"ӘҒҜӨҮҸЈҺ", "әғҝөүҹјһ"},
        {"ΟΔΟΣ", "οδος"},  // final sigma
        {"ΣΑΣ ΑΣ.", "σας ας."},
        {"Σ", "σ"},
        {"ΑΣΑ", "ασα"},                            // sigma inside a word
        {"İΣ", "i\xCC\x87\xCF\x82"},               // final sigma after i + U+0307 (case-ignorable)
        {"\xC7\x85", "\xC7\x86"},                  // ǅ -> ǆ
        {"\xE2\x84\xAA", "k"},                     // KELVIN SIGN -> k
        {"\xE2\x84\xA6", "\xCF\x89"},              // OHM SIGN -> ω
        {"\xE1\xBA\x9E", "\xC3\x9F"},              // ẞ -> ß
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},  // DESERET CAPITAL LONG I (4 bytes)
        {"ß ŉ", "ß ŉ"},                            // already lower, no upper-case expansion
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},  // ill-formed bytes are kept
    };
    for (const auto& c : cases) EXPECT_EQ(pylower(c.in), c.want) << c.in;
}

// A long run of plain ASCII must come out complete and with its length unchanged; the table above
// has only short texts.
TEST(TextFold, PylowerLongAscii) {
    std::string in(1000, 'Q'), want(1000, 'q');
    EXPECT_EQ(pylower(in), want);
}

// ---------------------------------------------------------------- pyupper

TEST(TextFold, PyupperTable) {
    // The mapping is not the reverse of pylower: i and ı both become I, so the two letters can't
    // be told apart afterwards. The result can also have more letters than the input, as ß gives
    // SS.
    const std::vector<TextCase> cases = {
        {"", ""},
        {"abc XYZ 123 _-!", "ABC XYZ 123 _-!"},
        {"i", "I"},   // no Turkic tailoring
        {"ı", "I"},   // dotless ı
        {"İ", "İ"},
        {"əli market", "ƏLI MARKET"},
        {"çöüğş", "ÇÖÜĞŞ"},
        {"шоколад ёж", "ШОКОЛАД ЁЖ"},
        {"straße", "STRASSE"},  // full case mapping: one letter becomes two
        {"\xC7\x86", "\xC7\x84"},  // ǆ -> Ǆ
        {"a\xFF"
         "b",
         "A\xFF"
         "B"},  // ill-formed bytes are kept
    };
    for (const auto& c : cases) EXPECT_EQ(pyupper(c.in), c.want) << c.in;
}

TEST(TextFold, AzUpperIsTheAzerbaijaniUpperCase) {
    const std::vector<TextCase> cases = {
        {"şirinlik", "ŞİRİNLİK"},
        {"ığdır", "IĞDIR"},
        {"iki ılıq şəhər", "İKİ ILIQ ŞƏHƏR"},
        {"İlkin Ismayıl", "İLKİN ISMAYIL"},
        {"market 24", "MARKET 24"},
        {"kitab", "KİTAB"},  // ASCII with an i takes the Azerbaijani i as well
        {"шоколад ёж", "ШОКОЛАД ЁЖ"},
        {"straße", "STRASSE"},
        {"", ""},
        {"i\xFF"
         "a",
         "İ\xFF"
         "A"},  // ill-formed bytes are kept
    };
    for (const auto& c : cases) EXPECT_EQ(az_upper(c.in), c.want) << c.in;
}

// ---------------------------------------------------------------- sfold

TEST(TextFold, SfoldTable) {
    // Folding lowers the text, brings ı and i + U+0307 down to plain i, trims the ends and merges
    // inner whitespace into one space. That is why IŞIQ, ışıq and İşıq all give işiq. Letters such
    // as ş, ç and ə keep their marks; only skey and category_key go further.
    const std::vector<TextCase> cases = {
        {"", ""},
        {"  İÇKİ   Su", "içki su"},
        {"IŞIQ", "işiq"},
        {"ışıq", "işiq"},
        {"İşıq", "işiq"},
        {"i\xCC\x87"
         "ki",
         "iki"},                                  // i + U+0307 -> i
        {"\t a \xC2\xA0 b \xE3\x80\x80", "a b"},  // tab, NBSP, ideographic space
        {"   ", ""},
        {"Alma\nSoku", "alma soku"},
        {"ƏLİ", "əli"},
    };
    for (const auto& c : cases) EXPECT_EQ(sfold(c.in), c.want) << c.in;
}

// ---------------------------------------------------------------- skey

TEST(TextFold, SkeyTable) {
    // The key brings Cyrillic, Azerbaijani and digraph spellings to one form. Order matters,
    // because each replacement works on the result of the one before: in "sshh" the pair sh
    // becomes s, giving "ssh", the h left over becomes x, and the doubled s shrinks to one, giving
    // "sx". Doubled letters shrink in general, so Kassa gives "kasa" and WWW gives "v". Most
    // punctuation is dropped without leaving a space, hence "almasiresi", but the underscore
    // stays. A text of punctuation alone gives an empty key, a case nmatch has to handle.
    const std::vector<TextCase> cases = {
        {"", ""},
        {"шоколад", "sokolad"},
        {"ШОКОЛАД", "sokolad"},
        {"Şokolad", "sokolad"},
        {"shokolad", "sokolad"},
        {"SHOKOLAD", "sokolad"},
        {"chay", "cay"},
        {"Çay", "cay"},
        {"чай", "cay"},
        {"Kassa", "kasa"},
        {"Qənd", "kend"},
        {"İÇKİ", "icki"},  // U+0307 removed
        {"içki", "icki"},
        {"ICKI", "icki"},
        {"ışıq", "isik"},
        {"%%", ""},
        {"вафли", "vafli"},
        {"Vafli", "vafli"},
        {"Хлеб", "xleb"},
        {"hleb", "xleb"},
        {"юмурта", "umurta"},
        {"Yumurta", "umurta"},
        {"Яблоко", "abloko"},
        {"ъь", ""},
        {"Alma-Şirəsi!", "almasiresi"},
        {"Coca_Cola 2L", "coca_cola 2l"},
        {"x² ½", "x² ½"},  // other numeric characters are kept
        {"sshh", "sx"},    // successive replaces, no overlap
        {"iyi", "i"},
        {"WWW", "v"},
        {"mqm", "mgm"},
        {"tsks", "cx"},
        {"zhurnal", "jurnal"},
        {"khaş", "xas"},
        {"ӘҒҜӨҮҸЈҺ", "egoucyx"},
        {"ґєії ўыэ", "gei uie"},
        {"Süd 3.2%", "sud 32"},
        // whitespace is neither trimmed nor merged
        {" a  b ", " a  b "},
        {"a\tb", "a\tb"},
        {"a\xC2\xA0"
         "b",
         "a\xC2\xA0"
         "b"},
        {"  ", "  "},
    };
    for (const auto& c : cases) EXPECT_EQ(skey(c.in), c.want) << c.in;
}

TEST(TextFold, SkeySameKeyForThreeSpellings) {
    const std::vector<std::vector<std::string>> groups = {
        {"шоколад", "shokolad", "Şokolad", "SHOKOLAD"},
        {"чай", "chay", "Çay", "CHAY"},
        {"вафли", "vafli", "Vafli"},
        {"кефир", "kefir", "Kefir"},
        {"хурма", "xurma", "Xurma", "hurma"},
        {"йогурт", "yogurt", "YOGURT"},
    };
    // Each spelling is compared with the first of its group, so the test asks only for equal keys.
    // The exact form of a key is pinned in the table above.
    for (const auto& g : groups) {
        for (const auto& s : g) EXPECT_EQ(skey(s), skey(g[0])) << s << " vs " << g[0];
    }
}

TEST(TextFold, SkeyCacheGivesSameResult) {
    // The first call may compute the key and the later ones may take it from the cache; the
    // literal below also rules out a wrong key that is merely repeated. The quotation marks vanish
    // and the final q becomes k.
    const std::string text = "Şokolad «Alpen Gold» 90q";
    const std::string first = skey(text);
    EXPECT_EQ(first, "sokolad alpen gold 90k");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(skey(text), first);
}

TEST(TextFold, SkeyCacheIsBoundedAndStaysCorrect) {
    const std::string early = "Ilk mehsul чай";
    const std::string early_key = skey(early);
    // Together with the early text this makes 70001 different texts against a limit of 65536, so
    // at least 4465 of them can't be in the cache at the end.
    for (int i = 0; i < 70000; ++i) skey("mehsul " + std::to_string(i));
    EXPECT_LE(skey_cache_size(), 65536u);
    // The lower bound rules out a cache that empties itself when full: after 70000 texts such a
    // cache would hold only about 4500 entries.
    EXPECT_GE(skey_cache_size(), 65000u);
    // The early text has been pushed out; it is computed again with the same key.
    EXPECT_EQ(skey(early), early_key);
    // One of the newest texts and one of the oldest must both give the right key, whether it comes
    // from the cache or is computed again. The h of mehsul becomes x in both.
    EXPECT_EQ(skey("mehsul 69999"), "mexsul 69999");
    EXPECT_EQ(skey("mehsul 5"), "mexsul 5");
}

TEST(TextFold, SkeyAndNmatchFromSeveralThreads) {
    std::vector<std::string> names;
    // Odd numbers are chocolate and even numbers are tea, so the parity of the index tells which
    // query has to match a row.
    for (int i = 0; i < 2000; ++i)
        names.push_back((i % 2 ? "Şokolad " : "Чай ") + std::to_string(i));
    std::vector<std::string> want;
    // The expected keys are computed on this thread before the others start; from then on the
    // threads only read names and want.
    for (const auto& n : names) want.push_back(skey(n));
    std::atomic<int> bad{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop changes t while earlier threads
        // are still running. The rest is shared by reference and outlives the threads, which are
        // joined below.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                // Rounds are 100000 apart and i stays below 2000, so no own text repeats. Eight
                // threads, five rounds and 2000 rows make 80000 such texts, more than the cache
                // can hold.
                for (size_t i = 0; i < names.size(); ++i) {
                    // A thread of its own texts too, to make the cache evict and insert.
                    skey("t" + std::to_string(t) + " " + std::to_string(round * 100000 + i));
                    if (skey(names[i]) != want[i]) ++bad;
                    // Exactly one of the two queries must match each row: "shokolad" for odd i,
                    // "chay" for even i. Switching between them on each row also makes every
                    // thread change its prepared query all the time.
                    bool choc = i % 2;
                    if (nmatch("shokolad", names[i]) != choc) ++bad;
                    if (nmatch("chay", names[i]) == choc) ++bad;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(bad.load(), 0);
}

// ---------------------------------------------------------------- nmatch

struct MatchCase {
    // The query as typed and the name of the row it is tested against; want says whether the row
    // must be found.
    std::string q, name;
    bool want;
};

TEST(TextFold, NmatchTable) {
    // A name matches when the query is found in it either as plain text without regard to case, or
    // by its skey. A query such as "%%" has an empty key, which would be contained in any name, so
    // only the plain test decides: "50%%" matches and "50%" does not. Spaces in the query count:
    // "шок " has the key "sok ", which is found in the key of "Şok qəhvə" but not in "sokolad".
    const std::vector<MatchCase> cases = {
        {"", "anything", true},
        {"", "", true},
        {"x", "", false},
        {"SOK", "Alma soku", true},
        {"шоколад", "Şokolad", true},
        {"вафли", "Vafli", true},
        {"shokolad", "Şokolad", true},
        {"chay", "Çay", true},
        {"kasa", "Kassa", true},
        {"kend", "Qənd", true},
        {"İÇKİ", "içki", true},  // by the key: i + U+0307 is not in "içki"
        {"içki", "İÇKİ", true},
        {"ışıq", "IŞIQ", true},
        {"işiq", "IŞIQ", true},
        {"%%", "Endirim 50%%", true},  // plain test
        {"%%", "Endirim 50%", false},
        {"%%", "Alma", false},
        {"!", "Alma!", true},
        {"!", "Alma", false},          // blank key never matches
        {"sok ", "Alma soku", false},  // the query is not trimmed
        {"alma ", "Alma soku", true},
        {"soku ", "Alma soku", false},
        {"шок ", "Şok qəhvə", true},  // key keeps the space
        {"шок ", "Şokolad", false},
        {" ", "Alma soku", true},
        {" ", "Alma", false},
        {"süd", "Alma", false},
        {"qend", "Qənd ağ", true},
        {"мед", "Bal (Мёд)", true},
        {"3.2", "Süd 3,2%", true},  // punctuation falls out of both keys
        {"32", "Süd 3,2%", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nmatch(c.q, c.name), c.want) << "q=\"" << c.q << "\" name=\"" << c.name << "\"";
}

TEST(TextFold, NmatchSameQueryOverManyRows) {
    // The query prepared once per thread must follow a change of query.
    EXPECT_TRUE(nmatch("alma", "Alma soku"));
    // With the query "alma" still in use from the call before, this row would match by mistake.
    EXPECT_FALSE(nmatch("armud", "Alma soku"));
    EXPECT_TRUE(nmatch("armud", "Armud"));
    EXPECT_TRUE(nmatch("alma", "ALMA"));
}

// Same as MatchCase, but the name is a Record, which may hold a number, a boolean or null instead
// of text.
struct RecordMatchCase {
    std::string q;
    Record name;
    bool want;
};

TEST(TextFold, NmatchRecordTable) {
    // A value that is not text is matched by the text Python's str would give it. Floats keep
    // their ".0" and switch to an exponent at 1e16 and below 0.0001, so 1e15 is still written out
    // in full. The value 18446744073709551615 is the largest unsigned 64-bit number and would come
    // out wrong if read as signed. Null acts as an empty name: only the empty query finds it.
    const std::vector<RecordMatchCase> cases = {
        {"42", Record(42), true},
        {"4", Record(42), true},
        {"43", Record(42), false},
        {"-7", Record(-7), true},
        {"18446744073709551615", Record(18446744073709551615ull), true},
        {"1.5", Record(1.5), true},
        {"2.0", Record(2.0), true},  // Python str(2.0) == "2.0"
        {"100.0", Record(100.0), true},
        {"0.0001", Record(0.0001), true},
        {"1e-05", Record(0.00001), true},  // Python str(1e-05)
        {"0.00001", Record(0.00001), false},
        {"1e+16", Record(1e16), true},
        {"1000000000000000.0", Record(1e15), true},
        {"0.1", Record(0.1), true},
        {"x", Record(nullptr), false},
        {"", Record(nullptr), true},
        {"Şokolad", Record("şokolad"), true},
        {"shokolad", Record("Şokolad"), true},
        {"True", Record(true), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nmatch(c.q, c.name), c.want) << "q=\"" << c.q << "\" name=" << c.name.dump();
}

// ---------------------------------------------------------------- category_key

TEST(TextFold, CategoryKeyTable) {
    // Unlike skey, this key keeps h, q and doubled letters and leaves Cyrillic in its own script;
    // it lowers the text and takes the marks off Latin letters. Runs of punctuation, underscores
    // and whitespace become one space, and none is left at the ends, so "Meyvə & Tərəvəz" gives
    // "meyve terevez" and "--" gives an empty key.
    const std::vector<TextCase> cases = {
        {"", ""},
        {"Süd Məhsulları", "sud mehsullari"},
        {"SÜD-MƏHSULLARI", "sud mehsullari"},
        {"  Meyvə & Tərəvəz ", "meyve terevez"},
        {"IŞIQ", "isiq"},
        {"İçkilər", "ickiler"},
        {"Çay/Qəhvə", "cay qehve"},
        {"Ət_və_toyuq", "et ve toyuq"},
        {"Şirniyyat №2", "sirniyyat 2"},
        {"½ kq", "½ kq"},
        {"işıq", "isiq"},
        {"Isiq", "isiq"},
        {"İŞIQ", "isiq"},
        {"Ⅻ bölmə", "ⅻ bolme"},  // Roman numeral (Nl) is kept, lower-cased
        {"a\xCC\x87"
         "b",
         "ab"},  // U+0307 removed, not a space
        {"a\xCC\x81"
         "b",
         "a b"},  // other combining marks become spaces
        {"ШОКОЛАД, конфеты", "шоколад конфеты"},
        {"--", ""},
        {"A\tB\nC", "a b c"},
    };
    for (const auto& c : cases) EXPECT_EQ(category_key(c.in), c.want) << c.in;
}

TEST(TextFold, CategoryKeyRecord) {
    EXPECT_EQ(category_key(Record(nullptr)), "");
    EXPECT_EQ(category_key(Record("SÜD-MƏHSULLARI")), "sud mehsullari");
    EXPECT_EQ(category_key(Record("")), "");
    // A number is keyed by its decimal text, while null gives the same empty key as an empty
    // string.
    EXPECT_EQ(category_key(Record(12)), "12");
}

// ---------------------------------------------------------------- helpers

TEST(TextFold, CollapseSpacesTable) {
    const std::vector<TextCase> cases = {
        {"", ""},
        {"   ", ""},
        {"  a   b  ", "a b"},
        {"a\t\n b", "a b"},
        {"\xC2\xA0"
         "a\xE2\x80\x83"
         "b\xE3\x80\x80",
         "a b"},  // NBSP, EM SPACE, IDEOGRAPHIC SPACE
        {"a\xE2\x80\x8B"
         "b",
         "a\xE2\x80\x8B"
         "b"},  // ZERO WIDTH SPACE is not whitespace
        {"Alma soku", "Alma soku"},
    };
    for (const auto& c : cases) EXPECT_EQ(collapse_spaces(c.in), c.want) << c.in;
}

TEST(TextFold, TrimTable) {
    // Only the ends are cut; the double space inside "a  b" stays, which is the difference from
    // collapse_spaces.
    const std::vector<TextCase> cases = {
        {"", ""},
        {"   ", ""},
        {"  a  b  ", "a  b"},
        {"\t\nAlma\r\n", "Alma"},
        {"\xC2\xA0"
         "Şok\xE2\x80\xA8",
         "Şok"},  // NBSP, LINE SEPARATOR
        {"\x1F"
         "x\x1C",
         "x"},  // Python counts U+001C..U+001F as space
        {"x", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim(c.in), c.want) << c.in;
}

TEST(TextFold, CharCountAndCut) {
    EXPECT_EQ(char_count(""), 0u);
    EXPECT_EQ(char_count("abc"), 3u);
    EXPECT_EQ(char_count("Şokolad"), 7u);
    // Code points are counted, not bytes and not visible letters: this one visible letter takes
    // three bytes and counts as two.
    EXPECT_EQ(char_count("i\xCC\x87"), 2u);
    EXPECT_EQ(char_count("\xF0\x90\x90\x80"
                         "a"),
              2u);
    EXPECT_EQ(char_count("əli"), 3u);

    // The limit is in code points too, so a letter is never split: the three letters kept here
    // take four bytes. A limit beyond the end returns the whole text.
    EXPECT_EQ(cut_chars("Şokolad", 3), "Şok");
    EXPECT_EQ(cut_chars("Şokolad", 0), "");
    EXPECT_EQ(cut_chars("Şokolad", 100), "Şokolad");
    EXPECT_EQ(cut_chars("", 5), "");
    EXPECT_EQ(cut_chars("əli", 2), "əl");
    EXPECT_EQ(cut_chars("\xF0\x90\x90\x80"
                        "ab",
                        1),
              "\xF0\x90\x90\x80");
}

TEST(TextFold, PyupperIsTheDefaultUnicodeUpperCase) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"market 24", "MARKET 24"}, {"çiçək", "ÇIÇƏK"}, {"ışıq", "IŞIQ"},
        {"straße", "STRASSE"},      {"", ""},          {"3f9a0c1b2d4e", "3F9A0C1B2D4E"},
    };
    for (const auto& c : cases) EXPECT_EQ(pyupper(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace varokan
