/*
 * Runs the shop's LAN server beside the window and passes three kinds of upload to background
 * runners. Request threads hand store work through invoker_ into queue_, which the window thread
 * empties by polling. A stop must therefore keep emptying the queue until the server's threads
 * have ended, drain it once more and only then destroy the server. The phone till shares the queue
 * and the invoker, so _stop_server ends both.
 */
#include "app/lifecycle/lan_server_start.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/background/panel_pinger.h"
#include "app/support_chat/chat_service.h"
#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "net/filial/branch_runner.h"
#include "net/lan_discovery.h"
#include "net/lan_server.h"
#include "net/mobile_server.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "net/vrbridge_bridge.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace {

constexpr const char* JOIN_CODE_KEY = "net_token";
constexpr size_t JOIN_CODE_DIGITS = 6;
constexpr uint32_t JOIN_CODE_RANGE = 1000000;
// A client that sent a request within this time keeps the server's window from closing.
constexpr auto RECENT_CLIENT = std::chrono::minutes(30);

// Six decimal digits, each equally likely: draws above the largest multiple of a million
// that fits 32 bits are drawn again, so no code is likelier than another.
std::string new_join_code() {
    // UINT32_MAX % 1000000 is 967295, so LIMIT is 4294000000: the accepted draws 0 to 4293999999
    // hold every six-digit remainder exactly 4294 times.
    constexpr uint32_t LIMIT = UINT32_MAX - UINT32_MAX % JOIN_CODE_RANGE;
    uint32_t n = 0;
    do {
        const std::string bytes = random_bytes(sizeof n);
        std::memcpy(&n, bytes.data(), sizeof n);
    } while (n >= LIMIT);
    std::string code = std::to_string(n % JOIN_CODE_RANGE);
    // Zeros keep the width at six: a draw of 7000042 leaves 42, which becomes 000042.
    return std::string(JOIN_CODE_DIGITS - code.size(), '0') + code;
}

// The folder of the server's TLS identity and its paired computers.
std::string server_folder() { return (std::filesystem::path(data_dir()) / "lan_server").string(); }

}  // namespace

// A stored code is returned as it stands, so the LAN server and the phone till, which both call
// this at their start, share one code whichever starts first.
std::string ensure_join_code(StoreInterface& store) {
    std::string code = text_of(store.get_meta(JOIN_CODE_KEY, ""));
    if (!code.empty()) return code;
    code = new_join_code();
    store.set_meta(JOIN_CODE_KEY, code);
    return code;
}

std::string server_start_failed_text(int port, const std::string& error) {
    return "Server xidməti açılmadı (port " + std::to_string(port) + " məşğuldur?):\n" + error;
}

// The runners get the store through a callback, so after a store is replaced their next call gets
// the new one. invoker_ posts into queue_, which the class declares before it: the queue must be
// built first and destroyed after it.
LanServerServices::LanServerServices(MainWindow& window)
    : w_(window),
      invoker_([this](std::function<void()> fn) { queue_.post(std::move(fn)); }),
      bonus_web_(BonusWebPublisher::Host{
          [&window] { return window.shop_store(); },
          [&window](int ms, std::function<void()> fn) {
              window._schedule("_bonus_web_poll", ms, std::move(fn));
          },
          {},
          {}}),
      cloud_(CloudBackupRun::Host{[&window] { return window.shop_store(); },
                                  [&window](int ms, std::function<void()> fn) {
                                      window._schedule("_cloud_poll", ms, std::move(fn));
                                  },
                                  {},
                                  {}}),
      cabinet_(CabinetRun::Host{[&window] { return window.shop_store(); },
                                [&window](int ms, std::function<void()> fn) {
                                    window._schedule("_cab_poll", ms, std::move(fn));
                                },
                                {},
                                {}}) {}

void LanServerServices::_cloud_backup(bool force, UploadDone on_done) {
    cloud_._cloud_backup(force, std::move(on_done));
}

void LanServerServices::_cabinet_send(bool force, UploadDone on_done) {
    cabinet_._cabinet_send(force, std::move(on_done));
}

void LanServerServices::_bonus_web_send(bool force, bool off,
                                        std::function<void(bool, const std::string&)> on_done) {
    bonus_web_._bonus_web_send(force, off, std::move(on_done));
}

// Both stops run in the body, while the queue and the servers still exist, because waiting request
// threads need the queue served until they end.
LanServerServices::~LanServerServices() {
    _stop_bridge();
    _stop_server();
}

void LanServerServices::_start_server(StoreInterface& store, const Record& cfg) {
    if (server_) return;
    const int port = net::cfg_port(cfg);
    try {
        net::LanServerOptions options;
        options.port = port;
        options.join_code = ensure_join_code(store);
        options.data_folder = server_folder();
        options.shop_discovery_port = net::shop_discovery_port(cfg);
        auto server = std::make_unique<net::LanServer>(store, invoker_, std::move(options));
        server->start();
        // Kept only once start() has returned: if it throws, server_ stays null, _is_server() says
        // no and a later call can try again.
        server_ = std::move(server);
        queue_.start_polling(w_);
    } catch (const std::exception& e) {
        net::net_log(std::string("Server açılmadı: ") + e.what());
        w_.dialogs().warning("Şəbəkə", server_start_failed_text(port, e.what()));
    }
}

void LanServerServices::_stop_server() {
    if (!server_ && !mobile_) return;
    if (server_) stop_while_serving([this] { server_->stop(); });
    if (mobile_) stop_while_serving([this] { mobile_->stop(); });
    // Work may be posted after the last pass of stop_while_serving; this runs it before polling
    // ends and the servers are destroyed.
    queue_.drain();
    queue_.stop_polling();
    server_.reset();
    mobile_.reset();
}

// Must be called on the window thread, which does the queued work here. The new thread may hold
// `stop` by reference because it is joined before the return.
void LanServerServices::stop_while_serving(const std::function<void()>& stop) {
    // Request threads may wait for the window thread: their work keeps running here until
    // the server has ended, so the stop never waits out their time limits.
    std::atomic<bool> stopped{false};
    std::thread stopping([&stop, &stopped] {
        // An exception leaving a thread's function would end the whole program; catching it also
        // lets `stopped` be set, without which the loop below would never finish.
        try {
            stop();
        } catch (...) {
            // Ending it is all that is asked here.
        }
        stopped = true;
    });
    while (!stopped) {
        queue_.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(WindowWorkQueue::POLL_MS));
    }
    stopping.join();
}

bool LanServerServices::_is_server() const { return server_ != nullptr; }

std::optional<std::map<std::string, Record>> LanServerServices::_lan_terminals() const {
    if (!server_) return std::nullopt;
    return server_->terminals();
}

std::optional<LanServiceFacts> LanServerServices::_lan_service() const {
    if (!server_) return std::nullopt;
    return LanServiceFacts{server_->port(), server_->discovery_running()};
}

bool LanServerServices::_recent_clients() const {
    if (!server_) return false;
    // Times are compared as ISO text, which sorts by time while both sides use the same form. At
    // 14:00:00 the bound is 13:30:00: a client seen at 13:30:00 counts, one at 13:29:59 does not.
    const std::string since = iso_seconds(now() - RECENT_CLIENT);
    for (const auto& [address, at] : server_->clients())
        if (at >= since) return true;
    return false;
}

}  // namespace varokan::app
