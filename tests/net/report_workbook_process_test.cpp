// A year's sales report workbook asked for by a client till that is a process of its own, from
// the shop's LAN server, another process, on 127.0.0.1. The till saves the bytes it receives on
// its own computer with write_file_atomic and the test reads the saved file back cell by cell;
// the server builds the book in a private folder of its own and leaves nothing there. A
// cashier's till asks the same way and is refused: nothing is saved on the till.
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "net/network_pairings.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/net/outage_fixture.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* TILL_DIR = "VAROKAN_BOOK_TILL_DIR";
constexpr const char* TILL_PORT = "VAROKAN_BOOK_TILL_PORT";
constexpr const char* YEAR_START = "2025-03-01T00:00:00";
constexpr const char* YEAR_END = "2026-03-01T00:00:00";

// The till program's side: "book USER PASSWORD PATH" logs in as USER, asks the server for the
// year's workbook and saves it at PATH, answering "saved BYTES", "no login" or "refused
// ERROR-KIND MESSAGE".
void answer_book_requests(const ChildPipes& pipes, int port) {
    while (const std::optional<std::string> line = pipes.read_line()) {
        std::istringstream words(*line);
        std::string command, user, password, path;
        words >> command >> user >> password >> path;
        try {
            net::RemoteStore till(
                net::RemoteTarget{"market", "127.0.0.1", port, OUTAGE_JOIN_CODE, 20, false},
                net::network_file_pairings(), net::LinkTimes{1, 5, 0.6});
            if (till.authenticate(user, password).is_null()) {
                pipes.write_line("no login");
                continue;
            }
            const Bytes bytes = till.export_report_xlsx(YEAR_START, YEAR_END, "");
            write_file_atomic(path, bytes.data);
            pipes.write_line("saved " + std::to_string(bytes.data.size()));
        } catch (const PermissionError& e) {
            pipes.write_line(std::string("refused PermissionError ") + e.what());
        } catch (const std::exception& e) {
            pipes.write_line(std::string("refused other ") + e.what());
        }
    }
}

TEST(ReportWorkbookTillProcess, Run) {
    const auto pipes = ChildPipes::enter(TILL_DIR);
    if (!pipes) GTEST_SKIP() << "runs only as the till process of the workbook test";
    answer_book_requests(*pipes, std::atoi(std::getenv(TILL_PORT)));
    _exit(0);
}

// The shop: tea (cost 1.20) sold five at a time for 10 ₼ on the 15th of each month from March
// 2025 to February 2026 by Leyla, bread sold on 20 June and refunded two days later, and a sale
// on each side of the year.
void make_year_of_sales(DataStore& store) {
    store.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    const std::string tea =
        add_product_with(store, product("Çay", 2.0, "İçkilər"), Record{{"cost", 1.2}});
    const std::string bread =
        add_product_with(store, product("Çörək", 0.8, "Çörək məhsulları"), Record{{"cost", 0.5}});
    const auto sale = [&](const std::string& id, const std::string& at, const std::string& pid,
                          const std::string& name, double price, double qty) {
        insert_row(store, "sales",
                   {{"id", id},
                    {"created_at", at},
                    {"total", price * qty},
                    {"subtotal", price * qty},
                    {"status", "completed"},
                    {"cash_part", price * qty},
                    {"card_part", 0},
                    {"payment_method", "Nağd"},
                    {"cashier", "Leyla Kassir"}});
        insert_row(store, "sale_items",
                   {{"sale_id", id},
                    {"product_id", pid},
                    {"name", name},
                    {"price", price},
                    {"quantity", qty},
                    {"net", price * qty},
                    {"cost", pid == tea ? 1.2 : 0.5}});
    };
    for (int m = 0; m < 12; ++m) {
        char id[16], at[24];
        std::snprintf(id, sizeof id, "c0ffee0000%02d", m + 1);
        std::snprintf(at, sizeof at, "%04d-%02d-15T10:00:00", 2025 + (m + 2) / 12,
                      (m + 2) % 12 + 1);
        sale(id, at, tea, "Çay", 2.0, 5);
    }
    sale("c0ffee000020", "2025-06-20T12:30:00", bread, "Çörək", 0.8, 5);
    run_sql(
        store,
        "UPDATE sales SET status = 'refunded', refunded_at = '2025-06-22T09:00:00' WHERE id = ?",
        {"c0ffee000020"});
    sale("c0ffee000030", "2025-02-28T23:59:59", tea, "Çay", 2.0, 1);
    sale("c0ffee000031", "2026-03-01T00:00:00", tea, "Çay", 2.0, 1);
}

class ReportWorkbookProcesses : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        set_data_dir(shop.path().string());
        {
            auto store = open_store("market", server_db(shop.path().string()));
            make_year_of_sales(*store);
        }
        fs::create_directories(server_tmp);
        server.start();
        ASSERT_TRUE(till.start(
            "ReportWorkbookTillProcess.Run",
            {{TILL_DIR, till_dir.path().string()}, {TILL_PORT, std::to_string(server.port())}}));
    }
    void TearDown() override {
        till.kill();
        server.kill();
    }
    std::string ask(const std::string& command) {
        till.write_line(command);
        return till.read_line().value_or("(no answer)");
    }

    TempDir shop, till_dir;
    fs::path server_tmp = shop.path() / "tmp";
    // The server's temporary folders go to a folder of this test, so that what it leaves
    // there can be seen.
    ServerProcess server{shop.path().string(), {{"TMPDIR", server_tmp.string()}}};
    ChildProcess till;
};

