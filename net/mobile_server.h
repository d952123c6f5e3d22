// The phone till server: a plain HTTP service on all interfaces (port 8780 unless set) that
// phones on the shop's network open in a browser. GET serves the web page; POST requests under
// "/api/" carry JSON bodies and get JSON replies. Store work runs on the window thread through
// the main-thread invoker, with a bounded wait, so a busy window gives a prompt busy reply.
//
// A phone pairs once with the shop's join code and gets a device key; a user then logs in on
// it with a phone PIN and gets a session token. A session is bound to the device key it was
// made with, and removing a phone ends its sessions at once.
//
// Threads: requests are served each on a thread of their own; `sessions`, the failure tables
// and `last_seen` are guarded by one mutex, never held across a window-thread call. `start`,
// `stop` and `remove_device` are for the window thread's owner (not the window thread itself
// for `remove_device`, which waits for it).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "store/record.h"

namespace httplib {
class Server;
}

namespace varokan {
class StoreInterface;
}

namespace varokan::net {

class MainThreadInvoker;

constexpr int MOBILE_PORT = 8780;
constexpr double SESSION_HOURS = 14;
constexpr int PIN_TRIES = 5;
constexpr double PIN_LOCK_SEC = 300;
constexpr int PAIR_TRIES = 6;
constexpr double PAIR_WINDOW = 600;
constexpr size_t MOBILE_MAX_BODY = 200000;

// The port of the phone till cannot be opened (most often another program holds it).
class MobilePortBusy : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The phone must pair again ("pair") or log in again ("login").
class MobileAuth : public std::runtime_error {
  public:
    MobileAuth(const std::string& message, std::string kind)
        : std::runtime_error(message), kind_(std::move(kind)) {}
    const std::string& auth_kind() const { return kind_; }

  private:
    std::string kind_;
};

// One login of a phone: the phone user record, the device's id, its name at login (the
// terminal of its sales), the digest of the device key it logged in with, and its expiry.
struct MobileSession {
    Record user;
    std::string dev, dev_name, key_digest;
    double exp = 0;
};

// What the phone till asks of the main window, each on the window thread unless said
// otherwise; an unset one does nothing (a server without a window, as in tests).
struct MobileTillHooks {
    // The phone receipt of a stored sale for 32 or 48 columns: {"escpos": Base64, "text"},
    // each part only when it could be built.
    std::function<Record(const Record& sale, int cols)> receipt_payload;
    // Prints a stored sale on this computer's receipt printer, with the cash given (or
    // nothing); raises with the printer's message.
    std::function<void(const Record& sale, const Record& given)> print_receipt;
    // Called on a request thread after a phone sale: asks the window to refresh its till
    // line at its next turn, through the window's own queue, never by touching Tk here.
    std::function<void()> after_sale;
    // Whether this computer sends sales to a fiscal register now: phone returns are then
    // refused, to be made at the cash desk.
    std::function<bool()> fiscal_on;
};

// The status and JSON body of one POST reply.
struct MobileReply {
    int status = 200;
    Record body;
};

class MobileServer {
  public:
    using Route = std::function<Record(MobileServer&, const Record& req, const std::string& ip)>;
    // Seconds since the epoch; tests move it.
    using Clock = std::function<double()>;

    MobileServer(StoreInterface& store, MainThreadInvoker& invoker, int port = 0);
    ~MobileServer();
    MobileServer(const MobileServer&) = delete;
    MobileServer& operator=(const MobileServer&) = delete;

    // Opens the service on 0.0.0.0 (or `bind_address`) at the port (0 in tests: a free one);
    // throws when the port cannot be opened.
    void start(const std::string& bind_address = "0.0.0.0");
    // Ends the service; harmless when it is not running.
    void stop();
    int port() const { return port_; }
    bool running() const;

