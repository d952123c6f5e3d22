// The spreadsheet reader on files made here: .xlsx workbooks written by libxlsxwriter,
// packages built or doctored entry by entry with libzip, and .xls workbooks written by
// python3's xlwt. Every file and every repaired copy lives in the test's temporary folder
// (TMPDIR points there), so "no copy left behind" is checked exactly.
#include "store/sheet_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "store/errors.h"
#include "store/sheet_dates.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

namespace varokan::sheet_reader_tests {

namespace fs = std::filesystem;
using Kind = CellValue::Kind;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Compared as the whole message in the six-part damage test, so a change to the reader's wording,
// even to a dash or a quotation mark, has to be made here too.
constexpr const char* kDamaged =
    "Excel faylı zədəlidir — Excel-də açıb \"Farklı saxla → .xlsx\" edin";
// Used both in the packages built here and in the exact bytes expected of the empty parts a repair
// writes, so the two stay in step.
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the namespace behind the `r:` prefix in the workbook, and, with "/" and a type
// name added, as the Type of a relationship.
constexpr const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Entries come back in archive order, which the repair tests depend on: they take `back()` as the
// part a repair appended. A file that can't be opened fails the test and gives an empty list.
Entries zip_entries(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    EXPECT_NE(z, nullptr) << path;
    Entries out;
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // The stat's size is the uncompressed one, so the buffer holds the whole entry and one
        // read fills it.
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // The raw flag gives the stored name without any conversion of its encoding, so names can
        // be compared byte for byte, letter case included.
        out.emplace_back(zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW), bytes);
    }
    // Closes the archive without writing anything back, as it was opened only to be read.
    zip_discard(z);
    return out;
}

// Builds an archive holding the entries in list order. Nothing here checks that they make a valid
// workbook, which lets tests leave parts out, rename them or fill them with broken markup.
void write_entries(const std::string& path, const Entries& entries) {
    int err = 0;
    // Truncation lets a test write the same file name again and again: the entries of the former
    // package don't carry over into the new one.
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    // With the last argument of the buffer source 0, libzip neither copies nor frees the bytes. It
    // reads them in `zip_close`, so the loop has to bind references into `entries`; a copy made
    // per iteration would be gone by then.
    for (const auto& [name, bytes] : entries)
        zip_file_add(z, name.c_str(), zip_source_buffer(z, bytes.data(), bytes.size(), 0), 0);
    // The archive is written here, not while entries are added, so this is where a write error
    // shows.
    ASSERT_EQ(zip_close(z), 0);
}

// The match is exact in letter case. The marker for a missing name can't equal real part content,
// so a comparison against it fails with a readable message.
std::string entry(const Entries& entries, const std::string& name) {
    for (const auto& [n, bytes] : entries)
        if (n == name) return bytes;
    return "<absent>";
}

