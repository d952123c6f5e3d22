// A server computer's window with its real LAN server on 127.0.0.1 and a real client till in
// a process of its own: the till sells twice while cut off, with payment parts that do not
// add up, and the server refuses both when they arrive. The till's hello then carries them:
// the computers panel's red value and the terminal strip's chip over the same till open the
// window listing them with the server's own reason.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/list_tables/table_tree.h"
#include "app/screens/dashboard/computers_panel.h"
#include "app/screens/dashboard/terminal_errors_window.h"
#include "app/screens/dashboard/terminal_strip.h"
#include "net/client_link.h"
#include "net/remote_store.h"
#include "store/data_store.h"
#include "tests/app/event_loop.h"
#include "tests/app/lan_server_window.h"
#include "tests/net/outage_processes.h"
#include "tests/store/store_fixture.h"
#include "ui/frame.h"

namespace varokan::app {
namespace {

using namespace std::chrono_literals;

constexpr const char* TILL_DIR = "VAROKAN_TERM_TILL_DIR";
constexpr const char* TILL_PORT = "VAROKAN_TERM_TILL_PORT";
constexpr const char* TILL_CODE = "VAROKAN_TERM_TILL_CODE";
constexpr const char* TILL_TEA = "VAROKAN_TERM_TILL_TEA";

// The till: logs in, sells two teas while cut off from its server with cash and card parts
// that do not make the total, comes back and sends its queue until only the refused rows are
// left, says "queued P failed F", then keeps reporting to the server until the test ends it.
TEST(TermTillProcess, Run) {
    const auto pipes = testing::ChildPipes::enter(TILL_DIR);
    if (!pipes) GTEST_SKIP() << "runs only as the till process of the terminal window tests";
    net::HeartbeatTimes beat;
    beat.online_wait = 1000ms;
    beat.offline_wait = 1000ms;
    auto till = std::make_unique<net::RemoteStore>(
        net::RemoteTarget{"market", "127.0.0.1", std::atoi(std::getenv(TILL_PORT)), std::getenv(TILL_CODE), 5, true},
        std::make_shared<net::MemoryPairingBook>(), net::LinkTimes{1, 2, 0.6}, beat);
    if (till->authenticate("kassa1", "pass11").is_null()) {
        pipes->write_line("no login");
        _exit(1);
    }
    // As the till's window does on entering: its till name and the user's full name.
    till->set_terminal("Kassa 3");
    till->set_user_name("Leyla Kassir");
    till->link().set_offline(true, "sınaq");
    for (double quantity : {1.0, 3.0}) {
        const Record line{{"product_id", std::getenv(TILL_TEA)}, {"name", "Çay"}, {"price", 2.0},
                          {"quantity", quantity}};
        till->add_sale(Record::array({line}), 2.0 * quantity, "Nəğd", "Leyla Kassir", "kassa1", nullptr,
                       Record{{"cash_part", 0.5}, {"card_part", 0.5}});
    }
    till->link().ping();
    std::pair<int64_t, int64_t> counts = till->pending_counts();
    for (int i = 0; i < 500 && (counts.second != 2 || counts.first != 2); ++i) {
        till->flush();
        counts = till->pending_counts();
        std::this_thread::sleep_for(20ms);
    }
    pipes->write_line("queued " + std::to_string(counts.first) + " failed " + std::to_string(counts.second));
    while (pipes->read_line()) {
    }
    _exit(0);
}

class TermLan : public testing::LanServerWindow {
  protected:
    void TearDown() override {
        if (auto open = TermErrorsWindow::open_now()) open->close();
        till.kill();
        LanServerWindow::TearDown();
    }
    // The till's one line, the window's events pumped meanwhile (its calls need them).
    std::string till_says() {
        auto line = std::async(std::launch::async, [this] { return till.read_line(60s); });
        return answer_of(line).value_or("(no answer)");
    }
    // The server's record of the till once its hello carries `n` refused operations.
    Record till_with_errors(size_t n) {
        Record found;
        run_until(
            [&] {
                for (const auto& [key, t] : window->_lan_terminals().value_or(std::map<std::string, Record>{}))
                    if (member(t, "errors").size() == n) found = t;
                return !found.is_null();
            },
            20000);
        return found;
    }
    void expect_lists_the_refusals(const Record& t) {
        auto w = TermErrorsWindow::open_now();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(ui::Tk::get().call({"wm", "title", w->win->path()}), field(t, "name") + " — göndərilməyənlər");
        const Texts items = w->table->items();
        ASSERT_EQ(items.size(), 2u);
        const std::string amounts[2] = {"2.00 ₼", "6.00 ₼"};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const Texts cells = w->table->values(items[i]);
            ASSERT_EQ(cells.size(), 5u);
            // The till's queuing time to the minute, the kind, the sale's total, its tries
            // (one at least: each contact tries again) and the server's reason.
            EXPECT_EQ(cells[0], format_local(now(), "%d.%m %H:%M").substr(0, 6) + cells[0].substr(6)) << cells[0];
            EXPECT_EQ(cells[0].size(), std::string("14.03 09:12").size()) << cells[0];
            EXPECT_EQ(cells[1], "Satış");
            EXPECT_EQ(cells[2], amounts[i]);
            EXPECT_GE(std::stoi(cells[3]), 1);
            EXPECT_EQ(cells[4].rfind("ValueError: Oflayn satışın ödəniş hissələrinin cəmi", 0), 0u) << cells[4];
        }
    }