    // The POST handling without the socket: path (query dropped), body text, client address.
    MobileReply handle_post(const std::string& target, const std::string& body,
                            const std::string& ip);
    // The path → route table.
    static const std::vector<std::pair<std::string, Route>>& routes();

    // Runs `fn` on the window thread and gives its result (what it raises is raised here).
    Record call(std::function<Record()> fn, double timeout_s = 30);
    // Devices whose last accepted request lies less than `minutes` minutes back.
    std::set<std::string> online_devices(double minutes = 10) const;

    // The checks the routes make: the paired device of the request's key, and its session.
    Record _device(const Record& req);
    MobileSession _session(const Record& req);
    // Ends every session of a device; called whenever the store removes a phone.
    void end_device_sessions(const std::string& dev_id);

    Record api_info(const Record& req, const std::string& ip);
    Record api_pair(const Record& req, const std::string& ip);
    Record api_hello(const Record& req, const std::string& ip);
    Record api_login(const Record& req, const std::string& ip);
    Record api_logout(const Record& req, const std::string& ip);
    Record api_products(const Record& req, const std::string& ip);
    Record api_scan(const Record& req, const std::string& ip);
    Record api_customers(const Record& req, const std::string& ip);
    Record api_sale(const Record& req, const std::string& ip);
    Record api_print(const Record& req, const std::string& ip);
    Record api_reprint(const Record& req, const std::string& ip);
    Record api_receipt(const Record& req, const std::string& ip);
    Record api_suppliers(const Record& req, const std::string& ip);
    Record api_product_new(const Record& req, const std::string& ip);
    Record api_units(const Record& req, const std::string& ip);
    Record api_stockout(const Record& req, const std::string& ip);
    Record api_ret_find(const Record& req, const std::string& ip);
    Record api_ret_do(const Record& req, const std::string& ip);

    // The phone's own sale id as the store may keep it: its letters and digits, at most 12;
    // empty when none is left.
    static std::string clean_sale_id(const Record& given);
    void set_hooks(MobileTillHooks hooks) { hooks_ = std::move(hooks); }
    // The files GET serves (the phone web app): body and content type for a path, an empty
    // type for a path it does not serve. Set before `start`.
    using StaticFiles = std::function<std::pair<std::string, std::string>(const std::string& path)>;
    void set_static_files(StaticFiles files) { static_files_ = std::move(files); }

    void set_clock(Clock clock) { clock_ = std::move(clock); }
    // Local date-time of each device's last accepted request, as text.
    std::map<std::string, double> last_seen() const;

  private:
    struct Tries {
        int count = 0;
        double until = 0;
    };
    StoreInterface& store_;
    MainThreadInvoker& invoker_;
    int port_;
    Clock clock_;
    int removal_watch_ = 0;
    std::unique_ptr<httplib::Server> http_;
    std::thread serving_;
    mutable std::mutex lock_;
    std::map<std::string, MobileSession> sessions_;
    std::map<std::string, Tries> pin_fail_;       // by device id
    std::map<std::string, Tries> pin_fail_user_;  // by login name: one code pairs many phones
    std::map<std::string, std::vector<double>> pair_fail_;
    std::map<std::string, double> last_seen_;     // epoch seconds by device id

    MobileTillHooks hooks_;
    StaticFiles static_files_;

    double now() const { return clock_(); }
    void _after_sale();
    void _ret_allowed();
    Record receipt_payload(const Record& sale, const Record& cols);
    Record login_flags(const Record& user);
    // The lock message when the phone or the user is locked after wrong PINs, else "".
    std::string pin_lock_text(const Record& dev, const std::string& username);
    void install_routes();
};

// The phone till's port: meta "mobile_port" when it is a port number, else MOBILE_PORT.
int phone_till_port(StoreInterface& store);

// The reply of a failure: 401 with "auth" for MobileAuth, else 200 with the message.
MobileReply mobile_failure_reply(std::exception_ptr e);

}  // namespace varokan::net
