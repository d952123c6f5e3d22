// Text tables and workbooks read as one table: the code page, the delimiter, quoted cells,
// the fullest sheet of a workbook and the refusals.
#include "store/table_file.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <fstream>
#include <string>
#include <vector>

#include "store/errors.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::code_page_bytes;
using varokan::testing::TempDir;
using varokan::testing::TextSheet;

namespace table_file_test {

// The rows as texts, an empty cell as "".
TextSheet texts(const std::vector<SheetRow>& rows) {
    // Turns cells into plain text, so a number cell of a workbook can be compared with the same
    // literals as a cell of a text file.
    TextSheet out;
    for (const SheetRow& r : rows) {
        std::vector<std::string> row;
        for (const CellValue& c : r) row.push_back(c.as_text());
        out.push_back(row);
    }
    return out;
}

void write_bytes(const std::string& path, const std::string& bytes) {
    // Binary mode keeps line ends and code page bytes exactly as given. The temporary stream
    // closes at the end of the statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the message of a ValidationError, or "read" if the file was accepted. Any other
// exception passes through and fails the test.
std::string refusal(const std::string& path) {
    try {
        read_table_file(path);
    } catch (const ValidationError& e) {
        return e.what();
    }
    return "read";
}


TEST(TableFile, TextTablesInThreeCodePagesAndThreeDelimiters) {
    TempDir dir;
    struct Case {
        const char* file;
        std::string bytes;
        TextSheet want;
    };
    // Besides the code pages, the cases fix smaller rules: the byte-order mark does not stay in
    // the first cell, a delimiter or line break inside quotes belongs to the cell, a doubled quote
    // stands for one, and a blank line between rows is kept as an empty row.
    const Case cases[] = {
        {"utf8.csv", "\xEF\xBB\xBF" "Malın adı;Say;Qiymət\nŞəkər tozu;2;1,85\nÇay \"Azərçay\";1;4\n",
         {{"Malın adı", "Say", "Qiymət"}, {"Şəkər tozu", "2", "1,85"}, {"Çay \"Azərçay\"", "1", "4"}}},
        {"russian.CSV",
         code_page_bytes("Наименование,Кол-во,Цена\r\n\"Молоко, 1 л\",12,\"1,15\"\r\nХлеб белый,3,0.6\r\n",
                 "CP1251"),
         {{"Наименование", "Кол-во", "Цена"}, {"Молоко, 1 л", "12", "1,15"}, {"Хлеб белый", "3", "0.6"}}},
        {"turkish.txt",
         code_page_bytes("Ürün adı\tMiktar\tFiyat\nŞeker\t5\t2,10\nSüt\t10\t1,05\nÇikolata ığdır\t1\t3\n",
                 "CP1254"),
         {{"Ürün adı", "Miktar", "Fiyat"}, {"Şeker", "5", "2,10"}, {"Süt", "10", "1,05"},
          {"Çikolata ığdır", "1", "3"}}},
        {"quoted.csv", "ad;qeyd\n\"iki\nsətir\";\"a;b\"\"c\"\n\n;son\n",
         {{"ad", "qeyd"}, {"iki\nsətir", "a;b\"c"}, {}, {"", "son"}}},
        {"empty.csv", "", {}},
    };
    for (const Case& c : cases) {
        write_bytes(dir.file(c.file), c.bytes);
        EXPECT_EQ(texts(read_table_file(dir.file(c.file))), c.want) << c.file;
    }
}

TEST(TableFile, TheDelimiterIsTheOneThatSplitsLinesEvenly) {
    struct Case {
        const char* what;
        std::string text;
        size_t cells;  // in the first row
    };
    // In the first case semicolons cut every line into three, while commas appear zero, two and
    // one times. In the last, the three commas come after more than 5000 characters, past the part
    // that is looked at, so the semicolon wins with two cells.
    const Case cases[] = {
        {"semicolons with decimal commas", "Ad;Say;Qiymət\nA;1,5;2,25\nB;2;3,5\n", 3},
        {"commas with decimal points", "name,qty,price\nA,1.5,2.25\nB,2,3.5\n", 3},
        {"tabs with commas in names", "ad\tsay\nA, B\t1\nC, D\t2\n", 2},
        {"a long file sniffed on its first 4000 characters",
         "a;b\n" + std::string(5000, 'x') + ",y,z,w\n", 2},
    };
    for (const Case& c : cases) {
        const auto rows = split_table_text(c.text);
        // Without this stop, an empty result would make the next line read a row that does not
        // exist.
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(rows[0].size(), c.cells) << c.what;
    }
    EXPECT_THROW(split_table_text("bir\niki\nüç\n"), ValidationError);
}

TEST(TableFile, TurkishLettersAreNotReadAsCyrillicNorRussianAsLatin) {
    const std::string turkish = "Şişe su, Çiğ köfte, Gözlük; İğne ğüş\n";
    const std::string russian = "Съешь же ещё этих мягких французских булок\n";
    // The text is encoded and read back without naming the code page, so the reader has to tell it
    // from the bytes.
    EXPECT_EQ(table_text_utf8(code_page_bytes(turkish, "CP1254")), turkish);
    EXPECT_EQ(table_text_utf8(code_page_bytes(russian, "CP1251")), russian);
    // A byte no code page of the three gives a meaning to: 0x98 in Windows-1251, 0x81 in
    // Windows-1254, and neither is UTF-8.
    EXPECT_THROW(table_text_utf8("ad;say\n\x98\x81;1\n"), ValidationError);
}

TEST(TableFile, AWorkbookGivesItsFullestSheet) {
    TempDir dir;
    const std::string path = dir.file("qaime.xlsx");
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* cover = workbook_add_worksheet(book, "Üz");
    worksheet_write_string(cover, 0, 0, "Qaimə", nullptr);
    worksheet_write_string(cover, 5, 0, "", nullptr);  // stored, but no value
    worksheet_write_string(cover, 6, 0, "", nullptr);
    lxw_worksheet* lines = workbook_add_worksheet(book, "Mallar");
    worksheet_write_string(lines, 0, 0, "Ad", nullptr);
    worksheet_write_string(lines, 1, 0, "Su", nullptr);
    worksheet_write_number(lines, 1, 1, 2, nullptr);
    // Closing is what writes the workbook to disk, so it has to come before the read.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    // The second sheet is chosen with its three values. The number 2 comes out as "2", without
    // decimals.
    EXPECT_EQ(texts(read_table_file(path)), (TextSheet{{"Ad"}, {"Su", "2"}}));

    // With one filled cell in each sheet the count is equal, and the earlier sheet is taken.
    std::vector<Sheet> equal(2);
    equal[0].rows = {SheetRow{CellValue{CellValue::Kind::Text, "birinci"}}};
    equal[1].rows = {SheetRow{CellValue{CellValue::Kind::Text, "ikinci"}}};
    EXPECT_EQ(texts(fullest_sheet(equal)), (TextSheet{{"birinci"}}));
    EXPECT_TRUE(fullest_sheet({}).empty());
}

TEST(TableFile, FilesThatCannotBeReadSayWhy) {
    TempDir dir;
    // The message gives the file's name without its folder.
    EXPECT_EQ(refusal(dir.file("yoxdur.csv")), "Fayl oxunmadı: yoxdur.csv");
    write_bytes(dir.file("tek.csv"), "bir\niki\n");
    EXPECT_EQ(refusal(dir.file("tek.csv")),
              "Faylda sütun ayırıcısı tapılmadı (\";\", \",\" və ya TAB olmalıdır)");
    // The extension promises a workbook but the content is plain text. Only the fact of an
    // exception is checked, not its type or message.
    write_bytes(dir.file("bos.xlsx"), "bu zip deyil");
    EXPECT_ANY_THROW(read_table_file(dir.file("bos.xlsx")));
}

TEST(TableFile, HostileTextsAreReadOrRefusedCleanly) {
    struct Case {
        const char* what;
        std::string text;
        // SIZE_MAX cannot be a real row count, so it can stand for a refusal.
        size_t rows;  // SIZE_MAX: refused
    };
    // The unclosed quote swallows the rest of the text, leaving the heading and one row. The text
    // with a NUL is built with its length, 8, because otherwise it would end at that byte. Line
    // breaks alone give no rows and are not refused for lacking a delimiter.
    const Case cases[] = {
        {"an unclosed quote runs to the end", "ad;say\n\"açıq;1\nson;2\n", 2},
        {"NUL bytes stay in their cell", std::string("a;b\n\0;1\n", 8), 2},
        {"only line breaks", "\r\n\r\n\n", 0},
        {"a byte-order mark alone", "\xEF\xBB\xBF", 0},
        {"one line of a megabyte", "a;" + std::string(1 << 20, 'x') + "\n", 1},
        {"quotes inside an unquoted cell", "ad;qeyd\nSu \"Sirab\";1\n", 2},
        {"a lone carriage return ends lines", "ad;say\rSu;1\r", 2},
    };
    for (const Case& c : cases) {
        // Keeps this value if the text is refused, so a refusal and a row count are compared in
        // the same way below.
        size_t got = SIZE_MAX;
        try {
            got = split_table_text(table_text_utf8(c.text)).size();
        } catch (const ValidationError&) {
        }
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

}  // namespace table_file_test