// The entries of a one-sheet package around `rows` (the sheet's sheetData content). Cell
// formats: 0 general, 1 built-in date 14, 2 "dd.mm.yyyy hh:mm", 3 "[h]:mm", 4 '0.00 "dd"'.
// Shared strings: 0 "Ad", 1 "" (empty), 2 "Qırmızı alma" in two runs, 3 "A_x000D_B".
Entries package_entries(const std::string& rows, const std::string& workbook_pr = "") {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    // Relationship types are the relationships namespace, a slash and a word, for example
    // ".../relationships/styles".
    const std::string rel_type = std::string(kRel) + "/";
    auto rel = [&](const char* id, const char* type, const char* target) {
        return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + rel_type + type +
               "\" Target=\"" + target + "\"/>";
    };
    // The declared dimension stays A1:B2 whatever `rows` holds, so a test can show that it is not
    // what sets the extent. The shared strings target is absolute ("/xl/...") while the others are
    // relative to their source part, so both forms are read. `workbook_pr` goes in as raw
    // attributes, such as date1904="1". The third string also carries a phonetic run "x", which
    // must not turn up in the cell's text.
    return {
        {"[Content_Types].xml",
         head + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {"_rels/.rels", head +
                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                            "2006/relationships\">" +
                            rel("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml", head + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel + "\">" +
                                "<workbookPr " + workbook_pr + "/><sheets>" +
                                "<sheet name=\"Vərəq\" sheetId=\"1\" r:id=\"rId1\"/>" +
                                "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         head +
             "<Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             rel("rId1", "worksheet", "worksheets/sheet1.xml") +
             rel("rId2", "styles", "styles.xml") +
             rel("rId3", "sharedStrings", "/xl/sharedStrings.xml") + "</Relationships>"},
        {"xl/styles.xml",
         head + "<styleSheet xmlns=\"" + kMain + "\"><numFmts count=\"3\">" +
             "<numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy hh:mm\"/>" +
             "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/>" +
             "<numFmt numFmtId=\"166\" formatCode=\"0.00 &quot;dd&quot;\"/></numFmts>" +
             "<cellXfs count=\"5\"><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf "
             "numFmtId=\"164\"/>" +
             "<xf numFmtId=\"165\"/><xf numFmtId=\"166\"/></cellXfs></styleSheet>"},
        {"xl/sharedStrings.xml",
         head + "<sst xmlns=\"" + kMain + "\" count=\"4\" uniqueCount=\"4\">" +
             "<si><t>Ad</t></si><si><t/></si>" +
             "<si><r><t xml:space=\"preserve\">Qırmızı </t></r>" +
             "<r><t>alma</t></r><rPh><t>x</t></rPh></si>" + "<si><t>A_x000D_B</t></si></sst>"},
        {"xl/worksheets/sheet1.xml", head + "<worksheet xmlns=\"" + kMain +
                                         "\"><dimension ref=\"A1:B2\"/><sheetData>" + rows +
                                         "</sheetData></worksheet>"},
    };
}

// The text of the reader's own error that reading `path` raises (a runtime error other than
// the user's ValidationError); a failure of the test when the read succeeds or raises another.
std::string reader_error(const std::string& path) {
    // The order of the handlers matters: ValidationError is itself a runtime error, so the general
    // handler placed first would take it and the test would pass on the wrong kind of error. An
    // exception of another type leaves the function and fails the test through the framework.
    try {
        _read_sheets(path);
        // Records the failure but doesn't return; control goes on to the empty string at the end.
        ADD_FAILURE() << path << " was read";
    } catch (const ValidationError& e) {
        ADD_FAILURE() << path << ": " << e.what();
    } catch (const std::runtime_error& e) {
        // An error without text would be of no use to callers that search the message for a part
        // or file name.
        EXPECT_FALSE(std::string(e.what()).empty()) << path;
        return e.what();
    }
    return "";
}

// Works on its own copy, so the caller's list stays whole and can be the base of several variants.
// A name that isn't there changes nothing.
Entries without(Entries entries, const std::string& name) {
    std::erase_if(entries, [&](const auto& e) { return e.first == name; });
    return entries;
}

// Only the name changes; the entry keeps its place and its bytes. That lets the repair tests
// compare the copy with the original index by index.
Entries renamed(Entries entries, const std::string& from, const std::string& to) {
    for (auto& e : entries)
        if (e.first == from) e.first = to;
    return entries;
}

// Gives each test a folder of its own and points TMPDIR at a subfolder of it. The sources a test
// writes lie beside that subfolder, not in it, so whatever is found there was put there by a read
// or a repair.
class SheetReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The environment belongs to the whole process, so the former value is kept for TearDown;
        // otherwise later tests would get a TMPDIR whose folder is gone.
        const char* old = std::getenv("TMPDIR");
        had_tmpdir_ = old != nullptr;
        // Copied into a string at once, because the pointer from `getenv` may no longer hold after
        // the `setenv` below.
        if (old) old_tmpdir_ = old;
        fs::create_directories(temp_);
        ::setenv("TMPDIR", temp_.c_str(), 1);
    }
    void TearDown() override {
        // A variable that was unset is removed again rather than set to "", since a program can
        // tell the two apart.
        if (had_tmpdir_)
            ::setenv("TMPDIR", old_tmpdir_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // The files in the temp folder: the repaired copies a read or a repair left there.
    std::vector<std::string> temp_files() const {
        // Lists one level only and in no particular order; the tests ask just whether the list is
        // empty.
        std::vector<std::string> names;
        for (const auto& f : fs::directory_iterator(temp_)) names.push_back(f.path().filename());
        return names;
    }

    // Writes into `dir` itself, outside the watched temp folder, so the package is never counted
    // as a leftover copy. An existing file of that name is replaced.
    std::string package(const std::string& name, const Entries& entries) {
        std::string path = dir.file(name);
        write_entries(path, entries);
        return path;
    }

    // The first sheet's rows of a one-sheet package around `rows`.
    std::vector<SheetRow> rows_of(const std::string& rows, const std::string& workbook_pr = "") {
        // The same "s.xlsx" is rewritten on each call, so a test can call this in a loop.
        auto sheets = _read_sheets(package("s.xlsx", package_entries(rows, workbook_pr)));
        EXPECT_EQ(sheets.size(), 1u);
        // The check above doesn't stop the function, so an empty result must be handled here
        // before the first sheet is taken.
        return sheets.empty() ? std::vector<SheetRow>{} : sheets[0].rows;
    }

    // Must be declared before `temp_`: members are initialised in the order of declaration, and
    // the path of `temp_` is taken from this one.
    varokan::testing::TempDir dir;
    fs::path temp_ = dir.path() / "tmp";

  private:
    // Tells "TMPDIR was not set" from "TMPDIR was set to an empty text", which the saved string
    // alone can't show.
    bool had_tmpdir_ = false;
    std::string old_tmpdir_;
};

// --- .xlsx written by a real spreadsheet writer ---

// A workbook of four tabs: "Mallar" with values of every kind, a hidden "Gizli", a chart
// sheet (never read) and an empty "Qeyd".
std::string write_book(const std::string& path) {
    // The library counts rows and columns from 0, so (1, 2) below is C2 and turns up in the test
    // as `rows[1][2]`.
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Mallar");
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* time = workbook_add_format(wb);
    format_set_num_format(time, "hh:mm");
    lxw_format* elapsed = workbook_add_format(wb);
    format_set_num_format(elapsed, "[h]:mm:ss");
    lxw_format* money = workbook_add_format(wb);
    // The currency sign is quoted text within a number format, so the 7 written with it has to
    // stay a number.
    format_set_num_format(money, "#,##0.00 \"₼\"");
    worksheet_write_string(ws, 0, 0, "Ad", nullptr);
    // Column 9 is J. With B1 to I1 unwritten, the header row is ten cells wide while the next row
    // ends at C.
    worksheet_write_string(ws, 0, 9, "Son", nullptr);
    worksheet_write_number(ws, 1, 0, 12, nullptr);
    worksheet_write_number(ws, 1, 1, 12.5, nullptr);
    worksheet_write_number(ws, 1, 2, 7, money);
    // The fields are year, month, day, hour, minute and second. The cell stores the day number
    // 45292, which the test finds in `number` beside the ISO text.
    lxw_datetime day = {2024, 1, 1, 0, 0, 0};
    worksheet_write_datetime(ws, 2, 0, &day, date);
    // Half a day: 0.5 × 24 hours gives 12:00:00.
    worksheet_write_number(ws, 2, 1, 0.5, time);
    // One and a half days under an elapsed-hours format: 1.5 × 24 = 36 hours, so the text is
    // "36:00:00" and not a clock time.
    worksheet_write_number(ws, 2, 2, 1.5, elapsed);
    worksheet_write_boolean(ws, 3, 0, 1, nullptr);
    worksheet_write_string(ws, 3, 1, "   ", nullptr);
    // The library doesn't calculate formulas; the last argument is the result stored with the
    // formula. The reader is expected to give that 3.
    worksheet_write_formula_num(ws, 3, 2, "=1+2", nullptr, 3);
    worksheet_write_string(ws, 3, 3, " Çörək ", nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // The text goes into A5, while B5 and C5 are written as blank cells with the format. These
    // stored blanks are why the row is three cells wide.
    worksheet_merge_range(ws, 4, 0, 4, 2, "Birləşmiş", bold);
    lxw_worksheet* hidden = workbook_add_worksheet(wb, "Gizli");
    worksheet_write_number(hidden, 0, 0, 1, nullptr);
    worksheet_hide(hidden);
    // Stands between "Gizli" and "Qeyd" in the tab order, so the test also shows that leaving it
    // out doesn't disturb the order of the worksheets around it.
    lxw_chartsheet* charts = workbook_add_chartsheet(wb, "Qrafik");
    lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_COLUMN);
    chart_add_series(chart, nullptr, "=Mallar!$A$2:$B$2");
    chartsheet_set_chart(charts, chart);
    workbook_add_worksheet(wb, "Qeyd");
    // The file is written here. EXPECT rather than ASSERT, because a fatal assertion returns
    // without a value and can't be used in a function that gives a string.
    EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
    return path;
}

TEST_F(SheetReaderTest, WrittenWorkbookGivesItsWorksheetsInTabOrderWithTheirValues) {
    auto sheets = _read_sheets(write_book(dir.file("mallar.xlsx")));
    // A fatal check, so a wrong number of sheets stops the test before the indexing below runs
    // past the end.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "Mallar");
    EXPECT_EQ(sheets[1].name, "Gizli");
    EXPECT_EQ(sheets[2].name, "Qeyd");
    EXPECT_TRUE(sheets[2].rows.empty());
    const auto& rows = sheets[0].rows;
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].size(), 10u);  // the header runs to its last cell, J
    EXPECT_EQ(rows[1].size(), 3u);   // the next row to its own last one, C
    EXPECT_EQ(rows[1][0].kind, Kind::Integer);
    EXPECT_EQ(rows[1][0].integer, 12);
    EXPECT_EQ(rows[1][1].kind, Kind::Decimal);
    // Exact equality of doubles is sound here because 12.5 has an exact binary form; the same
    // holds for the halves and quarters in the tests below.
    EXPECT_EQ(rows[1][1].number, 12.5);
    EXPECT_EQ(rows[1][2].kind, Kind::Integer);  // a money format is no date
    EXPECT_EQ(rows[2][0].kind, Kind::DateTime);
    EXPECT_EQ(rows[2][0].text, "2024-01-01T00:00:00");
    EXPECT_EQ(rows[2][0].number, 45292);
    EXPECT_EQ(rows[2][1].kind, Kind::Time);
    EXPECT_EQ(rows[2][1].text, "12:00:00");
    EXPECT_EQ(rows[2][2].kind, Kind::Duration);
    EXPECT_EQ(rows[2][2].as_text(), "36:00:00");
    EXPECT_EQ(rows[3][0].kind, Kind::Truth);
    EXPECT_EQ(rows[3][0].as_text(), "True");
    EXPECT_EQ(rows[3][1].kind, Kind::Text);
    EXPECT_EQ(rows[3][1].text, "   ");
    EXPECT_EQ(rows[3][2].as_text(), "3");  // the stored result, not the formula
    EXPECT_EQ(rows[3][3].text, " Çörək ");
    ASSERT_EQ(rows[4].size(), 3u);  // a merged range: the value in its first cell alone
    EXPECT_EQ(rows[4][0].text, "Birləşmiş");
    EXPECT_TRUE(rows[4][1].empty());
    EXPECT_TRUE(rows[4][2].empty());
    // A sound package leaves nothing behind in the temp folder after its read.
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(SheetReaderTest, ReaderIsChosenByTheNameAlone) {
    const std::string book = write_book(dir.file("src.xlsx"));
    // The extension is matched whatever its letter case, and the template and macro forms go the
    // same way as .xlsx.
    for (const char* name : {"prices.xlsx", "PRICES.XLSM", "p.xltx", "p.Xltm"}) {
        fs::copy_file(book, dir.file(name));
        EXPECT_EQ(_read_sheets(dir.file(name)).size(), 3u) << name;
    }
    // A package under an .xls name goes to the legacy reader and fails there; other names
    // are refused; a missing file or one that is no archive fails with the reader's text.
    fs::copy_file(book, dir.file("PRICES.XLS"));
    // Plain text under an .xlsx name: the name picks the package reader, which then finds no
    // archive.
    std::ofstream(dir.file("plain.xlsx")) << "Ad;Qiymət\nÇörək;0.70\n";
    fs::copy_file(book, dir.file("prices.csv"));
    fs::copy_file(book, dir.file("cut.xlsx"));
    fs::resize_file(dir.file("cut.xlsx"), fs::file_size(book) / 2);  // no central directory
    // The returned texts are dropped on purpose: `reader_error` itself checks that each read
    // fails, with a message that isn't empty and isn't a ValidationError.
    for (const char* name :
         {"PRICES.XLS", "plain.xlsx", "prices.csv", "cut.xlsx", "absent.xlsx", "absent.xls"})
        reader_error(dir.file(name));
    EXPECT_TRUE(temp_files().empty());
}

// --- .xlsx shapes written by hand ---

TEST_F(SheetReaderTest, ExtentFollowsTheStoredRowsAndCellsNotTheDeclaredSize) {
    // Rows 1, 2 and 5 aren't stored and must appear as empty rows, so that index r - 1 stays sheet
    // row r. The last row has no number and follows row 7, which makes it row 8 with its cells at
    // A8 and B8.
    auto rows = rows_of(
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"J3\"><v>1</v></c></row>"
        "<row r=\"4\"><c r=\"C4\"><v>5</v></c></row>"
        "<row r=\"6\"><c r=\"A6\"><v>1</v></c><c r=\"E6\" s=\"1\"/></row>"
        "<row r=\"7\"/>"
        "<row><c><v>8</v></c><c><v>9</v></c></row>");  // no r: the next row, the next column
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_TRUE(rows[0].empty());
    EXPECT_TRUE(rows[1].empty());
    EXPECT_EQ(rows[2][0].text, "Ad");
    EXPECT_EQ(rows[2].size(), 10u);
    EXPECT_EQ(rows[3].size(), 3u);
    EXPECT_TRUE(rows[3][0].empty());
    // C4 lands at index 2, with A4 and B4 filled in as empty cells before it.
    EXPECT_EQ(rows[3][2].integer, 5);
    EXPECT_TRUE(rows[4].empty());   // between stored rows
    EXPECT_EQ(rows[5].size(), 5u);  // a cell of formatting alone counts, as empty
    EXPECT_TRUE(rows[5][4].empty());
    EXPECT_TRUE(rows[6].empty());  // a stored row without cells
    ASSERT_EQ(rows[7].size(), 2u);
    EXPECT_EQ(rows[7][1].integer, 9);
}

TEST_F(SheetReaderTest, CellKindsByTypeAndNumberFormat) {
    // One cell with the kind and text it must give. `text` is compared with `as_text()`, so for a
    // number it is the printed form and not the stored characters.
    struct Case {
        const char* cell;  // inside <row r="1">, at A1
        Kind kind;
        const char* text;  // as_text()
    };
    // A point or an exponent makes a number Decimal even when it is whole: "12" is Integer, "12.0"
    // and "1E3" are not. Digits beyond a 64-bit integer also become Decimal and keep only a
    // double's precision, so the 24-digit number ends in zeros. A date serial outside the range,
    // such as 3000000 (the last is 2958465) or -1, gives the text "#VALUE!". The last case shows
    // that elements are known by local name, whatever their prefix.
    const Case cases[] = {
        {"<c r=\"A1\"><v>12</v></c>", Kind::Integer, "12"},
        {"<c r=\"A1\"><v>12.0</v></c>", Kind::Decimal, "12"},
        {"<c r=\"A1\"><v>1E3</v></c>", Kind::Decimal, "1000"},
        {"<c r=\"A1\"><v>-7</v></c>", Kind::Integer, "-7"},
        {"<c r=\"A1\"><v>4760001234567</v></c>", Kind::Integer, "4760001234567"},
        {"<c r=\"A1\"><v>123456789012345678901234</v></c>", Kind::Decimal,
         "123456789012345690000000"},
        {"<c r=\"A1\" s=\"4\"><v>3</v></c>", Kind::Integer, "3"},  // "dd" only quoted
        {"<c r=\"A1\" s=\"9\"><v>3</v></c>", Kind::Integer, "3"},  // a format index past the list
        {"<c r=\"A1\" s=\"1\"><v>45292</v></c>", Kind::DateTime, "2024-01-01T00:00:00"},
        {"<c r=\"A1\" s=\"2\"><v>45292.4375</v></c>", Kind::DateTime, "2024-01-01T10:30:00"},
        {"<c r=\"A1\" s=\"2\"><v>0.5</v></c>", Kind::Time, "12:00:00"},
        {"<c r=\"A1\" s=\"3\"><v>0.25</v></c>", Kind::Duration, "6:00:00"},
        {"<c r=\"A1\" s=\"1\"><v>3000000</v></c>", Kind::Text, "#VALUE!"},
        {"<c r=\"A1\" s=\"1\"><v>-1</v></c>", Kind::Text, "#VALUE!"},
        {"<c r=\"A1\" t=\"d\"><v>2024-03-05T08:15:00</v></c>", Kind::DateTime,
         "2024-03-05T08:15:00"},
        {"<c r=\"A1\" t=\"s\"><v>1</v></c>", Kind::Text, ""},  // an empty text stays text
        {"<c r=\"A1\" t=\"s\"><v>2</v></c>", Kind::Text, "Qırmızı alma"},
        {"<c r=\"A1\" t=\"s\"><v>3</v></c>", Kind::Text, "A\rB"},
        {"<c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  </t></is></c>", Kind::Text,
         "  "},
        {"<c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v>5x</v></c>", Kind::Text, "5x"},
        {"<c r=\"A1\" t=\"str\"><f>A2&amp;\"x\"</f><v></v></c>", Kind::Text, ""},
        {"<c r=\"A1\"><f>SUM(B1:B3)</f></c>", Kind::Empty, ""},  // saved without a result
        {"<c r=\"A1\" t=\"b\"><v>0</v></c>", Kind::Truth, "False"},
        {"<c r=\"A1\" t=\"e\"><v>#N/A</v></c>", Kind::Text, "#N/A"},
        {"<x:c xmlns:x=\"urn:x\" r=\"A1\"><x:v>4</x:v></x:c>", Kind::Integer, "4"},
    };
    for (const auto& c : cases) {
        // One package per case, so a cell that fails to read can't affect the next one.
        auto rows = rows_of(std::string("<row r=\"1\">") + c.cell + "</row>");
        ASSERT_EQ(rows.size(), 1u) << c.cell;
        ASSERT_EQ(rows[0].size(), 1u) << c.cell;
        EXPECT_EQ(rows[0][0].kind, c.kind) << c.cell;
        EXPECT_EQ(rows[0][0].as_text(), c.text) << c.cell;
    }
}

TEST_F(SheetReaderTest, DatesFollowTheWorkbooksDateSystem) {
    // In the 1904 system day 0 is 1904-01-01, so serial 1 is 2 January. The ISO cell checks the
    // opposite way: 1904-01-03 is two days after the start, hence the number 2.
    auto rows = rows_of(
        "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>1</v></c>"
        "<c r=\"C1\" t=\"d\"><v>1904-01-03</v></c></row>",
        "date1904=\"1\"");
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(rows[0][0].kind, Kind::Time);  // 0 to 1 is a time of day in either system
    EXPECT_EQ(rows[0][1].text, "1904-01-02T00:00:00");
    EXPECT_EQ(rows[0][2].number, 2);
}

TEST_F(SheetReaderTest, HostileSheetsFailWithTheReadersOwnError) {
    // Each fragment breaks one rule. The limits are tested just past the edge where that matters:
    // the last column of a sheet is XFD, so XFE is the first one refused. "inf" is listed because
    // common number parsers take it although it is no cell value.
    const char* sheets[] = {
        "<row r=\"1\"><c r=\"A1\"><v>12</v></row>",            // not well-formed
        "<row r=\"0\"><c r=\"A1\"><v>1</v></c></row>",         // row numbers start at 1
        "<row r=\"99999999\"><c r=\"A1\"><v>1</v></c></row>",  // past the last sheet row
        "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>",       // past the last sheet column
        "<row r=\"1\"><c r=\"11\"><v>1</v></c></row>",         // no column letters
        "<row r=\"1\"><c r=\"A1\"><v>abc</v></c></row>",       // no number
        "<row r=\"1\"><c r=\"A1\"><v>inf</v></c></row>",
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>99</v></c></row>",  // no such shared string
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>",
    };
    for (const char* rows : sheets) {
        // As `reader_error` refuses a ValidationError, this also shows that bad sheet content
        // isn't reported as a part to be repaired.
        const std::string text = reader_error(package("s.xlsx", package_entries(rows)));
        // The message has to name the part at fault, so that a failure can be traced within the
        // package.
        EXPECT_NE(text.find("sheet1.xml"), std::string::npos) << rows << ": " << text;
    }
}

TEST_F(SheetReaderTest, WorksheetListedButAbsentIsLeftOut) {
    // Two ways for a listed sheet to have no data: rId4 has a relationship, but its target isn't
    // in the package; rId9 has no relationship at all.
    const std::string listed =
        "<sheet name=\"Yox\" sheetId=\"2\" r:id=\"rId4\"/>"
        "<sheet name=\"Naməlum\" sheetId=\"3\" r:id=\"rId9\"/>";
    const std::string related = std::string("<Relationship Id=\"rId4\" Type=\"") + kRel +
                                "/worksheet\" Target=\"worksheets/sheet2.xml\"/>";
    Entries entries = package_entries("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    // The bindings are references, so the inserts change the entries in place. Each text goes in
    // just before the closing tag, which keeps the markup well-formed.
    for (auto& [name, bytes] : entries) {
        if (name == "xl/workbook.xml") bytes.insert(bytes.find("</sheets>"), listed);
        if (name == "xl/_rels/workbook.xml.rels")
            bytes.insert(bytes.find("</Relationships>"), related);
    }
    auto sheets = _read_sheets(package("s.xlsx", entries));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Vərəq");
}

// --- repairs ---

TEST_F(SheetReaderTest, RepairRestoresAPartStoredUnderAnotherLetterCase) {
    const Entries original =
        renamed(package_entries(""), "xl/sharedStrings.xml", "xl/SharedStrings.xml");
    const std::string src = package("s.xlsx", original);
    // The part is asked for with a leading slash, yet the entry added to the copy must have none,
    // since zip names are relative.
    const std::string copy = _xlsx_repair(src, "/xl/sharedStrings.xml");
    // The copy goes where TMPDIR points; the checks for leftover files in the other tests rest on
    // this.
    EXPECT_EQ(fs::path(copy).parent_path(), temp_);
    const std::string name = fs::path(copy).filename();
    EXPECT_EQ(name.rfind("vr_xlsx_", 0), 0u) << name;
    EXPECT_EQ(fs::path(copy).extension(), ".xlsx");
    EXPECT_EQ(
        fs::status(copy).permissions() & fs::perms::all,
        fs::perms::owner_read | fs::perms::owner_write);  // the shop's data: the owner's alone
    Entries got = zip_entries(copy);
    // One entry more than before: the originals stay as they were, the wrongly cased one included,
    // and the restored part is appended under the wanted name with the same bytes.
    ASSERT_EQ(got.size(), original.size() + 1);
    for (size_t i = 0; i < original.size(); ++i) EXPECT_EQ(got[i], original[i]);
    EXPECT_EQ(got.back().first, "xl/sharedStrings.xml");
    EXPECT_EQ(got.back().second, entry(original, "xl/SharedStrings.xml"));

    int err = 0;
    // Opened a second time because `zip_entries` gives names and bytes but not the compression
    // method.
    zip_t* z = zip_open(copy.c_str(), ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr);
    for (zip_uint64_t i = 0; i < got.size(); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    }
    zip_discard(z);
    // A direct call to the repair hands the copy to the caller, who has to delete it;
    // `_read_sheets` does this for its own copies.
    fs::remove(copy);
}

TEST_F(SheetReaderTest, RepairTakesTheLastOfSeveralLetterCases) {
    // The properly named part has to go first, or there would be nothing to restore. The two
    // others differ in case and content, so the bytes found show which one was taken.
    Entries entries = without(package_entries(""), "xl/styles.xml");
    entries.emplace_back("XL/STYLES.XML", "first");
    entries.emplace_back("xl/Styles.xml", "last");
    const std::string copy = _xlsx_repair(package("s.xlsx", entries), "xl/styles.xml");
    EXPECT_EQ(zip_entries(copy).back(),
              (std::pair<std::string, std::string>("xl/styles.xml", "last")));
    fs::remove(copy);
}

TEST_F(SheetReaderTest, RepairPutsEmptyPartsInPlaceOrRefusesWithoutWriting) {
    // Must equal the declaration the repair writes, as the parts are compared byte for byte.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    Entries entries = package_entries("");
    for (const char* part :
         {"xl/sharedStrings.xml", "xl/styles.xml", "[Content_Types].xml", "xl/workbook.xml"})
        entries = without(entries, part);
    const std::string src = package("s.xlsx", entries);
    struct Case {
        const char* missing;
        std::string bytes;
    };
    // These two have a harmless empty form: no strings, and no formats. The content types and the
    // workbook have none and are refused below.
    const Case restored[] = {
        {"xl/sharedStrings.xml",
         head + "<sst xmlns=\"" + kMain + "\" count=\"0\" uniqueCount=\"0\"/>"},
        {"/xl/styles.xml", head + "<styleSheet xmlns=\"" + kMain + "\"/>"},
    };
    for (const auto& c : restored) {
        const std::string copy = _xlsx_repair(src, c.missing);
        // The comparison gives 1 or 0, used as the start of the substring: "/xl/styles.xml" loses
        // its first character, "xl/sharedStrings.xml" keeps all.
        const std::string want = std::string(c.missing).substr(c.missing[0] == '/');
        EXPECT_EQ(zip_entries(copy).back(), (std::pair<std::string, std::string>(want, c.bytes)));
        fs::remove(copy);
    }
    // The second name has two slashes, and the message is expected without either of them:
    // `find_first_not_of` gives 2 for it and 0 for the first name.
    for (const char* missing : {"[Content_Types].xml", "//xl/workbook.xml"}) {
        const std::string want =
            std::string(missing).substr(std::string(missing).find_first_not_of('/'));
        try {
            _xlsx_repair(src, missing);
            ADD_FAILURE() << missing;
        } catch (const ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), "Excel faylında \"" + want +
                                                 "\" hissəsi yoxdur — faylı Excel-də açıb "
                                                 "\"Farklı saxla → .xlsx\" edin");
        }
    }
    // The restored copies were deleted in the loop above, so any file found now was left by one of
    // the two refusals.
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(SheetReaderTest, SecondRepairReplacesTheFirstCopy) {
    Entries original = renamed(package_entries(""), "xl/sharedStrings.xml", "xl/SharedStrings.xml");
    original = renamed(original, "xl/styles.xml", "xl/Styles.xml");
    const std::string first = _xlsx_repair(package("s.xlsx", original), "xl/sharedStrings.xml");
    // The input is itself a repaired copy, and the third argument names it as the one to replace.
    // The new copy is made under another name, and the old one is gone after the call.
    const std::string second = _xlsx_repair(first, "xl/styles.xml", first);
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(first));
    Entries got = zip_entries(second);
    // Two entries more than the package, since the second repair builds on the first one's result
    // and keeps the part already restored.
    ASSERT_EQ(got.size(), original.size() + 2);
    EXPECT_EQ(got[got.size() - 2].first, "xl/sharedStrings.xml");
    EXPECT_EQ(got.back().first, "xl/styles.xml");
    // A repair that fails leaves the copy it was given for its owner to delete.
    EXPECT_THROW(_xlsx_repair(second, "xl/theme/theme1.xml", second), ValidationError);
    EXPECT_TRUE(fs::exists(second));
    fs::remove(second);
}

