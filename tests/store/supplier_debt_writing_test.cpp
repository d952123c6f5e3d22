// The supplier debt import as the store writes it: suppliers found or created, opening
// debts as goods receipts without goods, all in one transaction, written by the acting
// user; the rights of the LAN call and the file a LAN client sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/sheet_reader.h"
#include "store/supplier_debt_import.h"
#include "tests/store/callers.h"
#include "tests/store/sheet_files.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::ADMIN;
using varokan::testing::StoreTest;
using varokan::testing::text_sheet_rows;
using varokan::testing::write_xlsx;

namespace {

namespace fs = std::filesystem;

// A legacy .xls file of text cells, written by python3-xlwt.
void write_xls(const fs::path& dir, const std::string& path,
               const std::vector<std::vector<std::string>>& rows) {
    // Builds a Python list of lists, so {{"Firma"}, {"Delta"}} becomes
    // [['''Firma''',],['''Delta''',],]; Python accepts the trailing commas. Cell texts go in
    // unescaped, so they must hold no backslash or triple quote.
    std::string data = "[";
    for (const auto& row : rows) {
        data += "[";
        for (const std::string& t : row) data += "'''" + t + "''',";
        data += "],";
    }
    data += "]";
    const fs::path script = dir / "make_xls.py";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before Python is started.
    std::ofstream(script) << "import sys, xlwt\nbook = xlwt.Workbook(encoding='utf-8')\n"
                             "sheet = book.add_sheet('Borclar')\n"
                             "for r, row in enumerate(" << data << "):\n"
                             "    for c, v in enumerate(row):\n"
                             "        sheet.write(r, c, v)\n"
                             "book.save(sys.argv[1])\n";
    const std::string cmd = "/usr/bin/python3 '" + script.string() + "' '" + path + "'";
    // A failed ASSERT returns from this helper only; the calling test goes on and then fails on
    // the file that was not written.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The first and last names differ only in letter case, so these three debts belong to two
// suppliers. The amounts are text and have to be parsed.
const std::vector<std::vector<std::string>> TWO_COLUMNS = {
    {"Firma", "Borc"}, {"Alfa MMC", "1 250,50"}, {"Beta", "-30"}, {"ALFA MMC", "10"}};

// Files left behind in the temporary folder by a sent spreadsheet.
std::vector<std::string> sent_files(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("varokan_net_", 0) == 0)
            out.push_back(e.path().string());
    return out;
}

class SupplierDebtImport : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // The session's user, whom the written debts must name even when a test passes other names
        // to the import.
        store->set_actor("admin1", "Aysel Quliyeva");
    }
    // "name=total by user/username" of each opening debt, oldest first.
    std::vector<std::string> debts() {
        std::vector<std::string> out;
        // Opening debts are told apart from other receipts by this invoice number alone, and their
        // order rests on `created_at`.
        for (const Record& r : store->conn().query(
                 "SELECT supplier, total, user, username FROM receipts "
                 "WHERE invoice_no = 'İLKİN-BORC' ORDER BY created_at")) {
            char total[32];
            std::snprintf(total, sizeof total, "%.2f", r["total"].get<double>());
            out.push_back(text_of(r["supplier"]) + "=" + total + " by " + text_of(r["user"]) +
                          "/" + text_of(r["username"]));
        }
        return out;
    }
    Texts supplier_names() {
        Texts out;
        // The expected lists follow byte order: capitals come before small letters, so "Beta"
        // precedes "alfa mmc", and "əli" comes after the ASCII names.
        for (const Record& n : store->conn().column("SELECT name FROM suppliers ORDER BY name"))
            out.push_back(text_of(n));
        return out;
    }
};

}  // namespace

TEST_F(SupplierDebtImport, DebtsGoToFoundOrNewSuppliersAsTheActingUser) {
    // The supplier exists beforehand in small letters, so both spellings in the sheet must find it
    // instead of creating a second one.
    const std::string alfa = text_of(store->add_supplier("alfa mmc")[0]);
    // The user names passed here differ from the session's; the debts checked below carry the
    // session's user, so these arguments have no say in who is recorded.
    const Record result = store->_import_supplier_rows(text_sheet_rows(TWO_COLUMNS), "Başqa Ad",
                                                       "oğru", true);
    // The answer repeats the spelling of the sheet, while the receipts further down carry the
    // stored supplier's name.
    EXPECT_EQ(result["loaded"], Record::parse(R"([["Alfa MMC", 1250.5], ["Beta", -30.0],
                                                  ["ALFA MMC", 10.0]])"));
    EXPECT_EQ(result["skipped"], 0);
    EXPECT_EQ(supplier_names(), (Texts{"Beta", "alfa mmc"}));
    EXPECT_EQ(debts(), (std::vector<std::string>{"alfa mmc=1250.50 by Aysel Quliyeva/admin1",
                                                 "Beta=-30.00 by Aysel Quliyeva/admin1",
                                                 "alfa mmc=10.00 by Aysel Quliyeva/admin1"}));
    // Counts by id, since a matching name in the receipt would not prove that it is linked to the
    // supplier.
    EXPECT_EQ(count("receipts WHERE supplier_id = ?", {alfa}), 2);
    EXPECT_EQ(audit_details("İlkin borc").size(), 3u);
}

