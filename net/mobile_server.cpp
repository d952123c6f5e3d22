/*
 * Runs the phone till's HTTP server and turns each POST into one call of a route method. The
 * server's handlers bound and read the body, handle_post parses it and finds the route, and
 * mobile_failure_reply turns whatever the route throws into a reply. Routes run on request threads
 * and reach the store through call(), which hands work to the window thread. Sessions, sightings
 * and failed attempts are shared by these threads under lock_. A phone pairs first, then logs in
 * for a token, and sends that token with its device key on later requests.
 */
#include "net/mobile_server.h"

#include <httplib.h>

#include <chrono>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "net/lan_access.h"
#include "net/main_thread_invoker.h"
#include "net/phone_web_resources.h"
#include "net/request_limits.h"
#include "net/request_threads.h"
#include "net/served_connections.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/phone_devices.h"
#include "store/phone_receipt.h"
#include "store/pricing.h"
#include "store/store_interface.h"
#include "store/text_fold.h"
#include "store/warehouse_stock.h"

namespace varokan::net {

namespace {

constexpr size_t PHONE_MOST_REQUEST_THREADS = 64;
constexpr int PHONE_READ_WAIT_S = 15;
// Sent with the auth kind "pair", while the session text below goes with "login"; the kind tells
// the phone which step to repeat.
constexpr const char* PHONE_NOT_PAIRED = "Telefon qoşulmayıb və ya Admin tərəfindən silinib — yenidən qoşun";
constexpr const char* PHONE_SESSION_OVER = "Sessiya bitib — yenidən daxil olun";
constexpr const char* PHONE_BUSY = "Kompüter məşğuldur — bir az sonra yenidən";
constexpr const char* PHONE_TOO_LARGE = "Sorğu çox böyükdür";
constexpr const char* PHONE_BAD_REQUEST = "Səhv sorğu";
// The default clock, in seconds with fractions; the constructor puts it in clock_.
double phone_wall_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Without a "?" find gives npos and the whole target is kept; "/api/sale?x=1" becomes "/api/sale".
std::string phone_path_of(const std::string& target) { return target.substr(0, target.find('?')); }

// Lets a join code be typed with spaces or dashes: "12 34-56" becomes "123456".
std::string phone_digits_of(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

std::string phone_shop_name(StoreInterface& store) {
    const std::string name = field(store.get_settings(), "business_name");
    return name.empty() ? "Varokan" : name;
}

// Writes one reply with the headers every reply of the phone till carries.
void phone_write_raw(httplib::Response& res, int status, const std::string& data, const std::string& ctype,
               const std::string& cache = "no-store") {
    res.status = status;
    res.set_header("Cache-Control", cache);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(data, ctype);
}

void phone_write_json(httplib::Response& res, const MobileReply& reply) {
    // The replace handler puts a substitute character in place of invalid UTF-8. With the default
    // handler, dump would throw on one bad byte in a stored name and the phone would get no JSON.
    phone_write_raw(res, reply.status,
              reply.body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
              "application/json; charset=utf-8");
}

// The first two types are logic errors and not runtime errors, so the order of the tests does not
// matter. Anything else, JSON library errors included, is called "Error".
std::string phone_error_kind_name(const std::exception& e) {
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ValueError";
    if (dynamic_cast<const std::out_of_range*>(&e)) return "IndexError";
    if (dynamic_cast<const std::runtime_error*>(&e)) return "RuntimeError";
    return "Error";
}

Record phone_error_body(const std::string& text) { return Record{{"error", text}}; }

// "PIN səhvdir" with the attempts left, or alone once the attempt locked.
std::string phone_wrong_pin_text(int left) {
    if (left <= 0) return "PIN səhvdir";
    return "PIN səhvdir (" + std::to_string(left) + " cəhd qalıb)";
}

// Whole minutes plus one, so the wait is never understated: 130 seconds gives 3 minutes and 30
// seconds gives 1.
std::string phone_lock_text(double seconds_left) {
    return "Çox səhv PIN — " + std::to_string(static_cast<int>(std::floor(seconds_left / 60)) + 1) +
           " dəqiqə gözləyin";
}

}  // namespace

// A missing, unreadable or out-of-range setting falls back to MOBILE_PORT.
int phone_till_port(StoreInterface& store) {
    const double port = number_of(store.get_meta("mobile_port", ""), 0);
    return port >= 1 && port <= 65535 ? static_cast<int>(port) : MOBILE_PORT;
}

// Expects a real exception, since rethrowing a null pointer is undefined. Only an authorisation
// failure changes the HTTP status, to 401; the others answer 200 with an "error" field. The
// specific types must stay above std::exception, which would otherwise catch them first.
MobileReply mobile_failure_reply(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const MobileAuth& a) {
        return {401, Record{{"error", a.what()}, {"auth", a.auth_kind()}}};
    } catch (const ValidationError& v) {
        return {200, phone_error_body(v.what())};
    } catch (const PermissionError& p) {
        return {200, phone_error_body(p.what())};
    } catch (const InvokerTimeout&) {
        return {200, phone_error_body(PHONE_BUSY)};
    } catch (const std::exception& x) {
        return {200, phone_error_body("Xəta: " + phone_error_kind_name(x) + ": " + x.what())};
    } catch (...) {
        return {200, phone_error_body("Xəta: Error: ")};
    }
}

const std::vector<std::pair<std::string, MobileServer::Route>>& MobileServer::routes() {
    // Built once, on the first call, and then only read, so request threads can share it without a
    // lock. Paths are matched whole, and one not listed here gets 404.
    static const std::vector<std::pair<std::string, Route>> table = {
        {"/api/info", &MobileServer::api_info},     {"/api/pair", &MobileServer::api_pair},
        {"/api/hello", &MobileServer::api_hello},   {"/api/login", &MobileServer::api_login},
        {"/api/logout", &MobileServer::api_logout}, {"/api/products", &MobileServer::api_products},
        {"/api/scan", &MobileServer::api_scan},     {"/api/customers", &MobileServer::api_customers},
        {"/api/sale", &MobileServer::api_sale},     {"/api/print", &MobileServer::api_print},
        {"/api/reprint", &MobileServer::api_reprint}, {"/api/receipt", &MobileServer::api_receipt},
        {"/api/suppliers", &MobileServer::api_suppliers}, {"/api/product_new", &MobileServer::api_product_new},
        {"/api/units", &MobileServer::api_units},   {"/api/stockout", &MobileServer::api_stockout},
        {"/api/ret_find", &MobileServer::api_ret_find}, {"/api/ret_do", &MobileServer::api_ret_do},
    };
    return table;
}

MobileServer::MobileServer(StoreInterface& store, MainThreadInvoker& invoker, int port)
    : store_(store), invoker_(invoker), port_(port), clock_(phone_wall_seconds) {
    // The callback holds this object's address, so the watch must be ended before the object goes.
    removal_watch_ = watch_device_removals([this](const std::string& dev) { end_device_sessions(dev); });
}

MobileServer::~MobileServer() {
    // Stopping first joins the serving thread, so no route is running while the members are taken
    // down; the removal watch is then ended.
    stop();
    end_device_removal_watch(removal_watch_);
}

// The routes' way to the window thread. It blocks the request thread until fn has run or the time
// is up; a timeout then becomes the "computer is busy" text in mobile_failure_reply. Never call it
// while holding lock_: steps on the window thread take that lock too, and the two would wait for
// each other.
Record MobileServer::call(std::function<Record()> fn, double timeout_s) {
    return invoker_.call(std::move(fn), timeout_s);
}

MobileReply MobileServer::handle_post(const std::string& target, const std::string& body,
                                      const std::string& ip) {
    if (body.size() > MOBILE_MAX_BODY) return {413, phone_error_body(PHONE_TOO_LARGE)};
    // An empty body counts as an empty object, so routes without input need none. With exceptions
    // off, broken JSON gives a discarded value, which fails the object test just as an array or a
    // number does.
    Record req = Record::parse(body.empty() ? std::string("{}") : body, nullptr, false);
    if (!req.is_object()) return {400, phone_error_body(PHONE_BAD_REQUEST)};
    const std::string path = phone_path_of(target);
    for (const auto& [route_path, route] : routes()) {
        if (route_path != path) continue;
        try {
            // Any value the route returns is sent with status 200; every exception is caught here,
            // so none reaches the HTTP library.
            return {200, route(*this, req, ip)};
        } catch (...) {
            return mobile_failure_reply(std::current_exception());
        }
    }
    return {404, phone_error_body("Tapılmadı")};
}

void MobileServer::install_routes() {
    // The library takes ownership of the queue returned here and deletes it itself.
    http_->new_task_queue = [] { return new RequestThreads(PHONE_MOST_REQUEST_THREADS); };
    http_->set_payload_max_length(MOBILE_MAX_BODY);
    http_->set_read_timeout(PHONE_READ_WAIT_S);
    // Sends short replies at once instead of holding them back to be joined with later data.
    http_->set_tcp_nodelay(true);
    // Address re-use only, so a start right after a stop binds again; never port sharing,
    // which would let a second program (or a second service) listen on the same port and
    // take some of the phones' connections.
    http_->set_socket_options([](socket_t sock) {
        int on = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });
    // static_files_ is captured by value when the routes are installed, so a provider set after
    // start() is not used until the next start.
    http_->Get(".*", [files = static_files_](const httplib::Request& req, httplib::Response& res) {
        const std::string path = phone_path_of(req.target);
        if (files) {
            const auto [body, type] = files(path);
            // An empty type means the provider does not have this path, and the built-in web
            // resources answer instead.
            if (!type.empty()) return phone_write_raw(res, 200, body, type);
        }
        const PhoneWebReply page = phone_web_resource(path);
        phone_write_raw(res, page.status, page.body, page.content_type, page.cache);
    });
    // A stated length over the limit is refused before any of the body is read, and the
    // connection then ends: the unread bytes must not be taken for a further request.
    http_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Only GET and POST are served; HEAD is not taken as a GET without its body.
        if (req.method == "HEAD") {
            phone_write_raw(res, 501, "not implemented", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        const int status = refusal_before_body(req, MOBILE_MAX_BODY);
        if (status == 0) return httplib::Server::HandlerResponse::Unhandled;
        phone_write_json(res, {status, phone_error_body(status == 413 ? PHONE_TOO_LARGE : PHONE_BAD_REQUEST)});
        // Besides telling the phone, this header is the mark by which the logger below knows that
        // the connection has to be ended.
        res.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    http_->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                             const httplib::ContentReader& reader) {
        // Reads with the limit applied as the data arrives, which also covers a body sent without
        // a stated length.
        const BodyRead body = read_limited_body(reader, MOBILE_MAX_BODY);
        if (body.status != 200) {
            phone_write_json(res, {body.status, phone_error_body(body.status == 413 ? PHONE_TOO_LARGE : PHONE_BAD_REQUEST)});
            res.set_header("Connection", "close");
            return;
        }
        // The remote address goes along because pairing attempts are counted by address.
        phone_write_json(res, handle_post(req.target, body.text, req.remote_addr));
    });
    http_->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
            // The library calls this handler for error statuses of the routes' own too, such as
            // 401. Those already have a JSON body and are left alone; an error raised by the
            // library has none and gets one here, with every status but 413 turned into 400.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            const int status = res.status == 413 ? 413 : 400;
            phone_write_json(res, {status, phone_error_body(status == 413 ? PHONE_TOO_LARGE : PHONE_BAD_REQUEST)});
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }));
    http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The logger runs once the reply has been written, so the phone can receive the refusal
        // before its connection is ended. When the phone asked for the close itself, the library
        // ends the connection without help.
        if (res.get_header_value("Connection") == "close" &&
            req.get_header_value("Connection") != "close")
            end_served_connection(req.local_port, req.remote_addr, req.remote_port);
    });
}