TEST_F(SheetReaderTest, DamagedPackagesAreReadThroughRepairsAndLeaveNoCopy) {
    // A1 needs the shared strings and B1 needs the styles, so the right text and kind prove that
    // both parts were restored with their content and not replaced by empty ones.
    const Entries sound = package_entries(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c>"
        "<c r=\"B1\" s=\"1\"><v>45292</v></c></row>");
    // Renaming the parts in this order makes each opening fail on the next of them.
    const std::pair<const char*, const char*> renames[] = {
        {"[Content_Types].xml", "[content_types].xml"},
        {"_rels/.rels", "_RELS/.rels"},
        {"xl/workbook.xml", "xl/Workbook.xml"},
        {"xl/_rels/workbook.xml.rels", "xl/_rels/Workbook.xml.rels"},
        {"xl/sharedStrings.xml", "xl/SharedStrings.xml"},
        {"xl/styles.xml", "XL/styles.xml"},
    };
    // With `count` parts renamed a read takes `count` repairs. Five are still carried through; the
    // sixth is refused with the general damaged-file text.
    for (size_t count = 1; count <= 6; ++count) {
        Entries damaged = sound;
        // Starts again from the sound package each round and renames the first `count` parts of
        // the list.
        for (size_t i = 0; i < count; ++i)
            damaged = renamed(damaged, renames[i].first, renames[i].second);
        const std::string path = package("damaged.xlsx", damaged);
        if (count < 6) {
            auto sheets = _read_sheets(path);
            ASSERT_EQ(sheets.size(), 1u) << count;
            EXPECT_EQ(sheets[0].rows[0][0].text, "Qırmızı alma") << count;
            EXPECT_EQ(sheets[0].rows[0][1].kind, Kind::DateTime) << count;
        } else {
            try {
                _read_sheets(path);
                ADD_FAILURE() << "six missing parts were read";
            } catch (const ValidationError& e) {
                EXPECT_EQ(std::string(e.what()), kDamaged);
            }
        }
        // Checked after the refused round as well, since an error on the way out must delete the
        // last copy too.
        EXPECT_TRUE(temp_files().empty()) << count;
    }
}

