// The table rules that need no window: the column layout store, column fitting,
// type-ahead matching, and the CSV and spreadsheet files of the export.
#include "app/list_tables/table_kit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/store/store_fixture.h"

namespace varokan::app {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Small hand-made inputs and files in temporary folders check the table rules without a window.
// The layout tests follow column widths and order from their keys and clean-up to the file that
// stores them. Fitting and type-ahead are checked as plain functions, with expected numbers worked
// out by hand. The export tests write the same awkward rows as CSV and as a spreadsheet, then read
// them back by separate means: a small parser here and the unzip program. Writes that fail must
// leave the earlier file whole and no temporary behind.
ColumnDefs five() {
    return {{"a", "A", 100, "w", false},
            {"b", "B", 100, "w", false},
            {"c", "C", 100, "w", true},
            {"d", "D", 100, "e", false},
            {"e", "E", 100, "center", false}};
}

std::string slurp(const std::string& path) {
    // Binary mode keeps the byte-order mark and line ends exactly as written. A file that cannot
    // be opened gives an empty string, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void put(const std::string& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and complete when the statement ends.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// ---- layout store ----

TEST(TableLayout, KeyHoldsEditionAndEveryColumnId) {
    const ColumnDefs cols = {{"t", "Tarix", 130}, {"k", "Kod", 80}, {"no", "№", 50}};
    // The ids are part of the key, so a table whose columns change gets a new key and does not
    // pick up widths saved for the old set.
    EXPECT_EQ(column_key("market", cols), "market:t,k,no");
    EXPECT_EQ(column_key("restoran", cols), "restoran:t,k,no");
    // The suffix lets a table's order sit beside its widths in the same map.
    EXPECT_EQ(order_key("market:t,k,no"), "market:t,k,no|order");
}

TEST(TableLayout, OnlyUsableWidthsAreRemembered) {
    const ColumnDefs cols = {{"a", "", 1}, {"b", "", 1}, {"c", "", 1}, {"d", "", 1},
                             {"e", "", 1}, {"f", "", 1}, {"g", "", 1}};
    const Record entry = Record::parse(
        R"({"a": 19, "b": 20, "c": 2000, "d": 2001, "e": 150.9, "f": "150", "g": true, "zz": 300})");
    // The limits 20 and 2000 are themselves allowed; 19 and 2001 fall out. A fraction is cut, not
    // rounded, so 150.9 gives 150. A number written as text, a boolean and an id the table lacks
    // are ignored.
    const std::map<std::string, int> want = {{"b", 20}, {"c", 2000}, {"e", 150}};
    EXPECT_EQ(usable_widths(entry, cols), want);
    // An entry that is not an object holds no widths, and reading it must not fail.
    EXPECT_TRUE(usable_widths(Record::array({1, 2}), cols).empty());
    EXPECT_TRUE(usable_widths(Record(), cols).empty());
}

TEST(TableLayout, StoredOrderKeepsUnknownColumnsAtTheirPlace) {
    struct Case {
        const char* stored;
        Texts want;
    };
    // Stored columns refill the places they hold by default, and the others stay put. In the first
    // case d and a own places 0 and 3, so d goes to 0 and a to 3, while b, c and e do not move; x
    // is no column and is dropped.
    const std::vector<Case> cases = {
        {R"(["d", "a", "x"])", {"d", "b", "c", "a", "e"}},
        {R"([])", {"a", "b", "c", "d", "e"}},
        {R"("d,a")", {"a", "b", "c", "d", "e"}},                // not an array: ignored
        {R"(["e", 5, null, "a"])", {"e", "b", "c", "d", "a"}},  // foreign items dropped
        {R"(["b", "b", "a"])", {"b", "a", "c", "d", "e"}},      // a repeat counts once
        {R"(["e", "d", "c", "b", "a"])", {"e", "d", "c", "b", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(order_from_entry(Record::parse(c.stored), five()), c.want) << c.stored;
    EXPECT_EQ(order_from_entry(Record(), five()), column_ids(five()));
}

TEST(TableLayout, ShownColumnsFollowTheUserOrder) {
    EXPECT_EQ(display_columns({"c", "a", "b"}, {"a", "c"}), (Texts{"c", "a"}));
    EXPECT_EQ(display_columns({"c", "a", "b"}, {"a", "b", "c"}), (Texts{"c", "a", "b"}));
    EXPECT_EQ(display_columns({}, {"b", "a"}), (Texts{"b", "a"}));
    // A shown column the order does not know goes to the end, and c, which is ordered but not
    // shown, is left out.
    EXPECT_EQ(display_columns({"c", "a"}, {"x", "a"}), (Texts{"a", "x"}));
}

TEST(TableLayout, WidthsAreRememberedAtScaleOneHalvesToEven) {
    // 101 / 2 = 50.5 goes down to 50 and 103 / 2 = 51.5 goes up to 52: an exact half takes the
    // even neighbour.
    EXPECT_EQ(remembered_width(101, 2.0), 50);
    EXPECT_EQ(remembered_width(103, 2.0), 52);
    EXPECT_EQ(remembered_width(126, 1.25), 101);
    EXPECT_EQ(remembered_width(150, 1.0), 150);
    // A scale of zero leaves the width as it is instead of dividing by it.
    EXPECT_EQ(remembered_width(150, 0.0), 150);
}

TEST(TableLayout, MovedColumnLandsAfterOrBeforeItsTarget) {
    const Texts order = {"a", "b", "c", "d", "e"};
    EXPECT_EQ(*moved_order(order, order, "a", "c"),
              (Texts{"b", "c", "a", "d", "e"}));  // left to right: after
    EXPECT_EQ(*moved_order(order, order, "d", "b"),
              (Texts{"a", "d", "b", "c", "e"}));  // right to left: before
    // Dropping a column on itself or outside every column gives no order at all, so the caller can
    // tell that nothing changed.
    EXPECT_FALSE(moved_order(order, order, "b", "b"));
    EXPECT_FALSE(moved_order(order, order, "b", ""));
    // Hidden columns (b, d) keep their places in the full order.
    EXPECT_EQ(*moved_order(order, {"a", "c", "e"}, "e", "a"), (Texts{"e", "a", "b", "c", "d"}));
    // b is not among the shown columns, so it cannot be the one moved.
    EXPECT_FALSE(moved_order(order, {"a", "c", "e"}, "b", "a"));
}

TEST(TableLayout, CellAnchorRule) {
    EXPECT_EQ(cell_anchor({"n", "№", 50, "w", false}), "w");
    EXPECT_EQ(cell_anchor({"#", "#", 40, "w", false}), "w");
    // Declaring "w" is not enough: this column does not stretch and is centred. The last one
    // stretches but declares "e", and is centred too.
    EXPECT_EQ(cell_anchor({"t", "Tarix", 130, "w", false}), "center");
    EXPECT_EQ(cell_anchor({"c", "Kateqoriya", 170, "w", true}), "w");
    EXPECT_EQ(cell_anchor({"p", "Qiymət", 100, "e", true}), "center");
}

TEST(TableLayout, FileRoundTripIsOneUnescapedLine) {
    TempDir dir;
    const std::string path = dir.file("vr_cedvel.json");
    Record map = Record::object();
    map["market:ad,qiymət"] = Record{{"ad", 240}, {"qiymət", 90}};
    map["market:ad,qiymət|order"] = Record::array({"qiymət", "ad"});
    // An entry of an unfamiliar kind has to survive the round trip along with the layouts.
    map["başqa"] = "saxlanılır";
    ASSERT_TRUE(write_layout_file(path, map));
    const std::string text = slurp(path);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("qiymət"), std::string::npos);  // not \u escapes
    // The file has a space after each colon and comma, so the format is checked as well as the
    // content.
    EXPECT_NE(text.find("\"ad\": 240, "), std::string::npos);
    EXPECT_EQ(read_layout_file(path), map);
    // The temporary file must have become the real one, not been left beside it.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(TableLayout, DamagedFilesReadAsEmpty) {
    TempDir dir;
    const std::string path = dir.file("vr_cedvel.json");
    EXPECT_EQ(read_layout_file(path), Record::object());  // missing
    // Wrong kinds of root, cut-off text, invalid UTF-8 and an empty file all give an empty object.
    // So does a valid object behind a byte-order mark.
    for (const std::string& bytes :
         {std::string("[1, 2]"), std::string("{\"a\": "), std::string("\"text\""),
          std::string("{\"a\": \"\xff\xfe\"}"), std::string("\xEF\xBB\xBF{\"a\": 1}"),
          std::string("null"), std::string()}) {
        put(path, bytes);
        EXPECT_EQ(read_layout_file(path), Record::object()) << bytes;
    }
}

TEST(TableLayout, FailedWriteKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("vr_cedvel.json");
    ASSERT_TRUE(write_layout_file(path, Record{{"k", 1}}));
    // A folder where the temporary file would go fails the write for every user, root too.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(write_layout_file(path, Record{{"k", 2}}));
    EXPECT_EQ(read_layout_file(path), (Record{{"k", 1}}));
    fs::remove(path + ".tmp");
    // A folder this user may not write in (root may).
    if (geteuid() != 0) {
        // Without the write permission no temporary file can be created in the folder.
        fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(write_layout_file(path, Record{{"k", 3}}));
        // Restored before the read so that the temporary folder can also be removed at the end.
        fs::permissions(dir.path(), fs::perms::owner_all);
        EXPECT_EQ(read_layout_file(path), (Record{{"k", 1}}));
    }
}

TEST(TableLayout, WriteIntoAMissingFolderFailsQuietly) {
    TempDir dir;
    // The missing folder is not created, and the failure comes back as false, not as an exception.
    EXPECT_FALSE(write_layout_file(dir.file("yoxdur/vr_cedvel.json"), Record{{"k", 1}}));
}

// ---- fitting ----

ColumnDefs receipt_lines() {
    // The four fixed columns add up to 550; only "c" stretches and takes what they leave.
    return {{"n", "№", 50},
            {"ad", "Ad", 300},
            {"q", "Say", 100},
            {"p", "Qiymət", 100},
            {"c", "Qeyd", 120, "w", true}};
}

std::map<std::string, std::pair<int, int>> fits(const ColumnDefs& cols, int width, double s) {
    std::map<std::string, std::pair<int, int>> out;
    // No plan means the columns should be left alone. The caller then gets an empty map, and its
    // at() throws after the failure is recorded. A missing minimum width is shown as -1.
    const auto plan = fit_columns(cols, width, s);
    EXPECT_TRUE(plan);
    if (plan)
        for (const auto& f : *plan) out[f.id] = {f.width, f.minwidth.value_or(-1)};
    return out;
}

TEST(TableFit, FixedColumnsShrinkInProportion) {
    // Four pixels are held back, leaving 596. The fixed columns shrink to about 0.81 of their
    // width, 40 + 243 + 81 + 81 = 445, and "c" gets the remaining 151.
    const auto got = fits(receipt_lines(), 600, 1.0);
    EXPECT_EQ(got.at("n"), std::make_pair(40, 36));
    EXPECT_EQ(got.at("ad"), std::make_pair(243, 36));
    EXPECT_EQ(got.at("q"), std::make_pair(81, 36));
    EXPECT_EQ(got.at("p"), std::make_pair(81, 36));
    EXPECT_EQ(got.at("c"), std::make_pair(151, -1));
}

TEST(TableFit, ShrinkStopsAtSixtyTwoPercent) {
    // At the lower limit the fixed columns take 0.62 * 550 = 341, already more than the 300
    // available, and "c" still gets 110, so the table ends up wider than its space. The minimum of
    // "n" drops from 36 to 31 so that it does not exceed the width.
    const auto got = fits(receipt_lines(), 304, 1.0);
    EXPECT_EQ(got.at("n"), std::make_pair(31, 31));
    EXPECT_EQ(got.at("ad"), std::make_pair(186, 36));
    EXPECT_EQ(got.at("q"), std::make_pair(62, 36));
    EXPECT_EQ(got.at("p"), std::make_pair(62, 36));
    EXPECT_EQ(got.at("c"), std::make_pair(110, -1));
}

TEST(TableFit, WideTableKeepsDeclaredWidthsAndNarrowOneChangesNothing) {
    const auto got = fits(receipt_lines(), 1004, 1.0);
    EXPECT_EQ(got.at("ad"), std::make_pair(300, 36));
    // 1004 less the 4 held back is 1000, and the fixed columns keep their full 550.
    EXPECT_EQ(got.at("c"), std::make_pair(1000 - 550, -1));
    EXPECT_FALSE(fit_columns(receipt_lines(), 203, 1.0));
    // Only stretching columns: they share the width, never below 110 × s.
    const ColumnDefs flex = {{"a", "", 100, "w", true}, {"b", "", 100, "w", true}};
    // (254 - 4) / 2 = 125 each. In the next case (204 - 4) / 2 = 100 is below 110 * 1.25 = 137.5,
    // which is cut to 137.
    EXPECT_EQ(fits(flex, 254, 1.0).at("a").first, 125);
    EXPECT_EQ(fits(flex, 204, 1.25).at("b").first, 137);
}

// ---- type-ahead ----

TEST(TableTypeahead, MatchesAnyOfTheFirstFourValuesButNeverBareNumbers) {
    // The match may lie inside a value and ignores case: "col" is found in "Coca-Cola 1L".
    EXPECT_TRUE(row_matches({"12.50", "Coca-Cola 1L", "İçki"}, "col"));
    EXPECT_TRUE(row_matches({"A12"}, "12"));
    // A value that is only a number is passed over even when it equals the typed text, while "A12"
    // above is searched because of its letter.
    EXPECT_FALSE(row_matches({"12"}, "12"));
    EXPECT_FALSE(row_matches({"12.50", " 15 ", "1,250.00", "4760001", "Cola"},
                             "col"));  // fifth not searched
    // Letters with marks are compared by their plain form, so a user can type s for Ş.
    EXPECT_TRUE(row_matches({"Şokolad"}, "sok"));
    EXPECT_FALSE(row_matches({}, "a"));
}

TEST(TableTypeahead, BareNumbersAndPrintableKeys) {
    for (const char* n : {"12.50", " 15 ", "1,250", "0", "4760001234567"})
        EXPECT_TRUE(bare_number(n)) << n;
    // At least one digit is needed, and a sign or a letter makes the value ordinary text, so "-5"
    // is not a bare number here.
    for (const char* t : {"", " ", ".,", "A12", "-5", "12 kq"}) EXPECT_FALSE(bare_number(t)) << t;
    // A letter of several bytes counts as printable, while control characters, Escape and Delete
    // do not.
    for (const char* p : {"a", "Ə", "ş", "1", "%"}) EXPECT_TRUE(printable_text(p)) << p;
    for (const char* p : {"", "\r", "\t", "\x08", "\x1b", "\x7f"}) EXPECT_FALSE(printable_text(p));
}

// ---- export ----

TEST(TableExport, FileNameWordsHeadingsAndColumnWidths) {
    EXPECT_EQ(export_word("history"), "satis_tarixcesi");
    EXPECT_EQ(export_word("whmove"), "yerdeyisme");
    // A view without a word of its own falls back to the general one, as does an empty name.
    EXPECT_EQ(export_word("products"), "cedvel");
    EXPECT_EQ(export_word(""), "cedvel");
    // Sort arrows and the ✕ mark belong to the screen and must not reach the file, even when both
    // are present.
    EXPECT_EQ(plain_heading("№ ▼"), "№");
    EXPECT_EQ(plain_heading("Ad ▲"), "Ad");
    EXPECT_EQ(plain_heading("Firma ✕ ▼"), "Firma");
    // The width is the number of letters plus 6, held between 12 and 40: 3 + 6 = 9 is raised to
    // 12, 10 + 6 gives 16, and 50 + 6 is cut to 40.
    EXPECT_EQ(xlsx_column_width("Say"), 12);
    EXPECT_EQ(xlsx_column_width("Məhsul adı"), 16);  // 10 letters, not bytes
    EXPECT_EQ(xlsx_column_width(std::string(34, 'x')), 40);
    EXPECT_EQ(xlsx_column_width(std::string(50, 'x')), 40);
}

TEST(TableExport, NumbersStayNumbersCodesStayText) {
    EXPECT_EQ(export_cell("12.50"), Record(12.5));
    EXPECT_EQ(export_cell("-5"), Record(-5));
    EXPECT_EQ(export_cell("0"), Record(0));
    // Anything that would change by becoming a number stays text: 0123 would lose its zero, and a
    // 13-digit code is an identifier, not an amount. Incomplete forms such as "1." and exponents
    // such as 1e5 are not taken as numbers either.
    for (const char* t :
         {"0123", "4760001234567", "12,50", "1.", ".5", "-", "", "12 kq", "=1+1", "1e5"})
        EXPECT_TRUE(export_cell(t).is_string()) << t;
}

TEST(TableExport, FormulaGuard) {
    // Spreadsheet programs may run a text starting with =, +, - or @ as a formula; the apostrophe
    // makes it plain text. Complete negative numbers such as -12.50 are exempt, or they would stop
    // being numbers.
    EXPECT_EQ(guard_formula("=HYPERLINK(\"x\")"), "'=HYPERLINK(\"x\")");
    EXPECT_EQ(guard_formula("+994 50 123"), "'+994 50 123");
    EXPECT_EQ(guard_formula("-Endirim"), "'-Endirim");
    EXPECT_EQ(guard_formula("@SUM(A1)"), "'@SUM(A1)");
    EXPECT_EQ(guard_formula("-5"), "-5");
    EXPECT_EQ(guard_formula("-12.50"), "-12.50");
    EXPECT_EQ(guard_formula("Ət"), "Ət");
    EXPECT_EQ(csv_field(Record(-5)), "-5");
    // The guard goes on first and the quoting around it, which the semicolon makes necessary.
    EXPECT_EQ(csv_field(Record("=1+2;3")), "\"'=1+2;3\"");
}

// Reads the CSV the export writes: ";" fields, quoted fields with doubled quotes and line
// breaks inside, CR LF after each line.
std::vector<Texts> parse_csv(const std::string& text) {
    std::vector<Texts> rows;
    Texts row;
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // A doubled quote has to be tested before a single one, or the first of the pair would
            // close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += '"', ++i;
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            row.push_back(field), field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only CR LF outside quotes ends a row; inside quotes the earlier branch has already
            // taken it as part of the field.
            row.push_back(field), field.clear();
            rows.push_back(row), row.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A last line without CR LF would leave text in field or row, and that row would be missing
    // from the result.
    EXPECT_TRUE(field.empty() && row.empty()) << "the last line ends with CR LF";
    return rows;
}

const Texts HEADERS = {"Ad", "Qiymət", "Qeyd"};
// The rows mix the separator, quotes, line breaks, formula starters, negative numbers and empty
// cells, so one set of data tries each export rule in both formats.
const std::vector<Cells> AWKWARD = {
    {"Şəkər; 1 kq", 2.5, "\"Əla\" keyfiyyət"},
    {"=cmd|' /C calc'!A0", -5, "iki\nsətir"},
    {"@SUM(1+1)", 0, "+994 50 000 00 00"},
    {"-Endirim", -12.75, "ÇĞÖÜİı ə"},
    {"", "", "son\r\nsətir"},
};

TEST(TableExport, CsvRoundTripOfAwkwardValues) {
    TempDir dir;
    const std::string path = dir.file("cedvel.csv");
    write_file_replacing(path, csv_text(HEADERS, AWKWARD));
    const std::string bytes = slurp(path);
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark first";
    // The three bytes of the mark are skipped, or they would become part of the first heading.
    const auto rows = parse_csv(bytes.substr(3));
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], HEADERS);
    EXPECT_EQ(rows[1], (Texts{"Şəkər; 1 kq", "2.5", "\"Əla\" keyfiyyət"}));
    // The text starting with = gains an apostrophe, while the real number -5 does not.
    EXPECT_EQ(rows[2], (Texts{"'=cmd|' /C calc'!A0", "-5", "iki\nsətir"}));
    EXPECT_EQ(rows[3], (Texts{"'@SUM(1+1)", "0", "'+994 50 000 00 00"}));
    EXPECT_EQ(rows[4], (Texts{"'-Endirim", "-12.75", "ÇĞÖÜİı ə"}));
    // The CR LF inside the quoted cell comes back as content and does not start a seventh row.
    EXPECT_EQ(rows[5], (Texts{"", "", "son\r\nsətir"}));
}

TEST(TableExport, CsvLoneEmptyFieldIsTwoQuotes) {
    // In a table of one column an empty cell would give a blank line, which readers may skip; the
    // two quotes keep the row.
    EXPECT_EQ(csv_text({"Ad"}, {{""}, {"x"}}),
              "\xEF\xBB\xBF"
              "Ad\r\n\"\"\r\nx\r\n");
}

std::string unzip(const std::string& zip, const std::string& member) {
    const std::string cmd = "unzip -p '" + zip + "' '" + member + "' 2>/dev/null";
    std::string out;
    // A missing member or a failed command gives an empty string, not an error, so callers that
    // check for absence must first make sure there is text.
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(TableExport, SpreadsheetHoldsTextsAsTextAndNoFormula) {
    TempDir dir;
    const std::string path = dir.file("cedvel.xlsx");
    write_xlsx(path, HEADERS, AWKWARD);
    ASSERT_EQ(system(("unzip -tq '" + path + "' >/dev/null").c_str()), 0) << "a valid zip";
    const std::string sheet = unzip(path, "xl/worksheets/sheet1.xml");
    const std::string strings = unzip(path, "xl/sharedStrings.xml");
    // Without this, the search for a formula below would also pass on an empty string.
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.find("<f>"), std::string::npos) << "no formula cell";
    // Texts are kept in the shared string table, and the sheet refers to them from there, so they
    // are looked for in strings and the numbers in sheet.
    for (const char* s :
         {"=cmd|' /C calc'!A0", "@SUM(1+1)", "-Endirim", "ÇĞÖÜİı ə", "Şəkər; 1 kq", "Qiymət"})
        EXPECT_NE(strings.find(s), std::string::npos) << s;
    EXPECT_NE(strings.find("\"Əla\" keyfiyyət"), std::string::npos);
    // Numbers are number cells: -5 and -12.75 stand in the sheet as values.
    EXPECT_NE(sheet.find("<v>-5</v>"), std::string::npos);
    EXPECT_NE(sheet.find("<v>-12.75</v>"), std::string::npos);
    // Widths from the headers: "Qiymət" (6 letters) gives 12.
    EXPECT_NE(sheet.find("width=\"12.7"), std::string::npos) << sheet.substr(0, 600);
    // The header row is bold.
    EXPECT_NE(unzip(path, "xl/styles.xml").find("<b/>"), std::string::npos);
    // The only entry in the folder may be the spreadsheet itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
        << "no temporary left";
}

TEST(TableExport, FailedWritesLeaveNoHalfFile) {
    TempDir dir;
    // A folder that does not exist: the error says so and nothing is made.
    EXPECT_THROW(write_file_replacing(dir.file("yox/a.csv"), "x"), std::system_error);
    EXPECT_THROW(write_xlsx(dir.file("yox/a.xlsx"), HEADERS, AWKWARD), std::system_error);
    // A spreadsheet the writer refuses (a cell over its 32767 letters) leaves the old file.
    const std::string path = dir.file("a.xlsx");
    put(path, "old");
    // The 40000 letters are refused by the writer, not by the file system, so this checks that the
    // target is not touched before the new file is complete.
    EXPECT_THROW(write_xlsx(path, {"Ad"}, {{std::string(40000, 'x')}}), std::runtime_error);
    EXPECT_EQ(slurp(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// How replacing a file ended: refused as not permitted, replaced, or failed otherwise.
enum class Replaced { Refused = 10, Yes = 11, OtherError = 12 };

// Turns the outcome into a value that can also travel as a child's exit status. Exceptions other
// than system_error are not caught here.
Replaced try_replacing(const std::string& path) {
    try {
        write_file_replacing(path, "new");
        return Replaced::Yes;
    } catch (const std::system_error& e) {
        return e.code() == std::errc::permission_denied ? Replaced::Refused : Replaced::OtherError;
    }
}

// Replaces `path` as a user who is not root: root may write any file, so as root a child
// process does it after dropping to the unprivileged user "nobody" (65534).
Replaced try_replacing_unprivileged(const std::string& path) {
    if (geteuid() != 0) return try_replacing(path);
    // The child leaves by _exit on each path, so it does not run the destructors that would delete
    // the parent's temporary folder, nor the rest of the tests.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group is dropped first, because after setuid the process may no longer change it.
        // Exit code 1 matches none of the Replaced values, so a failed drop cannot pass as a
        // refusal.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        // A folder the child cannot reach would refuse it for another reason.
        if (access(fs::path(path).parent_path().c_str(), W_OK | X_OK) != 0)
            _exit(static_cast<int>(Replaced::OtherError));
        _exit(static_cast<int>(try_replacing(path)));
    }
    int status = 0;
    // A failed fork, a failed wait and a child ended by a signal all count as another error, since
    // none of them shows a refusal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return Replaced::OtherError;
    return static_cast<Replaced>(WEXITSTATUS(status));
}

TEST(TableExport, ReadOnlyTargetIsRefused) {
    TempDir dir;
    const std::string path = dir.file("a.csv");
    put(path, "old");
    fs::permissions(path, fs::perms::owner_read);
    // The folder is open to everyone: only the file's own permission holds the writer back.
    fs::permissions(dir.path(), fs::perms::all);
    // Renaming a new file over a read-only one needs permission on the folder alone and would
    // succeed here, so the writer has to respect the target's own permission.
    EXPECT_EQ(try_replacing_unprivileged(path), Replaced::Refused);
    EXPECT_EQ(slurp(path), "old");
    // The refusal must not leave a temporary file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(TableExport, TextLinesEndInCrLf) {
    // A lone LF, a lone CR and an existing CR LF each become one CR LF; the existing pair is not
    // doubled.
    EXPECT_EQ(crlf_text("a\nb\r\nc\rd\n"), "a\r\nb\r\nc\r\nd\r\n");
    // Text without a line break gets none added at its end.
    EXPECT_EQ(crlf_text("Növbə hesabatı"), "Növbə hesabatı");
}

}  // namespace
}  // namespace varokan::app