void MobileServer::start(const std::string& bind_address) {
    if (http_) return;
    http_ = std::make_unique<httplib::Server>();
    install_routes();
    // A port of 0 or below means any free port.
    const int wanted = port_ > 0 ? port_ : 0;
    int bound = wanted ? (http_->bind_to_port(bind_address, wanted) ? wanted : -1)
                       : http_->bind_to_any_port(bind_address);
    if (bound <= 0) {
        // Dropping the server object makes running() false again and lets start() be tried once
        // more.
        http_.reset();
        throw MobilePortBusy(std::string(std::strerror(errno)) + " (port " + std::to_string(wanted) + ")");
    }
    // Keeps the port really in use, so a later start after a stop asks for the same one even if it
    // was first picked freely.
    port_ = bound;
    // The thread works on a plain pointer, so http_ must outlive it; stop() joins before the
    // reset. The wait below holds start() until the server is listening, because a stop() that
    // came earlier would have nothing to stop.
    serving_ = std::thread([http = http_.get()] { http->listen_after_bind(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void MobileServer::stop() {
    if (!http_) return;
    // The order matters: stop accepting, end the connections still open, join the thread, then
    // destroy the server it was using. Open connections are ended before the join because a
    // request thread may still be waiting on a phone.
    http_->stop();
    end_served_connections(port_);
    if (serving_.joinable()) serving_.join();
    http_.reset();
}

bool MobileServer::running() const { return http_ != nullptr; }

std::set<std::string> MobileServer::online_devices(double minutes) const {
    std::lock_guard guard(lock_);
    std::set<std::string> out;
    const double t = now();
    // The bound is strict: for 5 minutes, a phone seen 299 seconds ago is listed and one seen 300
    // seconds ago is not. Sightings come from _session, so a login alone does not yet count.
    for (const auto& [dev, seen] : last_seen_)
        if (t - seen < minutes * 60) out.insert(dev);
    return out;
}

std::map<std::string, double> MobileServer::last_seen() const {
    // Returns a copy made under the lock, so the caller can walk it while requests go on updating
    // the original.
    std::lock_guard guard(lock_);
    return last_seen_;
}

// Used before a session exists, by the hello and login routes. The key is checked against the
// store each time; an unknown one asks the phone to pair again.
Record MobileServer::_device(const Record& req) {
    const std::string key = field(req, "dev");
    const Record dev = call([this, key]() -> Record {
        std::optional<Record> found = mobile_check_device(store_, key);
        return found ? *found : Record();
    });
    if (!dev.is_object()) throw MobileAuth(PHONE_NOT_PAIRED, "pair");
    return dev;
}

MobileSession MobileServer::_session(const Record& req) {
    const std::string token = field(req, "token");
    // The token is good only together with the key of the phone it was given to.
    const std::string digest = sha256_hex(field(req, "dev"));
    // Held to the end, so looking up, checking and extending a session cannot be split by a logout
    // or the removal of the phone.
    std::lock_guard guard(lock_);
    auto it = sessions_.find(token);
    const double t = now();
    // An empty, unknown or expired token and one sent with another phone's key all get the same
    // answer, so the reply does not tell which test failed.
    if (token.empty() || it == sessions_.end() || it->second.exp < t ||
        !same_secret(it->second.key_digest, digest))
        throw MobileAuth(PHONE_SESSION_OVER, "login");
    // The expiry slides: each accepted request gives a full SESSION_HOURS again, so only an idle
    // session runs out.
    it->second.exp = t + SESSION_HOURS * 3600;
    last_seen_[it->second.dev] = t;
    // A copy is returned because the stored session may be erased as soon as the lock is released.
    return it->second;
}

// Called by the device removal watch. The phone's next request then fails with "login", and the
// login attempt fails in _device with "pair", which leads it back to pairing.
void MobileServer::end_device_sessions(const std::string& dev_id) {
    std::lock_guard guard(lock_);
    std::erase_if(sessions_, [&](const auto& s) { return s.second.dev == dev_id; });
    last_seen_.erase(dev_id);
}

Record MobileServer::api_info(const Record&, const std::string&) {
    return call([this] {
        const std::string mode = store_.mode();
        return Record{{"shop", phone_shop_name(store_)}, {"version", app_version(mode.empty() ? "market" : mode)}};
    });
}

Record MobileServer::api_pair(const Record& req, const std::string& ip) {
    const std::string code = phone_digits_of(field(req, "code"));
    const std::string info = cut_chars(field(req, "info"), 80);
    // The count, the check and the recording of one address's attempt are one window-thread
    // step, so attempts sent at once are each counted.
    const Record result = call([this, code, info, ip]() -> Record {
        const double t = now();
        std::vector<double> recent;
        {
            std::lock_guard guard(lock_);
            // Only attempts younger than PAIR_WINDOW are carried over, and this shortened list is
            // what a further failure stores, so old entries do not pile up for an address that
            // keeps failing.
            for (double when : pair_fail_[ip])
                if (t - when < PAIR_WINDOW) recent.push_back(when);
        }
        // Judged before the code, so a blocked address is refused even with the right code. The
        // refused attempt is not recorded, so waiting out the window is enough.
        if (static_cast<int>(recent.size()) >= PAIR_TRIES)
            throw PermissionError("Çox səhv cəhd — 10 dəqiqə sonra yenidən yoxlayın");
        const std::string join = text_of(store_.get_meta("net_token", ""));
        // With no join code set, nobody can pair; without the empty test, a request with no digits
        // would match the empty setting.
        if (join.empty() || !same_secret(code, join)) {
            recent.push_back(t);
            std::lock_guard guard(lock_);
            pair_fail_[ip] = recent;
            // Null stands for a wrong code and is turned into the error text after the step.
            return Record();
        }
        {
            std::lock_guard guard(lock_);
            pair_fail_.erase(ip);
        }
        auto [dev, key] = mobile_add_device(store_, info);
        // The key goes to the phone as "dev", the same field in which it must send it back with
        // later requests.
        return Record{{"dev", key}, {"name", field(dev, "name")}};
    });
    if (result.is_null()) throw PermissionError("Birləşmə kodu səhvdir");
    return result;
}

// Needs a paired phone but no session, since it supplies the user names the login takes.
Record MobileServer::api_hello(const Record& req, const std::string&) {
    const Record dev = _device(req);
    return call([this, name = field(dev, "name")] {
        return Record{{"shop", phone_shop_name(store_)}, {"device", name}, {"users", Record(mobile_users(store_))}};
    });
}

std::string MobileServer::pin_lock_text(const Record& dev, const std::string& username) {
    // Runs on the window thread: the lock checks, the PIN check and the counting of one attempt
    // are judged whole before the next. Wrong PINs count per phone and per user, since one join
    // code pairs many phones; both locks are checked before the slow PIN hash runs.
    const double t = now();
    const std::string dev_id = field(dev, "id");
    {
        std::lock_guard guard(lock_);
        // The later of the two locks decides: with 40 seconds left for the phone and 130 for the
        // user, the text says 3 minutes. Looking up an unseen phone or user adds an entry with no
        // lock.
        const double until = std::max(pin_fail_[dev_id].until, pin_fail_user_[username].until);
        if (until > t) return phone_lock_text(until - t);
    }
    return "";
}

Record MobileServer::api_login(const Record& req, const std::string&) {
    const Record dev = _device(req);
    const std::string username = field(req, "username");
    const std::string pin = field(req, "pin");
    const std::string dev_id = field(dev, "id"), dev_name = field(dev, "name");
    const Record user = call([&]() -> Record {
        // Tested before the PIN, so a locked phone or user is refused even with the right one.
        if (const std::string locked = pin_lock_text(dev, username); !locked.empty())
            throw PermissionError(locked);
        std::optional<Record> found = mobile_login(store_, username, pin);
        const double t = now();
        std::unique_lock guard(lock_);
        // A correct PIN clears both counts, the phone's and the user's.
        if (found) {
            pin_fail_.erase(dev_id);
            pin_fail_user_.erase(username);
            return *found;
        }
        Tries& by_dev = pin_fail_[dev_id];
        Tries& by_user = pin_fail_user_[username];
        // Any earlier lock has run out by now, as pin_lock_text let the attempt through, so its
        // end time can be cleared.
        by_dev.until = by_user.until = 0;
        const bool dev_locks = ++by_dev.count >= PIN_TRIES;
        const bool user_locks = ++by_user.count >= PIN_TRIES;
        // The higher count sets what is left: on the phone's third wrong PIN and the user's first,
        // PIN_TRIES - 3 attempts remain.
        const int left = PIN_TRIES - std::max(by_dev.count, by_user.count);
        // The count goes back to 0 along with the lock, so a full set of attempts is open once it
        // ends.
        if (dev_locks) by_dev = {0, t + PIN_LOCK_SEC};
        if (user_locks) by_user = {0, t + PIN_LOCK_SEC};
        // Released before the audit rows are written, so the store is not called with the lock
        // held.
        guard.unlock();
        if (dev_locks) store_.audit("Mobil kassa", dev_name + ": 5 səhv PIN — telefon bağlandı");
        if (user_locks) store_.audit("Mobil kassa", username + ": 5 səhv PIN — istifadəçi bağlandı");
        throw PermissionError(phone_wrong_pin_text(dev_locks || user_locks ? 0 : left));
    });
    const std::string token = random_hex(24);
    {
        std::lock_guard guard(lock_);
        const double t = now();
        // Expired sessions of all phones are cleared out at each login. Those of this phone go as
        // well, so one phone has one session and a new login ends the previous one.
        std::erase_if(sessions_, [&](const auto& s) { return s.second.exp < t || s.second.dev == dev_id; });
        // Only the digest of the device key is kept; _session compares it with the digest of the
        // key sent along with the token.
        sessions_[token] = MobileSession{user, dev_id, dev_name, sha256_hex(field(req, "dev")),
                                         t + SESSION_HOURS * 3600};
    }
    // A second window-thread step, after the session is stored: it records the phone's use by this
    // user, writes the audit row and reads the flags.
    Record reply = call([&] {
        mobile_touch_device(store_, dev_id, field(user, "full_name"));
        store_.audit("Mobil kassa: giriş", field(user, "full_name") + " • " + dev_name);
        return login_flags(user);
    });
    Record out{{"token", token}, {"user", user}, {"terminal", dev_name}};
    for (auto& [k, v] : reply.items()) out[k] = v;
    return out;
}

// Must run on the window thread, as api_login calls it, because nearly every flag is read from the
// store.
Record MobileServer::login_flags(const Record& user) {
    const std::string username = field(user, "username");
    const std::string role = field(user, "role");
    const auto limit = MAX_DISCOUNT_PCT.find(role);
    // A role not listed in MAX_DISCOUNT_PCT gets a highest discount of 0, so an unknown role may
    // give none.
    return Record{{"shift", truth_of(store_.open_shift_for(username))},
                  {"credit", store_.feature("credit")},
                  {"credit_code", role != "Admin" && truth_of(store_.pos_code_set("credit"))},
                  {"max_disc", limit == MAX_DISCOUNT_PCT.end() ? 0.0 : limit->second},
                  {"recv", mobile_can_receive(store_, username)},
                  {"price_edit", mobile_can_price(store_, username)},
                  {"wh", warehouse_on(store_)},
                  {"units", Record(MOBILE_UNITS)}};
}

Record MobileServer::api_logout(const Record& req, const std::string&) {
    std::lock_guard guard(lock_);
    // Erasing an unknown or empty token does nothing, so logging out twice still answers ok. The
    // sighting stays, and the phone counts as online until its time runs out.
    sessions_.erase(field(req, "token"));
    return Record{{"ok", true}};
}

}  // namespace varokan::net
