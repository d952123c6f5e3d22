// Opening the store at start-up by this computer's role in its network file: its own
// database (standalone and server), or the LAN client store on a till of a shop network,
// with the fall-backs a till needs when its server does not answer.
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/recovery/recovery_center.h"
#include "net/network_config.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/recovery.h"
#include "ui/tcl.h"

namespace varokan::app {

namespace {

// The store opening's hooks, each answered by the window (an edition or a test answers
// them in its own way).
class WindowOpeningHost final : public StoreOpeningHost {
  public:
    explicit WindowOpeningHost(MainWindow& w) : w_(w) {}
    Record _load_config() const override { return w_._load_config(); }
    std::unique_ptr<DataStore> open_local_store(const std::string& mode) const override {
        return w_.open_local_store(mode);
    }
    ClientStore _open_client(const std::string& mode, Record& cfg) override {
        return w_._open_client(mode, cfg);
    }
    std::unique_ptr<StoreInterface> _pick_store(const std::string& mode, Record& cfg) override {
        return w_._pick_store(mode, cfg);
    }
    std::optional<std::string> _db_needs_recovery(const std::string& mode) override {
        return w_._db_needs_recovery(mode);
    }
    bool _recovery_center(const std::string& mode, const std::string& reason) override {
        return w_._recovery_center(mode, reason);
    }
    bool _ask_retry(const std::string& title, const std::string& message) override {
        return w_._ask_retry(title, message);
    }
    [[noreturn]] void _quit_start() override { w_._quit_start(); }

  private:
    MainWindow& w_;
};

constexpr int SERVER_START_MS = 500;
constexpr int MOBILE_START_MS = 900;
constexpr int BRIDGE_START_MS = 2500;
constexpr int NET_LOST_MS = 800;
constexpr int OFFLINE_WATCH_MS = 3000;

const char* const NO_SERVER_TITLE = "Server tapılmadı";
const char* const OWN_DB_TITLE = "Bu dəfə öz bazası ilə";

std::string no_server_message(const std::string& error) {
    return error +
           "\n\nServer (Admin) kompüteri açıqdır və Varokan orada işləyir? Şəbəkə kabeli / Wi-Fi "
           "qoşuludur?\n\nBu kompüter əvvəl bu serverlə işləməyib, ona görə oflayn açılmaq üçün "
           "məlumatı yoxdur.\n\n\"Yenidən cəhd\" — bir daha yoxla.";
}

const char* const OWN_DB_QUESTION =
    "Proqram bu dəfə bu kompüterin öz bazası ilə açılsın?\n\nŞəbəkə ayarları DƏYİŞMİR — növbəti "
    "açılışda yenə serverə qoşulmağa çalışacaq.\n\nDiqqət: bu açılışda kassadakı satışlar və stok "
    "burada görünməyəcək.";

}  // namespace

std::unique_ptr<StoreOpeningHost> window_opening_host(MainWindow& window) {
    return std::make_unique<WindowOpeningHost>(window);
}

Record MainWindow::_load_config() const { return net::load_config(); }

std::unique_ptr<StoreInterface> MainWindow::_open_store(const std::string& mode) {
    Record cfg = Record::object();
    try {
        cfg = _load_config();
    } catch (const std::exception&) {
        // An unreadable network file is a standalone computer's.
    }
    if (!cfg.is_object()) cfg = Record::object();
    const std::string role = cfg.contains("role") ? text_of(cfg["role"]) : "standalone";

    if (role == "client") {
        if (KnownServers::_client_stores(cfg).size() >= 2 ||
            truth_of(cfg.value("multi", Record(false)))) {
            if (auto chosen = _pick_store(mode, cfg)) return chosen;
            return store_opening()._open_local(mode);  // this computer's own database, with no services
        }
        for (;;) {
            try {
                ClientStore client = _open_client(mode, cfg);
                auto title = APP_TITLES.find(mode);
                this->title("Varokan " + (title == APP_TITLES.end() ? mode : title->second) +
                            " — şəbəkə: " + net::cfg_text(cfg, "host"));
                if (client.offline)
                    after(NET_LOST_MS, [this] { net_services()._net_lost("start"); });
                after(OFFLINE_WATCH_MS, [this] { checks()._offline_watch(); });
                return std::move(client.store);
            } catch (const std::exception& e) {
                if (_ask_retry(NO_SERVER_TITLE, no_server_message(e.what()))) continue;
            }
            if (!dialogs().ask_yes_no(OWN_DB_TITLE, OWN_DB_QUESTION)) _quit_start();
            break;  // the network file stays as it is: the next start tries the server again
        }
    }

    std::unique_ptr<StoreInterface> own = store_opening()._open_local(mode);
    // The services start on the store opened here, also while the demo shop stands in its
    // place and keeps it aside (they serve the shop's own store, never the demo); a store
    // replaced for good meanwhile starts none of them.
    StoreInterface* opened = own.get();
    auto later = [this, opened](int ms, std::function<void(StoreInterface&)> start) {
        after(ms, [this, opened, start] {
            if (store.get() == opened || (demo && demo->_demo_real.get() == opened))
                start(*opened);
        });
    };
    if (role == "server")
        later(SERVER_START_MS,
              [this, cfg](StoreInterface& s) { net_services()._start_server(s, cfg); });
    later(MOBILE_START_MS, [this](StoreInterface& s) { net_services()._start_mobile(s); });
    later(BRIDGE_START_MS, [this](StoreInterface& s) { net_services()._start_bridge(s); });
    return own;
}

MainWindow::ClientStore MainWindow::_open_client(const std::string& mode, Record& cfg) {
    std::unique_ptr<StoreInterface> opened;
    try {
        opened = servers.links()._remote_open(
            net::RemoteTarget{mode, net::cfg_text(cfg, "host"), net::cfg_port(cfg),
                              net::cfg_text(cfg, "token"), 15, true});
    } catch (const std::exception&) {
        opened = servers._try_known_servers(mode, cfg);
        if (!opened) throw;
    }
    if (!opened) throw std::runtime_error("Server cavab vermədi");
    net::ClientLink* link = net::client_link(opened.get());
    const bool offline = link && link->offline();
    if (!offline) KnownServers::_remember_server(cfg, *opened);
    if (link) {
        const std::string terminal = net::cfg_text(cfg, "terminal");
        link->set_terminal(terminal.empty() ? "Kassa 2" : terminal);
    }
    return ClientStore{std::move(opened), offline};
}

std::optional<std::string> MainWindow::_db_needs_recovery(const std::string& mode) {
    return db_needs_recovery(mode);
}

bool MainWindow::_recovery_center(const std::string& mode, const std::string& reason) {
    auto* centre = make<RecoveryCenter>(real_recovery_context(dialogs()), mode, reason);
    return centre->run(store_opening()._recovered);
}

bool MainWindow::_ask_retry(const std::string& title, const std::string& message) {
    return dialogs().ask_retry_cancel(title, message);
}

void MainWindow::_quit_start() {
    try {
        ui::Tk::get().call({"destroy", "."});
    } catch (const ui::TclError&) {
    }
    std::exit(0);
}

}  // namespace varokan::app
