// The computers panel of a server computer fed by its real LAN server on 127.0.0.1: two
// paired tills say hello over HTTPS; one goes quiet with refused operations in its box and
// shows offline in red with its list to open, the other stays online.
#include <gtest/gtest.h>

#include <chrono>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "app/screens/dashboard/computers_panel.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "store/clock.h"
#include "tests/app/event_loop.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/lan_server_window.h"
#include "tests/app/window_fixture.h"
#include "ui/frame.h"

namespace varokan::app {
namespace {

class ComputersLan : public testing::LanServerWindow {
  protected:
    void TearDown() override {
        set_fake_now(std::nullopt);
        LanServerWindow::TearDown();
    }
    // Pairs the computer `machine` and returns its device token.
    std::string pair(const std::string& machine) {
        auto paired = testing::off_window([this, machine] {
            return testing::lan_post(port, Record{{"kind", "pair"}, {"code", code}, {"machine", machine}});
        });
        return text_of(member(member(answer_of(paired).body, "result"), "token"));
    }
    // The till's heartbeat as its client sends it.
    int say_hello(const std::string& device, const std::string& machine, const Record& info) {
        auto sent = testing::off_window([this, device, machine, info] {
            return testing::lan_post(port, Record{{"kind", "hello"}, {"token", device},
                                                  {"machine", machine}, {"info", info}}, pin);
        });
        return answer_of(sent).status;
    }
    int port = 0;
    std::string code, pin;
};

TEST_F(ComputersLan, RealHellosFeedThePanelWithAnOfflineTillsRefusedOperations) {
    EXPECT_FALSE(window->_lan_terminals().has_value());  // no server yet
    port = testing::free_tcp_port();
    open_as_server(port);
    ASSERT_TRUE(run_until([&] { return lan->server() != nullptr; }));
    code = text_of(window->shop_store()->get_meta("net_token", ""));
    pin = lan->server()->fingerprint();
    ASSERT_TRUE(window->_lan_terminals().has_value());
    EXPECT_TRUE(window->_lan_terminals()->empty());

    const std::string quiet = pair("kassa-3-pc"), busy = pair("kassa-2-pc");
    const Record refused{{"at", "2026-03-14T09:12:00"}, {"kind", "sale"}, {"amount", 18.4},
                         {"tries", 4}, {"reason", "İcazə yoxdur"}};
    ASSERT_EQ(say_hello(quiet, "kassa-3-pc",
                        Record{{"name", "Kassa 3"}, {"user", "Elvin Həsənov"}, {"pending", 1},
                               {"failed", 1}, {"errors", Record::array({refused})}}),
              200);
    const TimePoint quiet_heard = now();
    // 35 s later only Kassa 2 is still heard.
    set_fake_now(quiet_heard + std::chrono::seconds(35));
    ASSERT_EQ(say_hello(busy, "kassa-2-pc", Record{{"name", "Kassa 2"}, {"user", "Nigar"}}), 200);

    window->geometry("1200x600+0+0");
    auto* trio = window->make<ui::Frame>(
        Record{{"fg_color", "transparent"}, {"corner_radius", 0}});
    trio->place(Record{{"x", 0}, {"y", 0}, {"relwidth", 1.0}});
    for (int c = 0; c < 3; ++c) trio->columnconfigure(c, Record{{"weight", 1}});
    CompBox* body = computers_panel(*window, trio, Record::array({Record{{"terminal", "Kassa 2"}}}));
    loop::settle();
    std::vector<std::string> shown;
    for (const CompLine& l : body->lines()) shown.push_back(l.icon + "  " + l.name + " | " + l.value);
    // The computer's own till name: the server role gives "Kassa 1".
    EXPECT_EQ(shown, (Texts{"●  Kassa 1 (server) | bu kompüter", "●  Kassa 2 · Nigar | 1 çek",
                            "○  Kassa 3 · Elvin | " + format_local(quiet_heard, "%H:%M") +
                                "-dən oflayn"}));
    std::vector<Record> opened;
    body->on_errors = [&](const Record& t) { opened.push_back(t); };
    ui::Widget* value = nullptr;
    for (const auto& c : body->children())
        if (c->children().size() == 2 &&
            text_of(c->children()[0]->cget("text")).find("Kassa 3") != std::string::npos)
            value = c->children()[1].get();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->cget("text_color"), Record(COLOR_RED));
    EXPECT_NE(text_of(value->cget("text")).find("  ›"), std::string::npos);
    ui::Tk::get().call({"event", "generate", value->path(), "<Button-1>", "-x", 3, "-y", 3});
    loop::settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["errors"][0]["reason"], "İcazə yoxdur");
    EXPECT_EQ(opened[0]["ip"], "127.0.0.1");
    loop::screenshot("computers_panel_lan");
    trio->destroy();
}

}  // namespace
}  // namespace varokan::app