TEST_F(SheetReaderTest, MissingPartsTheRepairFillsOrCannotFill) {
    // The two rows differ in what they depend on: this one refers to shared string 0, the next
    // holds a plain number with date format 1.
    const std::string strings_row = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const std::string plain_row = "<row r=\"1\"><c r=\"A1\" s=\"1\"><v>45292</v></c></row>";
    {  // no stylesheet: read with general formats, so a date comes as its number
        auto sheets =
            _read_sheets(package("a.xlsx", without(package_entries(plain_row), "xl/styles.xml")));
        // 45292 without a stylesheet is just a whole number. `at()` throws when a sheet, row or
        // cell is missing, which fails the test instead of reading past the end.
        EXPECT_EQ(sheets.at(0).rows.at(0).at(0).kind, Kind::Integer);
    }
    {  // no shared strings and no cell needing one
        auto sheets = _read_sheets(
            package("b.xlsx", without(package_entries(plain_row), "xl/sharedStrings.xml")));
        // The styles are still there, so the same cell is a date here.
        EXPECT_EQ(sheets.at(0).rows.at(0).at(0).kind, Kind::DateTime);
    }
    // No shared strings for a cell that needs one: opened, then its rows fail.
    reader_error(package("c.xlsx", without(package_entries(strings_row), "xl/sharedStrings.xml")));
    try {
        _read_sheets(package("d.xlsx", without(package_entries(plain_row), "[Content_Types].xml")));
        ADD_FAILURE() << "read without [Content_Types].xml";
    } catch (const ValidationError& e) {
        // A part the repair can't supply is named in the message, unlike the general text used
        // when there are too many repairs.
        EXPECT_NE(std::string(e.what()).find("\"[Content_Types].xml\" hissəsi yoxdur"),
                  std::string::npos);
    }
    EXPECT_TRUE(temp_files().empty());
}

