#include "app/screens/remote_help/window_remote_help.h"

#include <cstdlib>

#include "app/dialogs/dialogs_service.h"
#include "app/main_window.h"
#include "app/screens/receipt/whatsapp.h"
#include "app/screens/remote_help/consent_dialog.h"
#include "net/remote_help/desk_log.h"
#include "platform/input_injection.h"
#include "platform/screen_grab.h"
#include "store/editions.h"
#include "store/installation.h"
#include "store/store_interface.h"

namespace varokan::app {

namespace texts = remote_help_texts;

namespace {

// "host:port" pairs separated by commas; a pair without a usable port is skipped.
std::vector<std::pair<std::string, int>> relay_endpoints(const std::string& list) {
    std::vector<std::pair<std::string, int>> out;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        const size_t colon = item.rfind(':');
        if (colon != std::string::npos && colon > 0) {
            const int port = std::atoi(item.c_str() + colon + 1);
            if (port > 0 && port < 65536) out.push_back({item.substr(0, colon), port});
        }
        start = end + 1;
    }
    return out;
}

std::string env_or(const char* name, const std::string& otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : otherwise;
}

}  // namespace

remote_help::DeskHostConfig remote_help_host_config() {
    remote_help::DeskHostConfig config;
    const std::string relay = env_or("VR_DESK_RELAY", "desk.varokan.az:443");
    config.relay.endpoints = relay_endpoints(relay);
    config.relay.server_name = env_or("VR_DESK_SNI", config.relay.endpoints.empty()
                                                         ? std::string()
                                                         : config.relay.endpoints.front().first);
    // No key is built in: without the installation's operator key every request is refused.
    config.data_dir = data_dir();
    config.installation_secret = load_or_create_installation(data_dir()).db_secret_hex;
    return config;
}

RemoteHelpHost window_remote_help_host(MainWindow& w) {
    RemoteHelpHost h;
    h.owner = &w;
    h.look = &w.look();
    h.audit = [&w](const std::string& details) {
        StoreInterface* store = w.shop_store();
        if (!store) throw std::runtime_error("Verilənlər bazası açıq deyil.");
        store->audit(texts::AUDIT_ACTION, details);
    };
    h.chat_call = [&w](const Record& payload, std::function<void(const Record&)> done) {
        w.net_services()._chat_call(payload, std::move(done));
    };
    h.flash = [&w](const std::string& text, const std::string& color) { w.till()._flash(text, color); };
    h.open_wa = [&w](const std::string& text) {
        const std::string number = _wa_number(Record(MAKER_CONTACT().phone));
        if (number.empty()) {
            w.dialogs().warning("Uzaqdan kömək",
                                "Dəstəyin WhatsApp nömrəsi bu kompüterdə yazılmayıb — ID-ni zənglə deyin.");
            return;
        }
        try {
            _wa_open(w, number, text);
        } catch (const WhatsAppOpenError&) {
            w.dialogs().warning("Uzaqdan kömək", "Brauzer açılmadı — ID-ni zənglə deyin.");
        }
    };
    h.business_name = [&w] {
        return w.settings.is_object() ? text_of(w.settings.value("business_name", Record(""))) : std::string();
    };
    h.author = [&w] {
        const Record& user = w.signed_in_user();
        return user.is_object() ? text_of(user.value("full_name", Record(""))) : std::string();
    };
    h.edition = [&w] {
        const auto title = APP_TITLES.find(w.mode());
        return (title == APP_TITLES.end() ? w.mode() : title->second) + " " + app_version(w.mode());
    };
    h.may_allow = [&w] { return w._is_admin(); };
    h.error = [&w](const std::string& title, const std::string& text) { w.dialogs().error(title, text); };
    h.make_host = [](const std::string& name, remote_help::DeskHost::Callbacks callbacks) {
        // The host's log goes into the data folder from now on.
        remote_help::set_desk_log_dir(data_dir());
        remote_help::HostSessionTools tools;
        tools.make_grabber = [] { return platform::make_x11_grabber(); };
        tools.make_injector = [] { return platform::make_x11_injector(); };
        return std::make_unique<remote_help::DeskHost>(remote_help_host_config(), name, std::move(callbacks), true,
                                                       std::move(tools));
    };
    return h;
}

// ----- The main window's remote help -----

RemoteHelp& MainWindow::remote_help() {
    if (!remote_help_) remote_help_ = std::make_unique<RemoteHelp>(window_remote_help_host(*this));
    return *remote_help_;
}

void MainWindow::set_remote_help(std::unique_ptr<RemoteHelp> help) { remote_help_ = std::move(help); }

void MainWindow::_remote_help(ui::Widget* parent) {
    (void)parent;  // the window belongs to the main window whoever opens it
    remote_help().open();
}

void MainWindow::_rd_ask(const remote_help::DeskRequest& info, std::function<void()> ok, std::function<void()> no) {
    remote_help().ask(info, std::move(ok), std::move(no));
}

void MainWindow::_rd_session_bar(bool on, const remote_help::DeskRequest& info) {
    remote_help().session_bar(on, info);
}

}  // namespace varokan::app
