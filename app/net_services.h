// The network services the main window's timers, start-up and closing call: the maker's
// panel ping, the branch, cabinet and bonus-page ticks, the cloud and extra backups, the
// support chat, the LAN server, the mobile and bridge services and the LAN client's lost
// connection. The window holds one set of them; until the network module supplies the real
// ones it holds `NullNetServices`, whose work does nothing and whose answers are "no".
//
// Everything here runs on the window thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/app_context.h"
#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::app {

class NetServices {
  public:
    // The outcome of an upload started by hand, on the window thread.
    using UploadDone = std::function<void(bool ok, const std::string& text)>;

    virtual ~NetServices() = default;

    // ----- The work of the service ticks (each tick drops what its work raises) -----
    virtual void _panel_ping_send() = 0;  // sends the ping and applies the reply
    virtual void _br_tick_work() = 0;     // branch sync, due branch backup, join requests
    // The owner's cabinet upload (cabinet_run.h): `force` sends an unchanged summary too,
    // `on_done` marks a send by hand.
    virtual void _cabinet_send(bool force = false, UploadDone on_done = {}) = 0;
    // Bonus balances to the customer bonus page: `force` skips the change test, `off` sends
    // an empty list, `on_done` gets the outcome of a send that started (bonus_web_publisher.h).
    virtual void _bonus_web_send(bool force = false, bool off = false,
                                 std::function<void(bool ok, const std::string& text)> on_done = {}) = 0;
    // The daily cloud copy (cloud_backup_run.h): `force` skips the once-a-day rule,
    // `on_done` marks a run by hand.
    virtual void _cloud_backup(bool force = false, UploadDone on_done = {}) = 0;
    virtual void _sd_sync() = 0;                         // the stock documents' branch sync

    // ----- The jobs of a login -----
    virtual void _chat_poll() = 0;            // starts the support chat's check for replies
    virtual void _server_older_notice() = 0;  // warns once when the LAN server is older
    virtual void _extra_backup_async() = 0;   // a copy to the extra backup folder

    // ----- Services started on timers once this computer's own database is open (the LAN
    // server on a server only), and the bridge stopped on closing -----
    virtual void _start_server(StoreInterface& store, const Record& cfg) = 0;
    virtual void _start_mobile(StoreInterface& store) = 0;
    virtual void _start_bridge(StoreInterface& store) = 0;
    virtual void _stop_bridge() = 0;
    // Ends the LAN server before the store closes.
    virtual void _stop_server() {}

    // ----- The LAN server and client -----
    // Whether this computer serves other tills, and whether one of them sent a request in
    // the last 30 minutes.
    virtual bool _is_server() const = 0;
    virtual bool _recent_clients() const = 0;
    // The records of the tills that said hello to the LAN server running here, by computer
    // key: one copy taken at once, so each record is as its last hello left it. None where
    // no server runs.
    virtual std::optional<std::map<std::string, Record>> _lan_terminals() const {
        return std::nullopt;
    }
    // The LAN server running here, for the network diagnosis; none where none runs.
    virtual std::optional<LanServiceFacts> _lan_service() const { return std::nullopt; }
    // The connection to the shop's server is lost (`why`: where that was noticed); the LAN
    // client shows its banner.
    virtual void _net_lost(const std::string& why) = 0;

    // ----- The phone till as its settings page switches it -----
    // Starts it now when switched on; why it did not start, or "" (also when it need not).
    virtual std::string _start_mobile_now(StoreInterface& store) {
        _start_mobile(store);
        return "";
    }
    virtual void _stop_mobile() {}
    virtual bool _mobile_running() const { return false; }
    // Tells the LAN server running here the renewed join code; nothing where none runs.
    virtual void _lan_join_code(const std::string&) {}
    // The phones the phone till running here saw in the last 10 minutes, by device id;
    // none where none runs.
    virtual std::set<std::string> _mobile_online() const { return {}; }
    // ----- The support chat -----
    // The unread support replies stored on this computer, never below 0.
    virtual int64_t _chat_unread() const { return 0; }
    // One chat request; `done` gets the reply record on the window thread, here at once
    // with an error record.
    virtual void _chat_call(const Record&, std::function<void(const Record&)> done) {
        Record r = Record::object();
        r["error"] = "Yazışma bu kompüterdə işləmir.";
        done(r);
    }
};

// The services before the network module exists: nothing runs, nothing is served.
class NullNetServices : public NetServices {
  public:
    void _panel_ping_send() override {}
    void _br_tick_work() override {}
    void _cabinet_send(bool, UploadDone) override {}
    void _bonus_web_send(bool, bool, std::function<void(bool, const std::string&)>) override {}
    void _cloud_backup(bool, UploadDone) override {}
    void _sd_sync() override {}
    void _chat_poll() override {}
    void _server_older_notice() override {}
    void _extra_backup_async() override {}
    void _start_server(StoreInterface&, const Record&) override {}
    void _start_mobile(StoreInterface&) override {}
    void _start_bridge(StoreInterface&) override {}
    void _stop_bridge() override {}
    bool _is_server() const override { return false; }
    bool _recent_clients() const override { return false; }
    void _net_lost(const std::string&) override {}
};

}  // namespace varokan::app