// Packages damaged at random, as a file cut or overwritten in places would be: each is read
// or refused with a runtime error (the reader's or the damaged-file text), never anything
// worse, and no repaired copy outlives its read.
TEST_F(SheetReaderTest, RandomlyDamagedPackagesAreReadOrRefusedCleanly) {
    // Has a shared string, a date, an inline text and a decimal, so that the random edits reach
    // different paths of the reader.
    const Entries sound = package_entries(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>2</v></c><c r=\"B1\" s=\"2\"><v>45292.5</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>x</t></is></c></row><row r=\"2\"><c "
        "r=\"A2\"><v>1.5</v></c></row>");
    // Bits of markup and extreme values: an inserted piece can unbalance tags, change a cell's
    // type or give a number far outside its range.
    const char* pieces[] = {"<",  ">",    "\"",    "r=\"", "t=\"s\"", "<v>",  "</v>",  "99999999",
                            "-1", "_x00", "&amp;", "<c>",  "<row>",   "s=\"", "1E308", "/>"};
    // The seed is fixed, and the sequence of this generator is set by the standard, so a failing
    // round comes back on the next run. Adding or removing a draw changes all the rounds after it.
    std::mt19937 random(20241229);
    int read = 0;
    for (int round = 0; round < 300; ++round) {
        Entries damaged = sound;
        // References to one entry picked at random, so the edits below change `damaged` directly.
        auto& [name, bytes] = damaged[random() % damaged.size()];
        // One to four edits. Erasing can use up all the bytes, and the check for that keeps the
        // next modulo from dividing by zero.
        for (int k = 0, n = 1 + static_cast<int>(random() % 4); k < n && !bytes.empty(); ++k) {
            const size_t at = random() % bytes.size();
            switch (random() % 3) {
                case 0:
                    bytes[at] = static_cast<char>(random());
                    break;
                case 1:
                    // Removes up to seven bytes; `erase` stops at the end by itself when fewer are
                    // left.
                    bytes.erase(at, random() % 8);
                    break;
                default:
                    bytes.insert(at, pieces[random() % std::size(pieces)]);
            }
        }
        // In about one round of eight a bit of one character in the name is flipped. For a letter
        // this swaps the case, which a repair can mend; for "/" or "." it gives a control
        // character, and the part is simply missing.
        if (random() % 8 == 0) name[random() % name.size()] ^= 0x20;  // another letter case
        try {
            // Each cell is also turned into text, so that a value which was read but can't be
            // printed shows up here.
            for (const auto& sheet : _read_sheets(package("d.xlsx", damaged)))
                for (const auto& row : sheet.rows)
                    for (const auto& cell : row) cell.as_text();
            // Reached only when the whole read and all the conversions went through without an
            // error.
            ++read;
        } catch (const std::runtime_error&) {
        }
    }
    // Keeps the test from passing with a reader that refuses everything.
    EXPECT_GT(read, 0);
    EXPECT_TRUE(temp_files().empty());
}

