// The retail program started as a LAN client till, its cashier logged in and the shift opened
// while the server answers; then the server stops and the cashier scans and pays. The sale is
// kept on the till (the band counts it as waiting), the cart empties as after any sale, and
// when the server starts again it has the sale once, with its stock taken off.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "net/lan_link.h"
#include "platform/screen_capture.h"
#include "tests/app/till_programs.h"
#include "tests/net/loopback_server.h"
#include "tests/ui/screenshot_folder.h"
#include "store/editions.h"

namespace varokan::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* BREAD_CODE = "4760002000027";

// The shop set up: one cashier and the bread, 20 in stock; the bread's id.
Record stock_the_shop(DataStore& s) {
    Record bread = product("Çörək", 0.8);
    bread["barcode"] = BREAD_CODE;
    const std::string id = s.add_product(bread);
    set_stock(s, id, 20);
    s.reload_products();
    s.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    s.set_meta("business_name", "Bərəkət Market");  // past the first-start questions
    return Record(id);
}

class OfflineSaleProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        init_store_module(true);
        set_data_dir(own.path().string());
        server = std::make_unique<LoopbackServer>();
        bread = text_of(server->on_store(stock_the_shop));
        ASSERT_GT(port = free_port_with_next(), 0);
        server->start(port, net::disc_port(port));
        const Record network{{"role", "client"}, {"host", "127.0.0.1"}, {"port", port},
                             {"token", LOOPBACK_JOIN_CODE}, {"terminal", "Kassa 1"}};
        till = std::make_unique<TillProgram>(network);
        ASSERT_TRUE(till->start());
    }
    void TearDown() override {
        till.reset();
        server.reset();
    }
    bool wait_shows(const std::string& part, std::chrono::seconds limit = 30s) {
        return TillProgram::wait_until([&] { return till->shows(part); }, limit);
    }

    TempDir own;
    int port = 0;
    std::unique_ptr<LoopbackServer> server;
    std::unique_ptr<TillProgram> till;
    std::string bread;
};

TEST_F(OfflineSaleProgram, ASalePaidWhileTheServerIsAwayIsKeptAndReachesTheServerOnce) {
    TillProgram& t = *till;
    ASSERT_TRUE(t.wait_for_interpreter(30s)) << t.output();
    ASSERT_TRUE(wait_shows("Daxil ol")) << t.texts();
    t.post("probe_login kassa1 pass11");
    ASSERT_TRUE(wait_shows("Növbə bağlıdır")) << t.texts();
    t.post("probe_type_enter 50");
    ASSERT_TRUE(wait_shows("SATIŞ")) << t.texts();
    ASSERT_TRUE(TillProgram::wait_until(
        [&] { return server->count("shifts WHERE username='kassa1' AND closed_at IS NULL") == 1; }, 15s));

    // The server goes away before the first sale of the shift.
    server->stop();
    t.post(std::string("probe_type_enter ") + BREAD_CODE);
    ASSERT_TRUE(wait_shows("1 çeşid", 15s)) << t.texts();
    t.post("probe_key F5");
    ASSERT_TRUE(wait_shows("Ödəniləcək məbləğ", 15s)) << t.texts();
    t.post("probe_type_enter {} end");
    // The cart empties as after a sale made online, with no message box of a refusal, and the
    // band counts the sale as waiting for the server.
    EXPECT_TRUE(wait_shows("Səbət boşdur", 20s)) << t.texts();
    EXPECT_TRUE(wait_shows("1 satış göndəriləcək", 30s)) << t.texts();
    EXPECT_EQ(t.texts().find("Oflayn rejim"), std::string::npos) << t.texts();
    EXPECT_EQ(t.try_send("llength [probe_find_boxes .]"), "0") << t.texts();
    // The receipt window of the sale stands over the till with its offline band.
    t.try_send("update");
    platform::capture_png(0, (screenshot_folder() / "till_offline_sale_kept.png").string());

    // The server back at its address: the queued sale is sent, once, with its stock.
    server->restart(port, net::disc_port(port));
    EXPECT_TRUE(TillProgram::wait_until([&] { return server->count("sales") >= 1; }, 40s))
        << t.net_log();
    EXPECT_TRUE(wait_shows("Oflayn satışlar serverə göndərildi", 30s)) << t.texts();
    platform::capture_png(0, (screenshot_folder() / "till_offline_sale_sent.png").string());
    EXPECT_EQ(server->count("sales WHERE cashier_username='kassa1' AND abs(total - 0.8) < 0.001"), 1);
    EXPECT_EQ(server->count("sales"), 1);
    EXPECT_EQ(server->count("products WHERE id='" + bread + "' AND stock=19"), 1);
}

}  // namespace
}  // namespace varokan::testing
