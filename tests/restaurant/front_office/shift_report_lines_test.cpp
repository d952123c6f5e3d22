// The X and Z report lines of the front-office shift, built from report records made here:
// the whole report of an evening line by line, then the rows that come and go, the signs,
// the titles and the missing keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"
#include "store/text_fold.h"
#include "tests/restaurant/front_office/fo_fixture.h"

namespace varokan::restaurant {
namespace {

using Lines = std::vector<devices::EscposLine>;

// One expected line: a whole text, or a label–value pair (label at the left, value at the
// right end) of the given style.
struct Want {
    // The whole line when `value` is empty, otherwise only the label at its left end.
    std::string text;
    std::optional<std::string> value;  // set for a pair
    // Compared as a whole string by `matches`: a line styled "CB" does not stand for a wanted "B".
    std::string style;
};
Want line(const std::string& text, const std::string& style = "") { return {text, {}, style}; }
Want pair(const std::string& label, const std::string& value, const std::string& style = "") {
    return {label, value, style};
}

// Passing 0 to rfind lets it try position 0 alone, so this is a prefix test and not a search
// through the text. It works on bytes.
bool starts(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
// The size is compared first because `s.size() - p.size()` is unsigned and would wrap round for a
// text shorter than its tail.
bool ends(const std::string& s, const std::string& p) {
    return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
}

// Whether `got` is the line `want` stands for; a pair holds its label and its value with
// at least one blank between them.
bool matches(const devices::EscposLine& got, const Want& want) {
    if (got.style != want.style) return false;
    if (!want.value) return got.text == want.text;
    // The blank added to each side keeps a value from matching the tail of a longer number: "6.00"
    // wanted does not accept "136.00". One blank may serve both checks, so the padding between
    // label and value is not measured here.
    return starts(got.text, want.text + " ") && ends(got.text, " " + *want.value);
}

// Builds names from letters that take more than one byte in UTF-8, such as "İ", which the char
// constructor of std::string cannot repeat.
std::string repeat(const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

std::string shown(const devices::EscposLine& l) { return "[" + l.style + "] " + l.text; }

// Compares line by line with non-fatal checks, so one run reports each line that differs. A row
// too many shifts the rows after it, and those are then reported as well.
void expect_lines(const Lines& got, const std::vector<Want>& want) {
    // Runs to the longer of the two lists, so that both a missing tail and a surplus one are
    // reported. Inside, an index past either end is handled before the lines are compared.
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size()) {
            ADD_FAILURE() << "line " << i << " missing: " << want[i].text;
        } else if (i >= want.size()) {
            ADD_FAILURE() << "line " << i << " too many: " << shown(got[i]);
        } else {
            EXPECT_TRUE(matches(got[i], want[i]))
                << "line " << i << ": " << shown(got[i]) << "\n  wanted: [" << want[i].style
                << "] " << want[i].text << (want[i].value ? " … " + *want[i].value : "");
        }
    }
}

// The index of the first line that starts with `text`, or -1.
int find_line(const Lines& lines, const std::string& text) {
    // The first match wins and only the start is compared, so a label must not also be the
    // beginning of an earlier line. Callers that can get -1 check it before they use it as an
    // index.
    for (size_t i = 0; i < lines.size(); ++i)
        if (starts(lines[i].text, text)) return static_cast<int>(i);
    return -1;
}

class FoShiftLines : public FoTest {
  protected:
    // The base comes first because `window` is used right after it. The fixed clock gives the X
    // report a known printing time, 21:15:42, of which the report shows 21:15.
    void SetUp() override {
        FoTest::SetUp();
        set_fake_now(local_time(2024, 5, 1, 21, 15, 42));
        // One column less than the receipt has. The rules are this long and the business name is
        // cut to it; the title test spells the length out as 39.
        w = window->receipt_printer()._receipt_cols() - 1;
    }
    void TearDown() override {
        // The clock is a setting outside the fixture, so it is given back here, or later tests
        // would go on living in that evening.
        set_fake_now(std::nullopt);
        FoTest::TearDown();
    }
    // `final` chooses the report: true gives the Z with its count, false the X.
    Lines lines(const Record& r, bool final) { return fo()._fo_z_lines(r, final); }
    std::string rule(char c) const { return std::string(static_cast<size_t>(w), c); }