TEST_F(SupplierDebtImport, NamesOnlyCreateOnlyTheNewNames) {
    store->add_supplier("əli");
    // "ƏLİ" matches the stored "əli" and "gül mmc" repeats an earlier row. The known name is still
    // reported as loaded, so the length of `loaded` is not the number of suppliers created.
    const Record result = store->_import_supplier_rows(
        text_sheet_rows({{"ƏLİ"}, {"Gül MMC"}, {"Nar"}, {"gül mmc"}}), "", "", false);
    EXPECT_EQ(result["loaded"], Record::parse(R"([["ƏLİ", 0.0], ["Gül MMC", 0.0], ["Nar", 0.0]])"));
    EXPECT_EQ(supplier_names(), (Texts{"Gül MMC", "Nar", "əli"}));
    EXPECT_EQ(count("receipts"), 0);
}

TEST_F(SupplierDebtImport, ARefusedNameStopsNothingAndAFailureWritesNothing) {
    const auto rows = text_sheet_rows({{"Firma", "Borc"}, {"Alfa", "10"}, {"B", "5"}, {"Qamma", "7"}});
    const Record result = store->_import_supplier_rows(rows, "", "", true);
    EXPECT_EQ(result["loaded"], Record::parse(R"([["Alfa", 10.0], ["Qamma", 7.0]])"));
    EXPECT_EQ(result["refused"],
              Record::parse(R"([["B", "Firmanın adı ən azı 2 simvol olmalıdır"]])"));
    EXPECT_EQ(debts().size(), 2u);

    // A failure of the database on the last row leaves none of the earlier rows written.
    sql("DELETE FROM receipts");
    // With both tables emptied, the zero counts at the end measure the second import alone.
    sql("DELETE FROM suppliers");
    // The trigger lets the first firm's supplier and receipt in and fails on the last. ABORT
    // undoes just the failing statement, so the earlier rows vanish only if the import rolls back
    // its whole transaction.
    sql("CREATE TRIGGER no_qamma BEFORE INSERT ON receipts WHEN NEW.supplier = 'Qamma' "
        "BEGIN SELECT RAISE(ABORT, 'yazılmadı'); END");
    EXPECT_ANY_THROW(store->_import_supplier_rows(rows, "", "", true));
    EXPECT_EQ(count("suppliers"), 0);
    EXPECT_EQ(count("receipts"), 0);
}

TEST_F(SupplierDebtImport, MissingColumnsWriteNothing) {
    // The sheet has a name column but debts are asked for, so the plan must refuse it before a
    // supplier is created.
    EXPECT_THROW(store->_import_supplier_rows(text_sheet_rows({{"Firma"}, {"Alfa"}}), "", "", true),
                 ValidationError);
    EXPECT_EQ(count("suppliers"), 0);
}

TEST_F(SupplierDebtImport, BothFileKindsLoad) {
    // The capital extension checks that the file kind is recognised in any letter case.
    const std::string xlsx = dir.file("borclar.xlsx"), xls = dir.file("borclar.XLS");
    write_xlsx(xlsx, TWO_COLUMNS);
    write_xls(dir.path(), xls, {{"Firma"}, {"Delta"}, {"Alfa MMC"}});
    EXPECT_EQ(store->import_supplier_debts(xlsx, "", "", true)["loaded"].size(), 3u);
    // Run without debts after the first import: both names are reported in sheet order, but only
    // Delta is new, and the three debts already written stay as they were.
    EXPECT_EQ(store->import_supplier_debts(xls, "", "", false)["loaded"],
              Record::parse(R"([["Delta", 0.0], ["Alfa MMC", 0.0]])"));
    EXPECT_EQ(supplier_names(), (Texts{"Alfa MMC", "Beta", "Delta"}));
    EXPECT_EQ(debts().size(), 3u);
}

TEST_F(SupplierDebtImport, OnlyAnAdministratorImportsAndARemoteCallerSendsTheFile) {
    // The false flag makes this caller no administrator.
    const Caller cashier{"kassir1", false};
    // The path is empty and no file is sent, yet the expected error is about rights, so the
    // permission check must come before the input is looked at.
    const Record args = Record::array({"", "", "", true});
    EXPECT_THROW(call_operation(*store, cashier, "import_supplier_debts", args, nullptr),
                 PermissionError);
    EXPECT_THROW(call_operation(*store, cashier, "set_receipt_paid", Record::array({"r", 1}),
                                nullptr),
                 PermissionError);
    try {
        // Administrator rights do not help here: a path sent over the network would name a file on
        // the server, not on the caller's machine, so the contents must be sent instead.
        call_operation(*store, ADMIN, "import_supplier_debts", Record::array({"/etc/passwd"}),
                       nullptr);
        ADD_FAILURE() << "a path of the server was read";
    } catch (const PermissionError& e) {
        EXPECT_STREQ(e.what(), "Fayl yolu şəbəkədən qəbul olunmur — faylın özünü göndərin");
    }
}