TEST_F(ReportWorkbookProcesses, ATillProcessSavesTheYearsWorkbookOfTheServerProcess) {
    const std::string saved = till_dir.file("hesabat.xlsx");
    const std::string answer = ask("book admin1 123 " + saved);
    ASSERT_EQ(answer.rfind("saved ", 0), 0u) << answer;
    EXPECT_EQ(std::stoul(answer.substr(6)), fs::file_size(saved)) << "the bytes the server sent";
    EXPECT_TRUE(fs::is_empty(server_tmp)) << "the server's private folder is gone";

    const XlsxReadback wb(saved);
    EXPECT_EQ(wb.sheets(), (std::vector<std::string>{"Xülasə", "Günlər", "Məhsullar",
                                                     "Kateqoriyalar", "Firmalar", "Kassirlər",
                                                     "Satıcılar", "Saatlar", "Satışlar"}));
    // The summary: twelve tea sales; the bread refunded on a later day of the year counts
    // and is taken off again.
    const auto summary = wb.cells("Xülasə");
    EXPECT_EQ(summary.at("A2").value, "Dövr: 01.03.2025 — 28.02.2026");
    const struct {
        const char* cell;
        double value;
    } figures[] = {{"B5", 12}, {"B6", 60}, {"B9", 120}, {"B10", 72}, {"B16", 1}, {"B17", 4}};
    for (const auto& f : figures)
        EXPECT_DOUBLE_EQ(std::stod(summary.at(f.cell).value), f.value) << f.cell;
    EXPECT_EQ(summary.at("B11").formula, "B9-B10");
    EXPECT_EQ(summary.at("B12").formula, "IFERROR(B11/B9,0)");

    // Each day of the year a row, oldest first, 15 March 2025 with its tea sale; the totals
    // row under the 365 days.
    const auto days = wb.cells("Günlər");
    EXPECT_EQ(days.at("A2").value, "45717") << "1 March 2025 as a date value";
    EXPECT_EQ(days.at("A16").value, "45731");
    EXPECT_DOUBLE_EQ(std::stod(days.at("C16").value), 10);
    EXPECT_DOUBLE_EQ(std::stod(days.at("D16").value), 6);
    EXPECT_EQ(days.at("F16").formula, "C16-D16");
    EXPECT_EQ(days.at("A366").value, "46081") << "28 February 2026, the year's last day";
    EXPECT_EQ(days.at("C367").formula, "SUM(C2:C366)");
    EXPECT_EQ(wb.frozen_at("Günlər"), "A2");

    const auto goods = wb.cells("Məhsullar");
    const std::string tea_row = goods.at("A2").value == "Çay" ? "2" : "3";
    ASSERT_EQ(goods.at("A" + tea_row).value, "Çay");
    EXPECT_EQ(goods.at("B" + tea_row).value, "İçkilər");
    EXPECT_DOUBLE_EQ(std::stod(goods.at("C" + tea_row).value), 60);
    EXPECT_DOUBLE_EQ(std::stod(goods.at("D" + tea_row).value), 120);
    EXPECT_DOUBLE_EQ(std::stod(goods.at("E" + tea_row).value), 72);
    EXPECT_EQ(goods.at("F" + tea_row).formula, "D" + tea_row + "-E" + tea_row);

    const auto cashiers = wb.cells("Kassirlər");
    EXPECT_EQ(cashiers.at("A2").value, "Leyla Kassir");
    EXPECT_DOUBLE_EQ(std::stod(cashiers.at("B2").value), 12);
    EXPECT_DOUBLE_EQ(std::stod(cashiers.at("C2").value), 120);

    // Every sale of the year, oldest first: the twelve tea sales and the refunded bread after
    // June's; none of the two outside the year.
    const auto sales = wb.cells("Satışlar");
    for (int row = 2, month = 1; row <= 14; ++row) {
        const std::string r = std::to_string(row);
        const bool bread = row == 6;
        char id[16];
        std::snprintf(id, sizeof id, "C0FFEE0000%02d", bread ? 20 : month++);
        EXPECT_EQ(sales.at("B" + r).value, id) << r;
        EXPECT_EQ(sales.at("C" + r).value, "Leyla Kassir") << r;
        EXPECT_EQ(sales.at("D" + r).value, "Nağd") << r;
        EXPECT_DOUBLE_EQ(std::stod(sales.at("G" + r).value), bread ? 4 : 10) << r;
        EXPECT_EQ(sales.at("H" + r).value, bread ? "Qaytarılıb" : "Tamamlanıb") << r;
        EXPECT_EQ(sales.at("I" + r).value, bread ? "Çörək ×5.0" : "Çay ×5.0") << r;
    }
    EXPECT_FALSE(sales.count("A15")) << "nothing outside the year";
    EXPECT_EQ(wb.autofilter("Satışlar"), "A1:I14");
}

TEST_F(ReportWorkbookProcesses, ACashiersTillIsRefusedAndSavesNothing) {
    const std::string saved = till_dir.file("hesabat.xlsx");
    const std::string answer = ask("book kassa1 pass11 " + saved);
    EXPECT_EQ(answer.rfind("refused PermissionError ", 0), 0u) << answer;
    EXPECT_FALSE(fs::exists(saved));
    for (const auto& e : fs::directory_iterator(till_dir.path()))
        EXPECT_NE(e.path().extension(), ".xlsx") << e.path();
    EXPECT_TRUE(fs::is_empty(server_tmp)) << "nothing was built on the server";
    // The same till then asks as an administrator: the refusal was the cashier's alone.
    EXPECT_EQ(ask("book admin1 123 " + saved).rfind("saved ", 0), 0u);
}

}  // namespace
}  // namespace varokan::testing