TEST_F(SheetReaderTest, ReadsRunSideBySideEachWithItsOwnCopy) {
    // The renamed part forces a repair in each thread, so copies are made at the same time; two
    // with the same name would overwrite or delete each other.
    const std::string path = package(
        "s.xlsx", renamed(package_entries("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"),
                          "xl/sharedStrings.xml", "xl/SharedStrings.xml"));
    // Given its full size before the threads start, because each thread holds a reference to one
    // element and a growing vector would move them. No lock is needed, as no two threads share an
    // element.
    std::vector<std::string> firsts(4);
    std::vector<std::thread> readers;
    for (auto& first : firsts)
        readers.emplace_back([&] {
            try {
                // An exception that leaves a thread's function ends the whole program, so it is
                // caught here; its message lands in `first` and appears in the failed comparison.
                first = _read_sheets(path).at(0).rows.at(0).at(0).text;
            } catch (const std::exception& e) {
                first = e.what();
            }
        });
    for (auto& t : readers) t.join();
    // Read only after every thread is joined, so the texts are complete.
    for (const auto& first : firsts) EXPECT_EQ(first, "Ad");
    EXPECT_TRUE(temp_files().empty());
}

// --- dates and numbers ---

TEST(SheetDates, NumberFormatKinds) {
    // The plain codes hold letters that would look like date parts if read carelessly: the "d" in
    // "[Red]", in quoted "days" and after a backslash. Square brackets have three meanings: a
    // colour, a locale as in "[$-409]", or elapsed time when they hold h, m or s.
    const std::pair<const char*, NumberFormatKind> codes[] = {
        {"General", NumberFormatKind::Plain},
        {"0.00", NumberFormatKind::Plain},
        {"#,##0.00 \"₼\"", NumberFormatKind::Plain},
        {"0.00E+00", NumberFormatKind::Plain},
        {"[Red]#,##0;[Blue]-#,##0", NumberFormatKind::Plain},
        {"0 \"days\"", NumberFormatKind::Plain},
        {"0\\d", NumberFormatKind::Plain},
        {"_-* #,##0_-;-* #,##0_-", NumberFormatKind::Plain},
        {"@", NumberFormatKind::Plain},
        {"0;[Red]dd", NumberFormatKind::Plain},  // the first section decides
        {"dd.mm.yyyy", NumberFormatKind::Date},
        {"[$-409]d-mmm-yy;@", NumberFormatKind::Date},
        {"hh:mm AM/PM", NumberFormatKind::Date},
        {"MM/DD/YYYY", NumberFormatKind::Date},
        {"mm:ss", NumberFormatKind::Date},
        {"[h]:mm:ss", NumberFormatKind::Elapsed},
        {"[MM]:ss", NumberFormatKind::Elapsed},
        {"[ss]", NumberFormatKind::Elapsed},
    };
    for (const auto& [code, kind] : codes) EXPECT_EQ(format_code_kind(code), kind) << code;
    // Built-in formats are known by number alone and have no code in the stylesheet, so they are
    // checked apart from the codes above.
    EXPECT_EQ(builtin_format_kind(0), NumberFormatKind::Plain);
    EXPECT_EQ(builtin_format_kind(4), NumberFormatKind::Plain);
    EXPECT_EQ(builtin_format_kind(14), NumberFormatKind::Date);
    EXPECT_EQ(builtin_format_kind(22), NumberFormatKind::Date);
    EXPECT_EQ(builtin_format_kind(46), NumberFormatKind::Elapsed);
    EXPECT_EQ(builtin_format_kind(49), NumberFormatKind::Plain);
}

