// Real invoice files read end to end: an .xlsx with title rows, discount, char and date
// columns and a total line, the same package with a part removed, a legacy .xls made by the
// committed script in tests/data/, and text tables in three code pages; each checked
// against its goods lines and its header facts.
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/invoice_reader.h"
#include "store/table_file.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::code_page_bytes;
using varokan::testing::TempDir;

namespace invoice_files_test {

namespace fs = std::filesystem;

// Rows and columns count from 0: titles in row 3, goods in rows 4 and 5, the total in row 6 and
// labelled facts from row 8. The expected lines and AZ_HEADER are tied to these cells, so change
// them together.
void write_invoice_xlsx(const std::string& path) {
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* s = workbook_add_worksheet(book, "Qaimə");
    lxw_format* day = workbook_add_format(book);
    // A date cell is a plain number in the file, and only this format marks it as a date. That is
    // why the copy without its stylesheet gives 46387 where the whole file gives a date.
    format_set_num_format(day, "dd.mm.yyyy");
    worksheet_write_string(s, 0, 0, "Azersun Holding MMC", nullptr);
    worksheet_write_string(s, 1, 0, "Qaimə-faktura № AZ-1234 tarix 12.03.2026", nullptr);
    const char* titles[] = {"№", "Malın adı", "Barkod", "Miqdar", "Qiymət", "Endirim", "Məbləğ",
                            "Xarakteristika", "Son tarix"};
    for (int c = 0; c < 9; ++c) worksheet_write_string(s, 3, static_cast<lxw_col_t>(c), titles[c], nullptr);
    worksheet_write_number(s, 4, 0, 1, nullptr);
    worksheet_write_string(s, 4, 1, "Şəkər tozu 1 kq", nullptr);
    worksheet_write_string(s, 4, 2, "4760000000011", nullptr);
    worksheet_write_number(s, 4, 3, 10, nullptr);
    worksheet_write_number(s, 4, 4, 1.8, nullptr);
    worksheet_write_number(s, 4, 6, 18, nullptr);
    worksheet_write_string(s, 4, 7, "Seriya A1", nullptr);
    worksheet_write_number(s, 4, 8, 46387, day);  // 31.12.2026
    worksheet_write_number(s, 5, 0, 2, nullptr);
    worksheet_write_string(s, 5, 1, "Çay Azərçay", nullptr);
    // The barcode is a number here and text in the line above; both must come out as plain digits,
    // with no exponent or decimals.
    worksheet_write_number(s, 5, 2, 4760000000028, nullptr);
    worksheet_write_number(s, 5, 3, 5, nullptr);
    worksheet_write_number(s, 5, 4, 4, nullptr);
    // The discount is an amount off the line: 5 × 4 - 2 = 18. The cost expected back is therefore
    // 18 / 5 = 3.6 and not the listed 4.
    worksheet_write_number(s, 5, 5, 2, nullptr);
    worksheet_write_number(s, 5, 6, 18, nullptr);
    // Expiry and series share this cell and the date column stays empty, so both facts have to be
    // split out of it.
    worksheet_write_string(s, 5, 7, "31.12.2027 / B7", nullptr);
    // The total stands in the name column with a sum beside it, so only its wording keeps it from
    // being read as goods.
    worksheet_write_string(s, 6, 1, "Cəmi", nullptr);
    worksheet_write_number(s, 6, 6, 36, nullptr);
    worksheet_write_string(s, 8, 0, "Firma:", nullptr);
    // An empty cell lies between label and value, so the search for the value has to go past the
    // neighbouring cell.
    worksheet_write_string(s, 8, 2, "Azersun Holding MMC", nullptr);
    worksheet_write_string(s, 9, 0, "Əvvəlki borc", nullptr);
    worksheet_write_number(s, 9, 2, 120.5, nullptr);
    worksheet_write_string(s, 10, 0, "Ödəniləcək", nullptr);
    // An amount typed as text with a decimal comma, expected back as the number 156.5.
    worksheet_write_string(s, 10, 2, "156,50", nullptr);
    // Closing is what writes the file and frees the book, so the path can be read only after this.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

// A copy of the package without the entry `part`.
void without_part(const std::string& from, const std::string& to, const char* part) {
    // libzip changes an archive in place, so the work is done on a copy and the source stays
    // usable.
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    int err = 0;
    zip_t* z = zip_open(to.c_str(), 0, &err);
    ASSERT_NE(z, nullptr);
    // zip_name_locate gives -1 for a name it does not find; the cast makes that an index far out
    // of range, zip_delete fails, and a misspelt part is caught here.
    ASSERT_EQ(zip_delete(z, static_cast<zip_uint64_t>(zip_name_locate(z, part, 0))), 0);
    // The deletion is only noted until the archive is closed, which writes it to disk.
    ASSERT_EQ(zip_close(z), 0);
}

// The goods lines and the header facts of a file, read as the receiving screen reads them.
struct Read {
    // Lines are kept as JSON text, so member order, number format and left-out members are
    // compared as well.
    std::vector<std::string> lines;
    std::string header;
};

Read read_invoice(const std::string& path) {
    const std::vector<SheetRow> rows = read_table_file(path);
    const InvoiceColumns cols = guess_invoice_columns(rows);
    Read out;
    // A missing title row has to stay nullopt, which yields no lines; -1 would mean reading from
    // the very first row.
    for (const InvoiceRow& r : invoice_rows(rows, cols.header ? std::optional<long>(*cols.header) : std::nullopt,
                                            cols.cols))
        out.lines.push_back(to_record(r).dump());
    // The header facts are searched in all rows and do not depend on the columns found.
    out.header = to_record(invoice_meta(rows)).dump();
    return out;
}

// The supplier comes from the "Firma:" label and the company from the first row. Both the whole
// and the damaged package must give these facts.
const std::string AZ_HEADER =
    R"({"invoice_no":"AZ-1234","date":"12.03.2026","supplier":"Azersun Holding MMC",)"
    R"("company":"Azersun Holding MMC","prev_debt":120.5,"to_pay":156.5})";

// Semicolons separate the cells here, which leaves the comma free for decimals.
const std::string CSV_LINES_AZ = "Qaimə № 77 tarix 01.02.2026\nMalın adı;Say;Qiymət;Məbləğ\n"
                                 "Şəkər;2;1,85;3,70\nÇay;1;4;4\nCəmi;;;7,70\n";
// The comma is both separator and decimal sign, so the quotes must be honoured; otherwise "Молоко,
// 1 л" would fall into two cells.
const std::string CSV_LINES_RU = "Накладная № 12 от 03.02.2026\r\nНаименование,Кол-во,Цена,Сумма\r\n"
                                 "\"Молоко, 1 л\",12,\"1,15\",\"13,80\"\r\nИтого,,,\"13,80\"\r\n";
const std::string CSV_LINES_TR = "Fatura No: TR-5\nÜrün adı\tMiktar\tBirim fiyat\tTutar\n"
                                 "Şeker\t5\t2,10\t10,50\nToplam\t\t\t10,50\n";


TEST(InvoiceFiles, RealFilesGiveTheirLinesAndHeaderFacts) {
    TempDir dir;
    const std::string xlsx = dir.file("qaime.xlsx"), damaged = dir.file("zedeli.xlsx");
    write_invoice_xlsx(xlsx);
    without_part(xlsx, damaged, "xl/styles.xml");
    const std::string xls = dir.file("nakladnaya.XLS");
    // VAROKAN_TEST_DATA has to be a string literal, as it is joined to its neighbours at compile
    // time. The test needs python3 at this path and stops below if the script fails.
    const std::string make = "/usr/bin/python3 " VAROKAN_TEST_DATA "/make_invoice_xls.py '" + xls + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the file is read. Binary mode keeps the line ends as written.
    std::ofstream(dir.file("az.csv"), std::ios::binary) << CSV_LINES_AZ;
    std::ofstream(dir.file("ru.csv"), std::ios::binary) << code_page_bytes(CSV_LINES_RU, "CP1251");
    std::ofstream(dir.file("tr.txt"), std::ios::binary) << code_page_bytes(CSV_LINES_TR, "CP1254");

    // The text stops inside the expiry value, so each xlsx case can add its own ending. A value
    // from the expiry column itself is passed on as read, with its time part and not as
    // dd.mm.yyyy.
    const std::string sugar =
        R"({"name":"Şəkər tozu 1 kq","barcode":"4760000000011","qty":10.0,"cost":1.8,"sum":18.0,)"
        R"("series":"A1","expiry":")";
    const std::string tea = R"({"name":"Çay Azərçay","barcode":"4760000000028","qty":5.0,"cost":3.6,)"
                            R"("sum":18.0,"series":"B7","expiry":"31.12.2027"})";
    struct Case {
        std::string file;
        Read want;
    };
    const Case cases[] = {
        {xlsx, {{sugar + R"(2026-12-31T00:00:00"})", tea}, AZ_HEADER}},
        // Without its stylesheet the package is repaired and read; the date cell is a number.
        {damaged, {{sugar + R"(46387"})", tea}, AZ_HEADER}},
        {xls,
         {{R"({"name":"Молоко 1 л","barcode":"4760000000011","qty":12.0,"cost":1.15,"sum":13.8,"expiry":"46113"})",
           R"({"name":"Кефир 0,5 л","barcode":"4760000000028","qty":6.0,"cost":0.9,"sum":5.4})"},
          R"({"invoice_no":"ГТ-0042","date":"05.03.2026","supplier":"ООО Гамма Трейд","company":"ООО Гамма Трейд","prev_debt":1250.5,"to_pay":1269.7})"}},
        {dir.file("az.csv"),
         {{R"({"name":"Şəkər","barcode":"","qty":2.0,"cost":1.85,"sum":3.7})",
           R"({"name":"Çay","barcode":"","qty":1.0,"cost":4.0,"sum":4.0})"},
          R"({"invoice_no":"77","date":"01.02.2026"})"}},
        {dir.file("ru.csv"),
         {{R"({"name":"Молоко, 1 л","barcode":"","qty":12.0,"cost":1.15,"sum":13.8})"},
          R"({"invoice_no":"12","date":"03.02.2026"})"}},
        {dir.file("tr.txt"),
         {{R"({"name":"Şeker","barcode":"","qty":5.0,"cost":2.1,"sum":10.5})"},
          R"({"invoice_no":"TR-5"})"}},
    };
    for (const Case& c : cases) {
        const Read got = read_invoice(c.file);
        EXPECT_EQ(got.lines, c.want.lines) << c.file;
        EXPECT_EQ(got.header, c.want.header) << c.file;
    }
}

TEST(InvoiceFiles, APackageWithoutItsWorkbookPartSaysSo) {
    TempDir dir;
    const std::string xlsx = dir.file("qaime.xlsx"), broken = dir.file("qirik.xlsx");
    write_invoice_xlsx(xlsx);
    without_part(xlsx, broken, "xl/workbook.xml");
    try {
        read_table_file(broken);
        // Reached only if the broken package was read without an exception, which is a failure
        // too.
        ADD_FAILURE() << "read";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Excel"), std::string::npos) << e.what();
    }
    // The refusal must leave no unpacked copy behind. Searching backwards from position 0 gives 0
    // only for names that begin with the prefix.
    for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(e.path().filename().string().rfind("vr_xlsx_", 0), 0u) << e.path();
}

}  // namespace invoice_files_test
