// Network services that talk to nobody: the work of every tick and login job is noted with
// its time (and fails while `failing`), the services started are noted by name, every lost
// connection by where it was noticed; the LAN server's answers are the test's.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/net_services.h"
#include "tests/app/install_fake.h"

namespace varokan::testing {

class FakeNet final : public app::NullNetServices {
  public:
    using Clock = std::chrono::steady_clock;

    void _panel_ping_send() override { work("_panel_ping_send"); }
    void _br_tick_work() override { work("_br_tick_work"); }
    void _cabinet_send(bool, UploadDone) override { work("_cabinet_send"); }
    void _bonus_web_send(bool, bool, std::function<void(bool, const std::string&)>) override {
        work("_bonus_web_send");
    }
    void _cloud_backup(bool, UploadDone) override { work("_cloud_backup"); }
    void _chat_poll() override { work("_chat_poll"); }
    void _server_older_notice() override { work("_server_older_notice"); }
    void _extra_backup_async() override { work("_extra_backup_async"); }
    void _start_server(StoreInterface& store, const Record&) override {
        started.push_back("server");
        served = &store;
    }
    void _start_mobile(StoreInterface&) override { started.push_back("mobile"); }
    void _start_bridge(StoreInterface&) override { started.push_back("bridge"); }
    bool _is_server() const override { return server; }
    bool _recent_clients() const override { return recent; }
    void _net_lost(const std::string& why) override { lost.push_back(why); }

    // The names of the work that ran, in order.
    std::vector<std::string> ran_names() const {
        std::vector<std::string> out;
        for (const auto& r : ran) out.push_back(r.first);
        return out;
    }

    std::vector<std::pair<std::string, Clock::time_point>> ran;
    std::vector<std::string> started, lost;
    StoreInterface* served = nullptr;  // the store the LAN server was started on
    bool failing = false, server = false, recent = false;

  private:
    void work(const std::string& name) {
        ran.push_back({name, Clock::now()});
        if (failing) throw std::runtime_error(name + " alınmadı");
    }
};

// Puts a fake in place of the window's network services; the window owns it.
template <class Window>
FakeNet& install_fake_net(Window& window) {
    return install_fake<FakeNet>(window, &Window::set_net_services);
}

}  // namespace varokan::testing