TEST(SheetDates, SerialsAndIsoTextBothWays) {
    // Each row is tried in both directions, so the table can hold only serials whose text leads
    // back to the same number.
    struct Case {
        double serial;
        bool date1904;
        const char* text;
    };
    // Serial 60 is left out because the 1900 system counts a 29 February that never existed: 59 is
    // 28 February and 61 is 1 March. The same day differs by 1462 between the systems: 45292 -
    // 1462 = 43830 for 2024-01-01.
    const Case cases[] = {
        {1, false, "1900-01-01T00:00:00"},        {59, false, "1900-02-28T00:00:00"},
        {61, false, "1900-03-01T00:00:00"},       {45292, false, "2024-01-01T00:00:00"},
        {45292.75, false, "2024-01-01T18:00:00"}, {2958465, false, "9999-12-31T00:00:00"},
        {1, true, "1904-01-02T00:00:00"},         {43830, true, "2024-01-01T00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(serial_cell(c.serial, NumberFormatKind::Date, c.date1904).text, c.text)
            << c.serial;
        EXPECT_EQ(iso_serial(c.text, c.date1904), c.serial) << c.text;
    }
    // The day that never existed is shown as 28 February, the same text as 59, so it can't lead
    // back to 60.
    EXPECT_EQ(serial_cell(60, NumberFormatKind::Date, false).text, "1900-02-28T00:00:00");
    // This is 86399.999 seconds. The time is cut down to the whole second; rounding up would give
    // 24:00:00, which is no time of day.
    EXPECT_EQ(serial_cell(0.99999999, NumberFormatKind::Date, false).text, "23:59:59");
    // One past 9999-12-31, the last day that can be written.
    EXPECT_EQ(serial_cell(2958466, NumberFormatKind::Date, false).text, "#VALUE!");
    // Far beyond any integer type, so the range has to be checked before the number is converted
    // to days.
    EXPECT_EQ(serial_cell(1e300, NumberFormatKind::Date, true).text, "#VALUE!");
    // A space may stand for the "T" and the seconds may be left out. Noon adds half a day.
    EXPECT_EQ(iso_serial("2024-01-01 12:00", false), 45292.5);
    // A time without a date counts as a part of a day: 6 / 24 = 0.25.
    EXPECT_EQ(iso_serial("06:00:00", false), 0.25);
    // Covers dates the calendar doesn't have, an hour past 23 and characters left over after a
    // valid date; each gives no value rather than a guess.
    for (const char* bad : {"", "2024-02-30", "2024-13-01", "2024-01-01X", "25:00:00", "abc"})
        EXPECT_EQ(iso_serial(bad, false), std::nullopt) << bad;
}

TEST(CellText, NumbersInPlainDecimalForm) {
    auto decimal = [](double x) {
        CellValue v;
        v.kind = Kind::Decimal;
        v.number = x;
        return v.as_text();
    };
    // The text is the shortest one that reads back as the same double, written without an
    // exponent: 1e-7 becomes "0.0000001". That is why 0.7 + 0.2 shows its rounding error and isn't
    // tidied to 0.9. Negative zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {12.0, "12"},
        {12.5, "12.5"},
        {0.1, "0.1"},
        {0.7 + 0.2, "0.8999999999999999"},
        {-0.0, "0"},
        {1234567.891, "1234567.891"},
        {1e20, "100000000000000000000"},
        {1e-7, "0.0000001"},
        {4760001234567.0, "4760001234567"},
        {-45.05, "-45.05"},
    };
    for (const auto& [x, text] : cases) EXPECT_EQ(decimal(x), text) << text;
    CellValue whole;
    whole.kind = Kind::Integer;
    // This is -(2^53 + 1), which a double can't hold; printing it by way of one would end in 992.
    whole.integer = -9007199254740993;
    EXPECT_EQ(whole.as_text(), "-9007199254740993");
    EXPECT_EQ(CellValue{}.as_text(), "");
}