    // The closed evening shift as the store stores its Z report.
    static Record evening() {
        // The figures agree with each other: 130.00 - 6.00 + 12.40 = 136.40 = 57.00 cash + 79.40
        // card, the drawer should hold 50.00 + 57.00 = 107.00, and 102.00 counted leaves -5.00.
        // The waiters add up to 136.40, 3 orders and 9 guests, the voids to 36.13. Tests change
        // single keys of this record, and the report is expected to print them as given.
        return Record::parse(R"({
            "z_no": 12, "opened_by": "Leyla", "closed_by": "Kamran",
            "opened_at": "2024-05-01T09:30:15", "closed_at": "2024-05-01T23:05:40",
            "gross": 130.0, "rs_discount": 6.0, "service": 12.4, "total": 136.4,
            "cash": 57.0, "card": 79.4, "orders": 3, "guests": 9, "void_total": 36.13,
            "opening_cash": 50.0, "paid_out": 0.0, "expected_cash": 107.0,
            "counted_cash": 102.0, "difference": -5.0,
            "waiters": [{"name": "Aysel", "orders": 2, "total": 103.4, "guests": 5},
                        {"name": "Rəşad", "orders": 1, "total": 33.0, "guests": 4}],
            "voids": [{"name": "Kabab", "qty": 1.5, "sum": 30.0},
                      {"name": "Şorba", "qty": 0.5, "sum": 6.13}],
            "open_orders": 0})");
    }
    // The lines every report shares after its title and times.
    std::vector<Want> body() const {
        // Starts at the rule under the heading and stops at the expected cash, because the Z puts
        // its count and difference next and the X goes straight on to the sections. Nothing was
        // paid out in `evening()`, so no such row stands after the opening cash.
        return {line(rule('=')),
                pair("Ümumi satış", "130.00"),
                pair("Endirim", "6.00"),
                pair("Xidmət haqqı", "12.40"),
                pair("CƏMİ", "136.40", "B"),
                pair("Nağd", "57.00"),
                pair("Kart", "79.40"),
                line(rule('-')),
                pair("Hesab sayı", "3"),
                pair("Qonaq", "9"),
                pair("Ləğv", "36.13"),
                line(rule('-')),
                pair("Açılış qalığı", "50.00"),
                pair("Kassada olmalı", "107.00", "B")};
    }
    // Each section brings its own dashed rule above its heading, and the closing double rule comes
    // after the last one. The number in brackets is the waiter's count of orders; a void shows its
    // quantity after the "x".
    std::vector<Want> sections() const {
        return {line(rule('-')),         line("OFİSİANTLAR", "B"), pair("Aysel (2)", "103.40"),
                pair("Rəşad (1)", "33.00"), line(rule('-')),        line("LƏĞVLƏR", "B"),
                pair("Kabab x1.5", "30.00"), pair("Şorba x0.5", "6.13"), line(rule('='))};
    }

