// The reports screen's "📥  Excel": the proposed name, the save dialog, the workbook saved and
// read back, the question and the opener given the path as one word, a cancelled dialog,
// refused and failed writes with the busy cursor gone afterwards.
#include "app/screens/reports/report_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "net/remote_store.h"
#include "platform/browser.h"
#include "tests/app/loopback_shop.h"
#include "tests/app/screens/reports/report_drill_fixture.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::app::report_drill {
namespace {

namespace fs = std::filesystem;

TEST(ReportFileName, BothDaysAreInclusive) {
    const struct {
        ReportRange range;
        const char* name;
    } cases[] = {
        {{"2025-03-07T00:00:00", "2025-03-08T00:00:00", "Bu gün"},
         "Varokan_hesabat_20250307_20250307.xlsx"},
        {MARCH, "Varokan_hesabat_20260301_20260331.xlsx"},
        {{"2025-12-01", "2026-01-01", ""}, "Varokan_hesabat_20251201_20251231.xlsx"},
        {{"2024-02-01T00:00:00", "2024-03-01T00:00:00", "Fevral"},
         "Varokan_hesabat_20240201_20240229.xlsx"},
    };
    for (const auto& c : cases) EXPECT_EQ(report_file_name(c.range), c.name) << c.range.start;
}

class ReportExportTest : public ReportDrillTest {
  protected:
    void SetUp() override {
        ReportDrillTest::SetUp();
        const std::string tea = add("Çay", 5);
        sold("e1", "2026-03-05T10:00:00", 12.5, {{tea, "Çay", 2.5, 5, Record(12.5), Record(1.0)}});
        sold("e2", "2026-04-02T10:00:00", 99, {{tea, "Çay", 9.9, 10, Record(99.0), Record(1.0)}});
    }
    std::string cursor() { return tk({window->path(), "cget", "-cursor"}); }
    const std::vector<std::string>& messages() const { return dialogs->messages; }
};

TEST_F(ReportExportTest, TheWorkbookIsSavedReadBackAndOpenedWithItsPath) {
    const fs::path folder = dir.path() / "Hesabat qovluğu";
    fs::create_directories(folder);
    const std::string path = (folder / "mart $hesab [1].xlsx").string();
    table_dialogs->save_answer = path;
    std::string cursor_while_writing;
    _export_report(*window, MARCH, [&](const std::string& p, const std::string& bytes) {
        cursor_while_writing = cursor();
        write_file_atomic(p, bytes);
    });

    ASSERT_EQ(table_dialogs->dialogs.size(), 1u);
    const ui::FileDialog& d = table_dialogs->dialogs[0];
    EXPECT_EQ(d.initialfile, "Varokan_hesabat_20260301_20260331.xlsx");
    EXPECT_EQ(d.defaultextension, ".xlsx");
    ASSERT_EQ(d.filetypes.size(), 1u);
    EXPECT_EQ(d.filetypes[0].label, "Excel faylı");
    EXPECT_EQ(d.filetypes[0].patterns, (std::vector<std::string>{".xlsx"}));
    EXPECT_TRUE(d.title.empty());
    EXPECT_TRUE(d.initialdir.empty());
    EXPECT_EQ(cursor_while_writing, "watch");
    EXPECT_EQ(cursor(), "");

    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(dialogs->questions, (std::vector<std::string>{"Hazırdır|Hesabat saxlanıldı:\n" +
                                                            path + "\n\nİndi açılsın?"}));
    EXPECT_EQ(browser.pages, (std::vector<std::string>{path}));

    const varokan::testing::XlsxReadback wb(path);
    ASSERT_EQ(wb.sheets().size(), 9u);
    EXPECT_EQ(wb.sheets()[0], "Xülasə");
    const auto summary = wb.cells("Xülasə");
    EXPECT_EQ(summary.at("A2").value, "Dövr: Mart 2026");
    const auto sales = wb.cells("Satışlar");
    EXPECT_TRUE(sales.count("A2")) << "March's sale";
    EXPECT_FALSE(sales.count("A3")) << "April's sale is not in the period";
}

// On a LAN client the server builds the workbook from its own database and the client writes
// the bytes where its user chose, on this computer.
TEST_F(ReportExportTest, ALanClientSavesTheServersWorkbookOnItsOwnComputer) {
    varokan::testing::LoopbackShop server(dir.path() / "server");
    server.sql(
        "INSERT INTO sales(id, created_at, total, subtotal, status, cash_part, card_part) "
        "VALUES ('lan1', '2026-03-09T10:00:00', 77, 77, 'completed', 77, 0)");
    std::unique_ptr<StoreInterface> own = window->replace_store(nullptr);
    window->replace_store(
        net::open_remote_store(net::RemoteTarget{"market", "127.0.0.1", server.port(),
                                                 varokan::testing::LoopbackShop::JOIN, 10, false},
                               std::make_shared<net::MemoryPairingBook>()));
    ASSERT_TRUE(window->shop_store()->authenticate("admin1", "123").is_object());
    const fs::path here = dir.path() / "client";
    fs::create_directories(here);
    const std::string path = (here / "mart.xlsx").string();
    table_dialogs->save_answer = path;
    _export_report(*window, MARCH);
    window->replace_store(std::move(own));
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(browser.pages, (std::vector<std::string>{path}));
    const varokan::testing::XlsxReadback wb(path);
    const auto sales = wb.cells("Satışlar");
    ASSERT_TRUE(sales.count("A2"));
    EXPECT_FALSE(sales.count("A3")) << "only the server's sale, none of this computer's";
    EXPECT_DOUBLE_EQ(std::stod(wb.cells("Xülasə").at("B9").value), 77)
        << "the server's own figures";
}

// The system's own opener gets the saved file as one argument, its file URL, however many
// blanks and signs the path holds: a stand-in xdg-open on the search path writes down what it got.
TEST_F(ReportExportTest, TheSystemOpenerGetsThePathAsOneWord) {
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    const fs::path got = dir.path() / "got.txt";
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << got.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
    platform::Platform os = platform::system_platform();
    window->set_os(os);

    const std::string path = (dir.path() / "a b; rm -rf x.xlsx").string();
    table_dialogs->save_answer = path;
    _export_report(*window, MARCH);
    ASSERT_TRUE(run_until([&] { return fs::exists(got) && fs::file_size(got) > 0; }, 5000));
    setenv("PATH", old_path.c_str(), 1);
    std::ifstream in(got);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, platform::file_url(path));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(ReportExportTest, NoAnswerKeepsTheFileAndOpensNothing) {
    const std::string path = dir.file("hesabat.xlsx");
    table_dialogs->save_answer = path;
    dialogs->answer = false;
    _export_report(*window, MARCH);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(dialogs->questions.size(), 1u);
    EXPECT_TRUE(browser.pages.empty());
    // An opener that fails is not reported.
    dialogs->answer = true;
    browser.refuse_pages = true;
    _export_report(*window, MARCH);
    EXPECT_EQ(browser.pages.size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ReportExportTest, ACancelledDialogWritesAndSaysNothing) {
    table_dialogs->save_answer = "";
    bool wrote = false;
    _export_report(*window, MARCH, [&](const std::string&, const std::string&) { wrote = true; });
    EXPECT_FALSE(wrote);
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_EQ(cursor(), "");
}

// A write refused for permission (the workbook open in the spreadsheet program, a folder
// that may not be written, a read-only disk) gets the permission box; any other failure its
// own text. No question follows, nothing opens, and the cursor is back to normal.
TEST_F(ReportExportTest, RefusedAndFailedWritesEndInTheirBoxes) {
    const std::string permission =
        "error|Xəta|Fayla yazmaq mümkün olmadı.\n"
        "Fayl Excel-də açıqdırsa, bağlayıb yenidən cəhd edin.";
    const struct {
        std::errc code;
        bool refused;
    } cases[] = {
        {std::errc::permission_denied, true},
        {std::errc::operation_not_permitted, true},
        {std::errc::read_only_file_system, true},
        {std::errc::no_space_on_device, false},
    };
    const std::string path = dir.file("hesabat.xlsx");
    table_dialogs->save_answer = path;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        dialogs->messages.clear();
        _export_report(*window, MARCH, [&](const std::string& p, const std::string&) {
            throw fs::filesystem_error("yazılmadı", p, std::make_error_code(c.code));
        });
        ASSERT_EQ(messages().size(), 1u);
        if (c.refused)
            EXPECT_EQ(messages()[0], permission);
        else
            EXPECT_EQ(messages()[0].rfind("error|Xəta|İxrac alınmadı:\n", 0), 0u) << messages()[0];
        EXPECT_EQ(cursor(), "");
    }
    EXPECT_TRUE(dialogs->questions.empty());
    EXPECT_TRUE(browser.pages.empty());
    EXPECT_FALSE(fs::exists(path));

    // The store cannot build the workbook: its own words, and nothing written.
    dialogs->messages.clear();
    db().conn().run("ALTER TABLE sales RENAME TO sales_gone");
    _export_report(*window, MARCH);
    db().conn().run("ALTER TABLE sales_gone RENAME TO sales");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("error|Xəta|İxrac alınmadı:\n", 0), 0u) << messages()[0];
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(cursor(), "");

    // A folder that is not there: the system's own words.
    dialogs->messages.clear();
    table_dialogs->save_answer = (dir.path() / "yox" / "hesabat.xlsx").string();
    _export_report(*window, MARCH);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("error|Xəta|İxrac alınmadı:\n", 0), 0u) << messages()[0];

    // A workbook already there that this user may not replace (root may: then it is replaced).
    const fs::path locked = dir.path() / "kilidli";
    fs::create_directories(locked);
    const std::string kept = (locked / "kohne.xlsx").string();
    std::ofstream(kept) << "old";
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    dialogs->messages.clear();
    table_dialogs->save_answer = kept;
    _export_report(*window, MARCH);
    fs::permissions(locked, fs::perms::owner_all);
    if (geteuid() != 0) {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], permission);
        std::ifstream in(kept);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "old");
    }
}

}  // namespace
}  // namespace varokan::app::report_drill