TEST_F(SupplierDebtImport, SentBytesAreReadFromATemporaryFileThatIsRemoved) {
    const std::string xlsx = dir.file("borclar.xlsx");
    write_xlsx(xlsx, TWO_COLUMNS);
    const std::string bytes = read_file_bytes(xlsx);
    // A folder of its own inside the test's directory, so the search for leftovers sees nothing
    // from other processes.
    const fs::path tmp = dir.path() / "tmp";
    fs::create_directory(tmp);
    const char* old_tmpdir = std::getenv("TMPDIR");
    // Copied at once, because the pointer from `getenv` may stop being valid after the `setenv`
    // below.
    const std::string kept = old_tmpdir ? old_tmpdir : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    struct Case {
        std::string filename;
        std::string bytes;
        std::string refusal;  // "" when the file is read
    };
    // The kind is judged by the extension of the sent name: a full Windows path in capitals
    // passes, while valid workbook bytes named .csv, or named "xlsx" without a dot, are refused.
    // The last case is one byte over the limit.
    const Case cases[] = {
        {"C:\\Sənədlər\\Borclar.XLSX", bytes, ""},
        {"borclar.csv", bytes, "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər"},
        {"xlsx", bytes, "Yalnız Excel faylı (.xlsx və ya .xls) yüklənə bilər"},
        {"borclar.xlsx", "", "Fayl göndərilməyib"},
        {"borclar.xlsx", std::string(IMPORT_FILE_MAX_BYTES + 1, 'x'),
         "Fayl çox böyükdür (ən çoxu 20 MB)"},
    };
    for (const Case& c : cases) {
        // The call uses named arguments with an empty path, and the contents travel as binary
        // because a workbook is not text.
        const Record kwargs{{"path", ""},
                            {"with_debts", true},
                            {"data", Record::binary({c.bytes.begin(), c.bytes.end()})},
                            {"filename", c.filename}};
        std::string outcome;
        try {
            const Record r = call_operation(*store, ADMIN, "import_supplier_debts", nullptr, kwargs);
            outcome = std::to_string(r["loaded"].size()) + " loaded";
        } catch (const ValidationError& e) {
            outcome = e.what();
        }
        EXPECT_EQ(outcome, c.refusal.empty() ? "3 loaded" : c.refusal) << c.filename;
        // Checked after refusals as well as after the successful load, so a temporary file may not
        // outlive the call either way.
        EXPECT_EQ(sent_files(tmp), std::vector<std::string>{}) << c.filename;
    }
    // A variable that was unset before is removed again, since setting it to "" would leave it
    // defined for later tests.
    if (old_tmpdir)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(SupplierDebtImport, ASettlementReportFileLoadsEachCounterpartysBalance) {
    const std::string report = dir.file("hesablasma.xlsx");
    // Text cells throughout, as a report export may hold. The first counterparty gives 1234.50 -
    // 34.50 = 1200, and an empty side counts as zero, so the third gives 0 - 75 = -75. The
    // unreadable one is refused although the document under it has a readable 12.
    write_xlsx(report, {
        {"Kontragentlərlə qarşılıqlı hesablaşmalar"},
        {"Dövr: 01.01.2026 - 31.03.2026"},
        {},
        {"Kontragent", "Sənəd", "Bizim borc", "Firmanın borcu"},
        {"Azersun Holding MMC", "", "1.234,50", "34,50"},
        {"Malların alınması 00012 / 05.03.2026", "", "1.234,50", ""},
        {"Ödəniş 00007 / 10.03.2026", "", "", "34,50"},
        {"Gilan Qida", "", "2,500.00", ""},  // no documents under it: counted as skipped
        {"Nar Sərinləşdirici", "", "", "75"},
        {"Qaytarma 3 / 12.03.2026", "", "", "75"},
        {"Bərk Yanlış", "", "on iki", ""},
        {"Malların alınması 5 / 14.03.2026", "", "12", ""},
        {"Cəmi", "", "3734,50", "109,50"},
    });
    const Record r = store->import_supplier_debts(report, "", "", true);
    EXPECT_EQ(r["loaded"], Record::parse(R"([["Azersun Holding MMC", 1200.0], ["Nar Sərinləşdirici", -75.0]])"));
    EXPECT_EQ(r["skipped"], 1);
    EXPECT_EQ(r["refused"], Record::parse(R"([["Bərk Yanlış", "Borc oxunmadı: \"on iki\""]])"));
    // Skipped and refused counterparties must not leave a supplier behind, so two names remain out
    // of the four in the report.
    EXPECT_EQ(supplier_names(), (Texts{"Azersun Holding MMC", "Nar Sərinləşdirici"}));
    EXPECT_EQ(debts(), (std::vector<std::string>{"Azersun Holding MMC=1200.00 by Aysel Quliyeva/admin1",
                                                 "Nar Sərinləşdirici=-75.00 by Aysel Quliyeva/admin1"}));
}