    // Replaced in SetUp by the width taken from the receipt printer.
    int w = 39;
};

// Fixes the order of the whole Z. The times lose their seconds and the "T" between date and time:
// "2024-05-01T09:30:15" becomes "2024-05-01 09:30".
TEST_F(FoShiftLines, TheZReportOfAnEveningLineByLine) {
    std::vector<Want> want = {line("ÇİNAR", "CBH"), line(""), line("Z HESABATI №12", "CBH"),
                              pair("Açılıb", "2024-05-01 09:30"),
                              pair("Bağlanıb", "2024-05-01 23:05"), pair("Kassir", "Kamran")};
    for (const Want& x : body()) want.push_back(x);
    // The two rows that only a Z has stand between the expected cash and the sections.
    want.push_back(pair("Sayılıb", "102.00"));
    want.push_back(pair("Fərq", "-5.00", "B"));
    for (const Want& x : sections()) want.push_back(x);
    expect_lines(lines(evening(), true), want);
}

TEST_F(FoShiftLines, TheXReportOfTheOpenShiftShowsTheTimeOfPrintingAndNoCount) {
    Record r = evening();
    // Without `closed_by` the cashier row falls back to Leyla, who opened the shift. The time
    // under "İndi" comes from the clock set in SetUp, since `closed_at` is null.
    r.erase("closed_by");
    r["closed_at"] = nullptr;
    std::vector<Want> want = {line("ÇİNAR", "CBH"), line(""), line("X HESABATI", "CBH"),
                              pair("Açılıb", "2024-05-01 09:30"),
                              pair("İndi", "2024-05-01 21:15"), pair("Kassir", "Leyla")};
    for (const Want& x : body()) want.push_back(x);
    for (const Want& x : sections()) want.push_back(x);
    expect_lines(lines(r, false), want);
    // The count and the difference stay off an X even when the report carries them.
    EXPECT_EQ(find_line(lines(evening(), false), "Sayılıb"), -1);
    EXPECT_EQ(find_line(lines(evening(), false), "Fərq"), -1);
}

TEST_F(FoShiftLines, TheDifferenceAlwaysCarriesItsSign) {
    // The amount is rounded before its sign is chosen: -0.004 rounds to zero and gets a plus, not
    // "-0.00". Null and the empty text count as zero, and large amounts have no thousands
    // separator.
    const std::vector<std::pair<Record, std::string>> cases = {
        {0.0, "+0.00"}, {-5.0, "-5.00"}, {3.5, "+3.50"}, {nullptr, "+0.00"},
        {"", "+0.00"},  {-0.004, "+0.00"}, {1234567.891, "+1234567.89"}};
    for (const auto& [difference, text] : cases) {
        Record r = evening();
        r["difference"] = difference;
        const Lines got = lines(r, true);
        const int at = find_line(got, "Fərq");
        // Fatal, because `at` is an index in the next check and -1 would read outside the list.
        ASSERT_GE(at, 0) << difference.dump();
        EXPECT_TRUE(matches(got[at], pair("Fərq", text, "B")))
            << difference.dump() << " → " << got[at].text;
    }
}

TEST_F(FoShiftLines, CashPaidOutHasItsRowOnlyWhenThereIsSome) {
    // Zero, a missing key and an empty text leave the row out. An amount is printed with a minus
    // because it left the drawer, and a number stored as text is read as well: "7.5" gives
    // "-7.50".
    const std::vector<std::pair<Record, std::optional<std::string>>> cases = {
        {0.0, std::nullopt}, {nullptr, std::nullopt}, {"", std::nullopt},
        {20.0, "-20.00"},     {"7.5", "-7.50"}};
    for (const auto& [paid_out, text] : cases) {
        Record r = evening();
        // The null case stands for a record that lacks the key altogether, not for one that holds
        // null.
        if (paid_out.is_null())
            r.erase("paid_out");
        else
            r["paid_out"] = paid_out;
        const Lines got = lines(r, true);
        const int at = find_line(got, "Kassadan ödəniş");
        if (!text) {
            EXPECT_EQ(at, -1) << paid_out.dump();
            continue;
        }
        ASSERT_GE(at, 0) << paid_out.dump();
        EXPECT_TRUE(matches(got[at], pair("Kassadan ödəniş", *text))) << got[at].text;
        // The neighbours are checked too, so that the receipt reads as a sum: opening cash, less
        // what was paid out, gives what should be there.
        EXPECT_EQ(got[at - 1].text.rfind("Açılış qalığı", 0), 0u) << "between opening and expected";
        EXPECT_EQ(got[at + 1].text.rfind("Kassada olmalı", 0), 0u);
    }
}

// These amounts break under default stream formatting with its six significant digits, which would
// turn 12345.67 into 12345.7 and 1234567.5 into 1.23457e+06.
TEST_F(FoShiftLines, LargeAmountsKeepEveryDigitAndTwoDecimals) {
    Record r = evening();
    r["total"] = 12345.67;
    r["expected_cash"] = 1234567.5;
    // This waiter has no "guests" key, and the row is still expected, since it needs only name,
    // orders and total.
    r["waiters"] = Record::parse(R"([{"name": "Aysel", "orders": 40, "total": 98765.43}])");
    const Lines got = lines(r, true);
    EXPECT_TRUE(matches(got[find_line(got, "CƏMİ")], pair("CƏMİ", "12345.67", "B")));
    EXPECT_TRUE(matches(got[find_line(got, "Kassada olmalı")],
                        pair("Kassada olmalı", "1234567.50", "B")));
    EXPECT_TRUE(matches(got[find_line(got, "Aysel")], pair("Aysel (40)", "98765.43")));
}

TEST_F(FoShiftLines, TheTitleLines) {
    struct Case {
        std::string business, first;
    };
    // An empty name gives the default title. Upper case follows Azerbaijani, where "i" becomes
    // "İ". The cut counts characters and not bytes: "Çinar" and 40 "i" make 45 characters, of
    // which 5 + 34 = 39 stay, although each "İ" takes two bytes.
    const std::vector<Case> cases = {{"", "RESTORAN"},
                                     {"şirin içki evi", "ŞİRİN İÇKİ EVİ"},
                                     {std::string(50, 'x'), std::string(39, 'X')},
                                     {"Çinar" + repeat("i", 40), "ÇİNAR" + repeat("İ", 34)}};
    for (const Case& c : cases) {
        window->settings["business_name"] = c.business;
        const Lines got = lines(evening(), true);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].text, c.first) << c.business;
        EXPECT_EQ(char_count(got[0].text), std::min<size_t>(char_count(c.first), w));
    }
    // A setting that is absent must give the same title as one that is empty.
    window->settings.erase("business_name");
    EXPECT_EQ(lines(evening(), true)[0].text, "RESTORAN");

    Record r = evening();
    r.erase("z_no");
    // Index 2 is the report's title, after the business name and the empty line. With no number
    // the sign "№" stays and nothing follows it.
    EXPECT_EQ(lines(r, true)[2].text, "Z HESABATI №");
    r["z_no"] = 7;
    EXPECT_EQ(lines(r, true)[2].text, "Z HESABATI №7");
}

