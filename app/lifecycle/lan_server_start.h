// The LAN server of the shop's server computer, started by the window once its own
// database is open and stopped when the window closes. Its request threads hand store work
// to the window thread through the window's work queue.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/background/bonus_web_publisher.h"
#include "app/background/cabinet_run.h"
#include "app/background/cloud_backup_run.h"
#include "app/lifecycle/window_work_queue.h"
#include "app/net_services.h"
#include "net/main_thread_invoker.h"

namespace varokan::net {
class LanServer;
class MobileBridge;
class MobileServer;
}
namespace varokan::filial {
class BranchRunner;
}

namespace varokan::app {

class MainWindow;
class OfflineBand;
class PanelPinger;
class ChatService;

// The network services of a computer that may be the shop's server: the LAN server and its
// answers; every other service does nothing yet.
class LanServerServices : public NullNetServices {
  public:
    explicit LanServerServices(MainWindow& window);
    ~LanServerServices() override;

    // Starts the server on `store` at the network file's port, with the shop's join code
    // (made first when the shop has none). A port that cannot be opened is told to the user
    // as a warning, and the program goes on without a server.
    void _start_server(StoreInterface& store, const Record& cfg) override;
    // Starts the phone till (mobile_start.cpp) on a computer that holds the database and has
    // it switched on (meta "mobile_on" "1"), at meta "mobile_port" or 8780; never for the
    // restaurant. A port that cannot be opened is logged and the program goes on.
    void _start_mobile(StoreInterface& store) override;
    // The same for the settings page's switch: why it did not start, in the user's words.
    std::string _start_mobile_now(StoreInterface& store) override;
    // Ends the phone till: its sessions end, the paired phones stay.
    void _stop_mobile() override;
    bool _mobile_running() const override { return mobile_ != nullptr; }
    void _lan_join_code(const std::string& code) override;
    std::set<std::string> _mobile_online() const override;
    // Ends the server and the phone till, running the store work their requests still wait
    // for meanwhile.
    void _stop_server() override;
    // The phone app's relay bridge (bridge_start.cpp): on a computer that holds the database,
    // in the retail editions (market, aptek, telefon, geyim) with meta "mb_on" "1"; a failed
    // start is logged and leaves none. The stop signals the bridge and lets the window serve
    // the store work it still waits for until its thread has ended.
    void _start_bridge(StoreInterface& store) override;
    void _stop_bridge() override;
    // The running bridge, or null.
    net::MobileBridge* bridge() const { return bridge_.get(); }
    // The same bridge for work on a worker thread: it keeps the bridge alive until that
    // work ends, and a stop waits for it.
    std::shared_ptr<net::MobileBridge> bridge_share() const { return bridge_; }
    // The bridge's event on the window thread: phone counts arrived, so the dashboard shown
    // now is built again for its notice of waiting counts.
    void _bridge_event(const std::string& kind, int n);
    bool _is_server() const override;
    bool _recent_clients() const override;
    std::optional<std::map<std::string, Record>> _lan_terminals() const override;
    std::optional<LanServiceFacts> _lan_service() const override;
    // A LAN till's lost server (lan_client_band.cpp): the connection-lost bar at the top,
    // once per outage, and the offline band at the foot for the work the server refused
    // (`why` "failed": the server answers and only refused work is to be listed).
    void _net_lost(const std::string& why) override;
    // Once per run, a LAN till whose server runs an older program says so
    // (older_server_notice.cpp).
    void _server_older_notice() override;
    // The customers' bonus balances to the bonus page, from this computer's own database.
    void _bonus_web_send(bool force, bool off,
                         std::function<void(bool, const std::string&)> on_done) override;
    // The copy to the extra backup folder, in the background (extra_backup_start.h).
    void _extra_backup_async() override;
    // The daily cloud copy and the owner's cabinet upload of this computer's database
    // (cloud_backup_run.h, cabinet_run.h).
    void _cloud_backup(bool force, UploadDone on_done) override;
    void _cabinet_send(bool force, UploadDone on_done) override;

    // The running server, or null.
    net::LanServer* server() const { return server_.get(); }
    // The running phone till, or null.
    net::MobileServer* mobile() const { return mobile_.get(); }

    // The branch network's tick: a sync, the due nightly copy, the centre's join-request
    // check (branch_services.cpp), and the runner that the branch screens start syncs and
    // copies through.
    void _br_tick_work() override;
    filial::BranchRunner& branches();

    // The maker panel's ping from this computer's own database (panel_ping_services.cpp):
    // one exchange at a time, the reply stored and the update notices refreshed.
    void _panel_ping_send() override;

    // The support chat (chat_services.cpp): its service client and the unread-replies check.
    void _chat_poll() override;
    int64_t _chat_unread() const override;
    void _chat_call(const Record& payload, std::function<void(const Record&)> done) override;
    ChatService& chat();

  private:
    MainWindow& w_;
    WindowWorkQueue queue_;
    net::MainThreadInvoker invoker_;
    std::unique_ptr<net::LanServer> server_;
    std::unique_ptr<net::MobileServer> mobile_;
    OfflineBand* band_ = nullptr;  // a child of the window, which owns it
    bool srv_old_told_ = false;    // the older-server notice was shown in this run
    std::unique_ptr<filial::BranchRunner> branches_;
    BonusWebPublisher bonus_web_;
    CloudBackupRun cloud_;
    CabinetRun cabinet_;
    void show_band();
    // Runs `stop` on a thread of its own while the window thread serves the work queue.
    void stop_while_serving(const std::function<void()>& stop);
    std::unique_ptr<PanelPinger> panel_ping_;  // made at the first ping
    std::shared_ptr<net::MobileBridge> bridge_;
    std::unique_ptr<ChatService> chat_;        // made at the first chat use
};

// The shop's join code: the store's `net_token`, six random decimal digits stored there
// first when it is empty.
std::string ensure_join_code(StoreInterface& store);

// The warning shown when the server could not start on `port`.
std::string server_start_failed_text(int port, const std::string& error);

}  // namespace varokan::app
