// The sales report workbook asked for by a LAN client till from a real LAN server on
// 127.0.0.1: the server builds it in a private temporary folder of its own and removes it,
// the client receives the file's bytes and saves them on its own computer, where they read
// back cell by cell; a cashier is refused and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "net/remote_store.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "tests/net/lan_server_fixture.h"
#include "tests/store/store_rows.h"
#include "tests/store/xlsx_readback.h"

namespace varokan::testing {
namespace {

namespace fs = std::filesystem;
using net::RemoteStore;

class ReportWorkbookLan : public LanServerTest {
  protected:
    void SetUp() override {
        LanServerTest::SetUp();
        // The server's temporary folders go to a folder of this test, so that what is left
        // there can be seen.
        server_tmp = dir.path() / "tmp";
        own_tmp.emplace(server_tmp);
        on_window([&] {
            insert_row(*store, "sales",
                       {{"id", "bbbb00000001"},
                        {"created_at", "2026-03-02T10:00:00"},
                        {"total", 12.5},
                        {"subtotal", 12.5},
                        {"status", "completed"},
                        {"cashier", "Leyla Kassir"}});
            insert_row(*store, "sale_items",
                       {{"sale_id", "bbbb00000001"}, {"name", "Çörək"}, {"price", 2.5}, {"quantity", 5},
                        {"net", 12.5}});
            return Record();
        });
        start_server(default_options());
    }
    std::unique_ptr<RemoteStore> till_as(const std::string& username, const std::string& password) {
        auto client = std::make_unique<RemoteStore>(
            net::RemoteTarget{"market", "127.0.0.1", server->port(), JOIN_CODE, 10, false}, pairings,
            net::LinkTimes{1, 10, 0.6});
        client->authenticate(username, password);
        return client;
    }

    std::shared_ptr<net::MemoryPairingBook> pairings = std::make_shared<net::MemoryPairingBook>();
    std::optional<OwnTempFolder> own_tmp;
    fs::path server_tmp;
};

TEST_F(ReportWorkbookLan, AClientSavesTheServersWorkbookOnItsOwnComputer) {
    auto till = till_as("admin1", "123");
    const Bytes bytes = till->export_report_xlsx("2026-03-01T00:00:00", "2026-04-01T00:00:00", "Mart");
    EXPECT_TRUE(fs::is_empty(server_tmp)) << "the server's private folder is gone";
    const std::string saved = dir.file("client/hesabat.xlsx");
    fs::create_directories(dir.path() / "client");
    write_file_atomic(saved, bytes.data);

    const XlsxReadback wb(saved);
    ASSERT_EQ(wb.sheets().size(), 9u);
    const auto summary = wb.cells("Xülasə");
    EXPECT_EQ(summary.at("A2").value, "Dövr: Mart");
    EXPECT_DOUBLE_EQ(std::stod(summary.at("B9").value), 12.5) << "the server's own figures";
    EXPECT_EQ(summary.at("B11").formula, "B9-B10");
    const auto sales = wb.cells("Satışlar");
    EXPECT_EQ(sales.at("B2").value, "BBBB00000001");
    EXPECT_EQ(sales.at("C2").value, "Leyla Kassir");
    EXPECT_EQ(sales.at("I2").value, "Çörək ×5.0");
    EXPECT_EQ(wb.autofilter("Satışlar"), "A1:I2");
}

TEST_F(ReportWorkbookLan, ACashierIsRefusedAndNothingIsBuilt) {
    auto till = till_as("kassa1", "pass11");
    EXPECT_THROW(till->export_report_xlsx("2026-03-01T00:00:00", "2026-04-01T00:00:00", ""), PermissionError);
    EXPECT_TRUE(fs::is_empty(server_tmp));
}

}  // namespace
}  // namespace varokan::testing