TEST_F(FoShiftLines, AnOfflineReportSaysSoRightAfterItsTitle) {
    Record r = evening();
    r["offline"] = true;
    r["z_no"] = "";
    const Lines got = lines(r, false);
    // Guards the fixed indexes up to `got[5]` below.
    ASSERT_GT(got.size(), 5u);
    EXPECT_EQ(got[2].text, "X HESABATI");
    expect_lines({got[3], got[4]}, {line("** OFLAYN — İLKİN HESAB **", "CB"),
                                    line("bu kompüterin ödənişləri; dəqiq hesab serverdə", "C")});
    EXPECT_TRUE(matches(got[5], pair("Açılıb", "2024-05-01 09:30")));
    // False, null and 0 all mean a report made with the server, so a key that is merely present
    // must not bring the notes up.
    for (const Record& off : {Record(false), Record(nullptr), Record(0)}) {
        r["offline"] = off;
        EXPECT_EQ(find_line(lines(r, false), "** OFLAYN"), -1) << off.dump();
    }
}

TEST_F(FoShiftLines, EmptySectionsGoWithTheirRules) {
    Record r = evening();
    // The two ways to have nothing are tried together: a list without entries and a key that is
    // not there.
    r["waiters"] = Record::array();
    r.erase("voids");
    const Lines got = lines(r, true);
    EXPECT_EQ(find_line(got, "OFİSİANTLAR"), -1);
    EXPECT_EQ(find_line(got, "LƏĞVLƏR"), -1);
    ASSERT_GE(got.size(), 2u);
    EXPECT_TRUE(matches(got[got.size() - 2], pair("Fərq", "-5.00", "B")))
        << "the difference is followed by the closing rule alone";
    EXPECT_EQ(got.back().text, rule('='));
    int equals = 0;
    // Adds 1 for each full-width double rule, as a bool counts as 0 or 1.
    for (const auto& l : got) equals += l.text == rule('=');
    EXPECT_EQ(equals, 2) << "one under the heading, one at the end";

    // With one section gone, the other must still bring its own dashed rule above its heading.
    r = evening();
    r.erase("waiters");
    const Lines only_voids = lines(r, true);
    const int at = find_line(only_voids, "LƏĞVLƏR");
    ASSERT_GE(at, 1);
    EXPECT_EQ(only_voids[at - 1].text, rule('-'));
    EXPECT_EQ(find_line(only_voids, "OFİSİANTLAR"), -1);
}

TEST_F(FoShiftLines, AReportWithNothingInItPrintsZeros) {
    // An empty object must yield a complete receipt: a missing amount counts as zero, and no key
    // is required.
    const Lines got = lines(Record::object(), true);
    std::vector<Want> want = {line("ÇİNAR", "CBH"), line(""), line("Z HESABATI №", "CBH")};
    // The times and the cashier are empty: only the labels are checked.
    for (const char* label : {"Açılıb", "Bağlanıb", "Kassir"})
        want.push_back(line(label));
    // 3 title lines, 3 for times and cashier, 14 as in `body()`, 2 for the count and the
    // difference, and the closing rule: 23. Fatal, since fixed indexes follow.
    ASSERT_EQ(got.size(), 23u);
    for (size_t i = 3; i < 6; ++i)
        EXPECT_TRUE(starts(got[i].text, want[i].text)) << got[i].text;
    for (const char* label : {"Ümumi satış", "Endirim", "Xidmət haqqı", "Nağd", "Kart", "Ləğv",
                              "Açılış qalığı", "Sayılıb"})
        EXPECT_TRUE(matches(got[find_line(got, label)], pair(label, "0.00"))) << label;
    // Counts are whole numbers and print without decimals, unlike the amounts above.
    for (const char* label : {"Hesab sayı", "Qonaq"})
        EXPECT_TRUE(matches(got[find_line(got, label)], pair(label, "0"))) << label;
    EXPECT_TRUE(matches(got[find_line(got, "Kassada olmalı")], pair("Kassada olmalı", "0.00", "B")));
    EXPECT_TRUE(matches(got[find_line(got, "Fərq")], pair("Fərq", "+0.00", "B")));
}

TEST_F(FoShiftLines, TheCashierIsWhoClosedElseWhoOpened) {
    // An empty `closed_by` is treated like a missing one, so the opener's name steps in for both.
    const std::vector<std::pair<Record, std::string>> cases = {
        {Record{{"closed_by", "Kamran"}, {"opened_by", "Leyla"}}, "Kamran"},
        {Record{{"closed_by", ""}, {"opened_by", "Leyla"}}, "Leyla"},
        {Record{{"opened_by", "Leyla"}}, "Leyla"}};
    for (const auto& [r, name] : cases) {
        const Lines got = lines(r, true);
        EXPECT_TRUE(matches(got[find_line(got, "Kassir")], pair("Kassir", name))) << r.dump();
    }
}

}  // namespace
}  // namespace varokan::restaurant
