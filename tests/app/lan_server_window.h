// The main window of a server computer for window tests: the LAN server services the program
// starts, this computer's network file naming it the server, and pumping the window's events
// while a client's call, made on another thread, waits for its answer.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>

#include "app/lifecycle/lan_server_start.h"
#include "app/main_window.h"
#include "net/lan_server.h"
#include "net/network_config.h"
#include "tests/app/lan_client_calls.h"
#include "tests/app/window_fixture.h"

namespace varokan::testing {

class LanServerWindow : public WindowFixture<app::MainWindow> {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        auto services = std::make_unique<app::LanServerServices>(*window);
        lan = services.get();
        window->set_net_services(std::move(services));
    }
    void TearDown() override {
        window->net_services()._stop_server();
        WindowFixture::TearDown();
    }
    // This computer is the server at `port`; its store opens as the program's start does.
    void open_as_server(int port) {
        net::save_config(Record{{"role", "server"}, {"port", port}});
        window->replace_store(window->_open_store("market"));
    }
    // Opens the store as the server at a port free just now and waits for its server.
    int serve_on_free_port() {
        const int port = free_tcp_port();
        open_as_server(port);
        run_until([&] { return lan->server() != nullptr; });
        return port;
    }
    std::string join_code() { return text_of(window->shop_store()->get_meta("net_token", "")); }
    // Pumps the window's events until `future` holds its answer.
    template <class F>
    auto answer_of(F& future) {
        run_until([&] { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                  20000);
        return future.get();
    }
    app::LanServerServices* lan = nullptr;
};

}  // namespace varokan::testing