    testing::ChildProcess till;
    testing::TempDir till_dir;
};

TEST_F(TermLan, ARealTillsRefusedSalesOpenFromThePanelAndTheStrip) {
    const int port = serve_on_free_port();
    ASSERT_NE(lan->server(), nullptr);
    auto& store = dynamic_cast<DataStore&>(*window->shop_store());
    store.add_user("kassa1", "pass11", "Kassir", "Leyla Kassir");
    const std::string tea = store.add_product(testing::product("Çay", 2.0));
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(till.start("TermTillProcess.Run", {{TILL_DIR, till_dir.path().string()},
                                                   {TILL_PORT, std::to_string(port)},
                                                   {TILL_CODE, join_code()},
                                                   {TILL_TEA, tea},
                                                   {"VAROKAN_TEST_DISPLAY", display ? display : ""}}));
    ASSERT_EQ(till_says(), "queued 2 failed 2");
    const Record t = till_with_errors(2);
    ASSERT_FALSE(t.is_null()) << "no hello carried the refused sales";
    EXPECT_EQ(t["failed"], 2);
    EXPECT_EQ(t["name"], "Kassa 3");
    EXPECT_EQ(t["user"], "Leyla Kassir");

    window->geometry("1200x640+0+0");
    auto* host = window->make<ui::Frame>(Record{{"fg_color", window->look()._bg()}, {"corner_radius", 0}});
    host->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}, {"relheight", 1.0}});
    auto* trio = host->make<ui::Frame>(Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    trio->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", Record::array({20, 0})}});
    for (int c = 0; c < 3; ++c) trio->columnconfigure(c, Record{{"weight", 1}});

    // The panel's red value of the till opens the window.
    CompBox* panel = computers_panel(*window, trio, Record::array());
    loop::settle();
    ui::Widget* value = nullptr;
    for (const auto& c : panel->children())
        if (c->children().size() == 2 &&
            text_of(c->children()[0]->cget("text")).find(field(t, "name")) != std::string::npos)
            value = c->children()[1].get();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(text_of(value->cget("text")), "⚠ 2 xəta  ›");
    ui::Tk::get().call({"event", "generate", value->path(), "<Button-1>", "-x", 3, "-y", 3});
    loop::wait(300);
    expect_lists_the_refusals(t);
    loop::screenshot("terminal_errors_lan", "");
    TermErrorsWindow::open_now()->close();

    // The strip over the same till, hosted below the panel, opens it too.
    TermStrip* strip = term_strip_show(*window, host);
    strip->pack(Record{{"fill", "x"}, {"padx", 20}, {"pady", 20}});
    loop::settle();
    ASSERT_EQ(strip->children().size(), 2u);
    ui::Widget* chip = strip->children()[1]->children().at(0).get();
    // Refused sales stay queued: the till is still sending them.
    EXPECT_EQ(text_of(chip->cget("text")),
              "●  Kassa 3 • Leyla Kassir — ⏳ 2 oflayn satış göndərilir — ⚠ 2 xəta  ›");
    loop::screenshot("terminal_strip_lan", "");
    ui::Tk::get().call({"event", "generate", chip->path(), "<Button-1>", "-x", 3, "-y", 3});
    loop::wait(300);
    expect_lists_the_refusals(t);
    TermErrorsWindow::open_now()->close();
    host->destroy();
}

}  // namespace
}  // namespace varokan::app