// --- .xls written by python3's xlwt ---

class LegacySheetTest : public SheetReaderTest {
  protected:
    // Runs `body` (python statements with `wb` an xlwt.Workbook) and saves the workbook.
    std::string xls(const std::string& name, const std::string& body) {
        // Within this namespace `testing` means `varokan::testing`, which is why the framework's
        // own names are written with a leading `::`. An empty path means there is no python with
        // xlwt, and callers must skip on it before they read.
        return testing::write_xls(dir.file("make.py"), dir.file(name), body);
    }
};

TEST_F(LegacySheetTest, RowsRunToTheSheetsFullWidthWithNumbersAsDecimals) {
    // The name has capitals beyond ASCII and an upper-case extension, so it also tests the choice
    // of reader and the opening of such a path.
    const std::string path = xls("KÖHNƏ.XLS", R"(
ws = wb.add_sheet('Mallar')
ws.write(0, 0, 'Ad'); ws.write(0, 1, 'Say'); ws.write(0, 4, 'Qiymət')
ws.write(1, 0, 'Çörək'); ws.write(1, 1, 12); ws.write(1, 2, 12.5)
ws.write(2, 0, datetime.datetime(2024, 1, 1), xlwt.easyxf(num_format_str='DD.MM.YYYY'))
ws.write(2, 1, 0); ws.write(2, 2, '   ')
ws.write(3, 3, datetime.datetime(2024, 1, 1, 18, 0), xlwt.easyxf(num_format_str='DD.MM.YYYY hh:mm'))
ws.write(6, 9, None, xlwt.easyxf('pattern: pattern solid;'))
wb.add_sheet('Boş')
wb.add_sheet('Qəbz').write(1, 1, 'x')
)");
    if (path.empty()) GTEST_SKIP() << "python3 with xlwt is not installed";
    auto sheets = _read_sheets(path);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "Mallar");
    EXPECT_EQ(sheets[1].name, "Boş");
    EXPECT_EQ(sheets[2].name, "Qəbz");
    const auto& rows = sheets[0].rows;
    ASSERT_EQ(rows.size(), 4u);  // the cell of formatting alone at J7 extends nothing
    // Unlike the .xlsx reader, which ends each row at its own last cell, this one fills every row
    // to the sheet's widest, here column E of the header.
    for (const auto& row : rows) EXPECT_EQ(row.size(), 5u);
    EXPECT_EQ(rows[0][0].text, "Ad");
    EXPECT_TRUE(rows[0][2].empty());
    EXPECT_EQ(rows[1][1].kind, Kind::Decimal);
    EXPECT_EQ(rows[1][1].number, 12.0);
    EXPECT_EQ(rows[1][2].number, 12.5);
    // The date format isn't applied for .xls: the cell stays a Decimal holding the serial.
    EXPECT_EQ(rows[2][0].kind, Kind::Decimal);
    EXPECT_EQ(rows[2][0].number, 45292.0);
    EXPECT_EQ(rows[2][1].kind, Kind::Decimal);
    EXPECT_EQ(rows[2][1].number, 0.0);
    EXPECT_EQ(rows[2][2].kind, Kind::Text);
    EXPECT_EQ(rows[2][2].text, "   ");
    // 18:00 is three quarters of a day after 45292.
    EXPECT_EQ(rows[3][3].number, 45292.75);
    EXPECT_TRUE(sheets[1].rows.empty());
    // The only value is at B2, so the empty first row and the empty first column are filled in
    // around it.
    ASSERT_EQ(sheets[2].rows.size(), 2u);
    EXPECT_EQ(sheets[2].rows[0].size(), 2u);
    EXPECT_EQ(sheets[2].rows[1][1].text, "x");
}

TEST_F(LegacySheetTest, DatesComeAsTheSerialStoredInTheWorkbooksOwnDateSystem) {
    const std::string path = xls("1904.xls", R"(
wb.dates_1904 = True
wb.add_sheet('A').write(0, 0, datetime.datetime(2024, 1, 1, 6, 0), xlwt.easyxf(num_format_str='YYYY-MM-DD hh:mm'))
)");
    if (path.empty()) GTEST_SKIP() << "python3 with xlwt is not installed";
    // 2024-01-01 is 43830 in the 1904 system, and 6:00 adds a quarter. The number comes as stored,
    // not moved to the 1900 system, where it would be 45292.25.
    EXPECT_EQ(_read_sheets(path).at(0).rows.at(0).at(0).number, 43830.25);
}

TEST_F(LegacySheetTest, LegacyWorkbookUnderAnXlsxNameFailsWithThePackageReadersError) {
    const std::string path = xls("old.xls", "wb.add_sheet('A').write(0, 0, 1)");
    if (path.empty()) GTEST_SKIP() << "python3 with xlwt is not installed";
    fs::copy_file(path, dir.file("old.xlsx"));
    // Shows that the workbook itself can be read, so the failure below comes from the name alone.
    EXPECT_EQ(_read_sheets(path).at(0).rows.at(0).at(0).number, 1.0);
    const std::string text = reader_error(dir.file("old.xlsx"));
    // The message must name the file and also say, in the user's language, that it is an old .xls
    // file.
    EXPECT_NE(text.find("old.xlsx"), std::string::npos) << text;
    EXPECT_NE(text.find("köhnə .xls faylıdır"), std::string::npos) << text;
}

}  // namespace varokan::sheet_reader_tests
