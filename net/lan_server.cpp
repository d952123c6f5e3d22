#include "net/lan_server.h"

#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "net/answer_book.h"
#include "net/branch_peers.h"
#include "net/lan_discovery.h"
#include "net/lan_dispatch.h"
#include "net/lan_link.h"
#include "net/lan_tls.h"
#include "net/main_thread_invoker.h"
#include "net/net_log.h"
#include "net/network_pairings.h"
#include "net/repeat_guard.h"
#include "net/replay_user.h"
#include "net/request_limits.h"
#include "net/request_threads.h"
#include "net/served_connections.h"
#include "net/stock_queries.h"
#include "store/clock.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/store_interface.h"

namespace varokan::net {

namespace {

constexpr const char* CONTENT_TYPE = "application/json; charset=utf-8";
constexpr const char* BAD_REQUEST = "Səhv sorğu";
constexpr const char* TOO_LARGE = "Sorğu çox böyükdür";
constexpr const char* COMPRESSED = "Sıxılmış sorğu qəbul edilmir";
constexpr const char* TOO_SLOW = "Sorğu vaxtında gəlmədi";
constexpr const char* NOT_PAIRED =
    "Bu kompüter serverlə cütləşdirilməyib: birləşmə kodu ilə yenidən qoşulun";
constexpr const char* SESSION_GONE = "Sessiya bitib: yenidən daxil olun";
constexpr const char* WRONG_LOGIN = "İstifadəçi adı və ya parol səhvdir";
constexpr const char* DB_UNREACHABLE = "Serverin bazası əlçatan deyil: ";
// How long a peer store's stock query may wait for the window thread.
constexpr double STOCK_QUERY_WAIT_S = 8;
// How many request threads may serve at once. Each open connection holds one while it
// lasts, however slow or idle it is, so there are many more than a shop has computers.
constexpr size_t MOST_REQUEST_THREADS = 512;
// How long a connection is kept for its next request. A kept connection holds its request
// thread while it waits, so an idle one gives it up after a few seconds: a till's calls
// close together share one connection, and its next heartbeat makes a new one (some 12 ms
// of TCP and TLS handshakes).
constexpr time_t KEEP_ALIVE_S = 5;
// The longest wait for the next bytes of a request or of its TLS handshake: a connection
// that stops sending gives up its request thread.
constexpr time_t READ_WAIT_S = 3;

struct Answer {
    int status = 200;
    Record body;
};

std::string host_name() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return "";
    return buf;
}

bool accepts_gzip(const httplib::Request& req) {
    return req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
}

// The kind and text of a failure as one message, for texts sent after a fixed prefix.
std::string kind_and_text(const Record& error) {
    const std::string kind = text_of(member(error, "error"));
    const std::string msg = text_of(member(error, "msg"));
    return kind == "RuntimeError" ? msg : kind + ": " + msg;
}

// The addresses the service is reached at, for the network log: this computer's own when it
// listens on all of them, "?" when it has none.
std::string served_addresses(const std::string& bind_address) {
    if (bind_address != "0.0.0.0") return bind_address;
    std::string joined;
    for (const std::string& ip : local_ips()) joined += (joined.empty() ? "" : ", ") + ip;
    return joined.empty() ? "?" : joined;
}

}  // namespace

struct LanServer::Impl {
    Impl(StoreInterface& s, MainThreadInvoker& inv, LanServerOptions o)
        : store(s),
          invoker(inv),
          opt(std::move(o)),
          tls(ensure_tls_identity(opt.data_folder)),
          dispatcher(s, new_epoch(),
                     opt.data_folder.empty()
                         ? std::string()
                         : (std::filesystem::path(opt.data_folder) / "lan_staff_sessions.json").string()),
          guard(opt.pairing),
          devices((std::filesystem::path(opt.data_folder) / "lan_devices.json").string()),
          device_users((std::filesystem::path(opt.data_folder) / "lan_device_users.json").string()),
          sessions((std::filesystem::path(opt.data_folder) / "lan_sessions.json").string()),
          answers((std::filesystem::path(opt.data_folder) / "lan_answers.db").string()),
          mode(s.mode()) {
        try {
            name = text_of(s.get_meta("business_name", ""));
        } catch (const std::exception&) {
        }
    }

    StoreInterface& store;
    MainThreadInvoker& invoker;
    LanServerOptions opt;
    TlsIdentity tls;
    LanDispatcher dispatcher;
    JoinCodeGuard guard;
    DeviceRegistry devices;
    DeviceUsers device_users;
    SessionTable sessions;
    RepeatGuard repeats;
    AnswerBook answers;
    const std::string mode;

    DiscoveryResponder discovery{[this](const std::string& asked) { return discovery_reply(asked); }};
    DiscoveryResponder shop_discovery{[this](const std::string& asked) { return discovery_reply(asked); }};
    std::unique_ptr<httplib::SSLServer> http;
    std::thread serving;
    int bound_port = 0;

    mutable std::mutex mutex;  // guards `name`, `clients` and the join code in `opt`
    std::string name;
    std::map<std::string, std::string> clients;

    std::string join_code() const {
        std::lock_guard lock(mutex);
        return opt.join_code;
    }
    // The join code a pairing is checked against: the shop's stored one, read afresh on the
    // window thread, so a new code made on any computer of the shop (a LAN client writes it
    // into this database) holds at once; the code kept in memory when the read fails.
    std::string current_join_code() {
        try {
            const Record stored = invoker.call(
                [this] { return Record(text_of(store.get_meta("net_token", ""))); }, 10);
            const std::string code = text_of(stored);
            if (!code.empty()) {
                std::lock_guard lock(mutex);
                opt.join_code = code;
            }
            return code.empty() ? join_code() : code;
        } catch (const std::exception&) {
            return join_code();
        }
    }

    void write(const httplib::Request& req, httplib::Response& res, int status, const Record& obj);
    void on_get(const httplib::Request& req, httplib::Response& res);
    Answer on_post(const httplib::Request& req, const std::string& text);
    void refuse(const httplib::Request& req, httplib::Response& res, int status);
    Answer pair(const Record& r, const std::string& address);
    Answer serve_paired(Record r, const std::string& device, const std::string& address);
    Record login(const Record& r, const std::string& device);
    Record dispatched(const Record& r, const std::string& device, const std::string& session,
                      const SessionUser& user);
    std::optional<SessionUser> live_user(const std::string& kind, const std::string& session,
                                         const SessionUser& user);
    void after_password_change(const Record& r, const Record& reply, const std::string& session,
                               const SessionUser& user);
    void install_routes();
    Record discovery_reply(const std::string& asked);
    Record stock_query(const Record& r, const std::string& kind);
};

// A peer store's stock query, looked up on the window thread, or this computer's LAN
// client asking the peer stores through its server, answered on this request thread.
Record LanServer::Impl::stock_query(const Record& r, const std::string& kind) {
    try {
        if (kind == kinds::STOCKQ)
            return Record{{"result", invoker.call([&] { return stock_answer(store, r); },
                                                  STOCK_QUERY_WAIT_S)}};
        const Record peers =
            peers_with_pairings(branch_peer_entries(load_config()), *network_file_pairings());
        return Record{{"result", branch_stock(text_of(member(r, "barcode")), text_of(member(r, "name")),
                                              peers, mode.empty() ? "market" : mode)}};
    } catch (...) {
        return error_body("RuntimeError", kind_and_text(error_body_of(std::current_exception())));
    }
}

Record LanServer::Impl::discovery_reply(const std::string& asked) {
    const std::string own = mode.empty() ? "market" : mode;
    if (asked != own) return nullptr;
    std::lock_guard lock(mutex);
    return Record{{"app", "Varokan"}, {"mode", own},        {"port", bound_port},
                  {"name", name},     {"host", host_name()}, {"fingerprint", tls.fingerprint}};
}

void LanServer::Impl::write(const httplib::Request& req, httplib::Response& res, int status,
                            const Record& obj) {
    WireReply reply;
    try {
        reply = make_reply(status, obj, accepts_gzip(req));
    } catch (...) {
        // Nothing of a reply goes out before its body is written whole.
        reply = make_reply(200, error_body_of(std::current_exception()), accepts_gzip(req));
    }
    res.status = reply.status;
    if (reply.gzipped) res.set_header("Content-Encoding", "gzip");
    res.set_content(std::move(reply.body), CONTENT_TYPE);
}

void LanServer::Impl::on_get(const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/ping", 0) != 0) return write(req, res, 404, Record{{"error", "not found"}});
    std::string shop;
    int64_t ver = dispatcher.last_version();
    try {
        const Record got = invoker.call(
            [this] {
                return Record::array({store.get_meta("business_name", ""), store.products_ver()});
            },
            opt.ping_wait_s);
        shop = text_of(got[0]);
        ver = got[1].get<int64_t>();
        std::lock_guard lock(mutex);
        name = shop;
    } catch (const InvokerTimeout&) {
        std::lock_guard lock(mutex);
        shop = name;
    } catch (...) {
        const Record e = error_body_of(std::current_exception());
        return write(req, res, 500,
                     error_body("RuntimeError", DB_UNREACHABLE + kind_and_text(e)));
    }
    write(req, res, 200,
          Record{{"ok", true},
                 {"app", "Varokan"},
                 {"version", opt.version.empty() ? app_version(mode.empty() ? "market" : mode) : opt.version},
                 {"mode", mode},
                 {"name", shop},
                 {"host", host_name()},
                 {"pkey", dispatcher.epoch() + ":" + std::to_string(ver)}});
}

Answer LanServer::Impl::on_post(const httplib::Request& req, const std::string& text) {
    std::optional<Record> body = read_request_body(text, opt.max_body_depth);
    if (!body) return {400, error_body("ValueError", BAD_REQUEST)};
    if (request_kind(*body) == kinds::PAIR) return pair(*body, req.remote_addr);
    const std::string device = text_of(member(*body, "token"));
    if (!devices.known(device)) return {403, error_body(PermissionError::kind(), NOT_PAIRED)};
    return serve_paired(std::move(*body), device, req.remote_addr);
}

Answer LanServer::Impl::pair(const Record& r, const std::string& address) {
    try {
        guard.check(address, text_of(member(r, "code")), current_join_code());
    } catch (const PermissionError& e) {
        return {403, error_body(PermissionError::kind(), e.what())};
    }
    const std::string token = devices.pair(text_of(member(r, "machine")), address);
    net_log("Kompüter serverə qoşuldu: " + address);
    return {200, Record{{"result", {{"token", token}, {"fingerprint", tls.fingerprint}}}}};
}

Answer LanServer::Impl::serve_paired(Record r, const std::string& device,
                                     const std::string& address) {
    const std::string kind = request_kind(r);
    // Another store's question: any store paired with this one may ask it.
    if (kind == kinds::STOCKQ) return {200, stock_query(r, kind)};
    {
        std::lock_guard lock(mutex);
        clients[address] = iso_seconds(now());
    }
    r["_ip"] = address;
    try {
        if (kind == kinds::HELLO) return {200, dispatcher.hello(r)};
    } catch (...) {
        // Every failure of a heartbeat travels as a runtime error with its kind.
        const Record e = error_body_of(std::current_exception());
        return {200, error_body("RuntimeError", kind_and_text(e))};
    }
    try {
        // A log-in opens a new session whatever session the computer held before.
        if (kind == kinds::LOGIN) return {200, login(r, device)};
        SessionUser user;
        const std::string session = truth_of(member(r, "session")) ? text_of(r["session"]) : "";
        if (!session.empty()) {
            auto found = sessions.find(session, device);
            // The product list is any paired computer's: a session lost with a restart of
            // this server does not hold it back.
            const bool sessionless = kind == kinds::PRODUCTS || kind == kinds::PDELTA;
            if (!found && !sessionless)
                return {200, error_body(PermissionError::kind(), SESSION_GONE)};
            if (found) user = *found;
        }
        // A queued row's user is believed only inside a live session of this computer.
        if (member(r, "by").is_object() && !user.caller.logged_in())
            return {200, error_body(PermissionError::kind(), SESSION_GONE)};
        user.device = sha256_hex(device);
        // This shop's own till asks the other stores through its server: only for a user
        // logged in on that till.
        if (kind == kinds::BRANCHQ) {
            if (!user.caller.logged_in()) return {200, error_body(PermissionError::kind(), SESSION_GONE)};
            return {200, stock_query(r, kind)};
        }
        if (kind == kinds::LOGOUT) {
            sessions.close(session);
            return {200, Record{{"result", true}}};
        }
        return {200, dispatched(r, device, session, user)};
    } catch (...) {
        return {200, error_body_of(std::current_exception())};
    }
}

Record LanServer::Impl::login(const Record& r, const std::string& device) {
    const Record username = member(r, "username"), password = member(r, "password");
    std::string stamp;
    const Record user = invoker.call(
        [&] {
            Record found = store.authenticate(username, password);
            stamp = login_stamp(store, text_of(member(found, "username")));
            return found;
        },
        opt.call_wait_s);
    const Caller caller = caller_of_login(user);
    if (!caller.logged_in() || stamp.empty()) throw PermissionError(WRONG_LOGIN);
    const SessionUser who{caller, text_of(member(user, "full_name")), sha256_hex(device), stamp};
    const std::string session = sessions.open(who, device);
    try {
        device_users.logged_in(who.device, caller.username, stamp);
    } catch (const std::exception&) {
        // Only this computer's later replays of that user's queued work are refused.
    }
    return Record{{"result", user}, {"session", session}};
}

// The session's user, while their login still rests on what it did when the session opened
// (a new password, role or rights, or a user switched off, end every session of theirs);
// nothing, and the session closed, otherwise. The product list needs no user. Window thread.
std::optional<SessionUser> LanServer::Impl::live_user(const std::string& kind,
                                                      const std::string& session,
                                                      const SessionUser& user) {
    if (!user.caller.logged_in() || kind == kinds::PRODUCTS || kind == kinds::PDELTA) return user;
    const std::string stamp = login_stamp(store, user.caller.username);
    if (!stamp.empty() && stamp == user.stamp) return user;
    sessions.close(session);
    return std::nullopt;
}

// A password changed from this computer: the computer keeps a login of the new one, and the
// session of the user who changed their own goes on. Window thread.
void LanServer::Impl::after_password_change(const Record& r, const Record& reply,
                                            const std::string& session, const SessionUser& user) {
    if (text_of(member(r, "name")) != "change_password" || member(reply, "result") != Record(true))
        return;
    const Record& args = member(r, "args");
    const std::string target = text_of(args.is_array() && !args.empty()
                                           ? args[0]
                                           : member(member(r, "kwargs"), "username"));
    const std::string stamp = login_stamp(store, target);
    device_users.password_changed(user.device, target, stamp);
    if (target == user.caller.username) sessions.restamp(session, stamp);
}

Record LanServer::Impl::dispatched(const Record& r, const std::string& device,
                                   const std::string& session, const SessionUser& user) {
    const std::string kind = request_kind(r);
    const RepeatGuard::Work work = [&]() -> std::pair<Record, bool> {
        try {
            bool ran = true;
            Record answer = invoker.call(
                [&] {
                    const std::optional<SessionUser> live = live_user(kind, session, user);
                    if (!live) {
                        ran = false;
                        return error_body(PermissionError::kind(), SESSION_GONE);
                    }
                    Record reply = dispatcher.dispatch(
                        r, replay_user(store, device_users, *live, text_of(member(r, "name")),
                                       member(r, "by")));
                    if (kind == kinds::CALL) after_password_change(r, reply, session, *live);
                    return reply;
                },
                opt.call_wait_s);
            return {std::move(answer), ran};
        } catch (const InvokerTimeout&) {
            // Withdrawn before it ran: a repeat of this request id may run it.
            return {error_body_of(std::current_exception()), false};
        } catch (...) {
            return {error_body_of(std::current_exception()), true};
        }
    };
    const std::string rid = truth_of(member(r, "rid")) ? text_of(r["rid"]) : "";
    if (rid.empty()) return work().first;
    // The kept answer leaves out the product list, which can be megabytes: a repeat learns
    // of the change from "pkey" and fetches the list its own way. Answers are kept in the
    // book as well, so a repeat that comes after a restart of this program is answered too.
    const std::string key = sha256_hex(device) + ":" + rid;
    return repeats.answer_once(key, [&]() -> std::pair<Record, bool> {
        if (std::optional<Record> kept = answers.find(key)) return {std::move(*kept), true};
        auto answer = work();
        answer.first.erase("products");
        if (answer.second) answers.keep(key, answer.first);
        return answer;
    });
}

// A refusal of the request's framing, in the protocol's form. The connection ends once the
// answer is out (see the logger): what is left of the body would be read as the next request.
void LanServer::Impl::refuse(const httplib::Request& req, httplib::Response& res, int status) {
    const char* why = status == 413   ? TOO_LARGE
                      : status == 415 ? COMPRESSED
                      : status == 408 ? TOO_SLOW
                                      : BAD_REQUEST;
    write(req, res, status, error_body("ValueError", why));
    res.set_header("Connection", "close");
}

void LanServer::Impl::install_routes() {
    http->new_task_queue = [] { return new RequestThreads(MOST_REQUEST_THREADS); };
    http->set_payload_max_length(opt.max_body_bytes);
    http->set_read_timeout(READ_WAIT_S);
    // Small replies leave at once instead of waiting for the peer's acknowledgement.
    http->set_tcp_nodelay(true);
    // A till keeps its connection for many requests, so a call costs no new TLS handshake.
    http->set_keep_alive_max_count(1000);
    http->set_keep_alive_timeout(KEEP_ALIVE_S);
    // A failure nothing else caught still answers in the protocol's form, so the HTTP
    // layer never sends a library's text of its own.
    http->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        try {
            on_get(req, res);
        } catch (...) {
            write(req, res, 500, error_body_of(std::current_exception()));
        }
    });
    // The framing is checked before anything of the body is read, and the body is read
    // here, counted as it comes: the HTTP layer would read a chunked body of any size and
    // unpack a compressed one in full.
    http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const int status = refusal_before_body(req, opt.max_body_bytes);
        if (status == 0) return httplib::Server::HandlerResponse::Unhandled;
        refuse(req, res, status);
        return httplib::Server::HandlerResponse::Handled;
    });
    http->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                            const httplib::ContentReader& reader) {
        const BodyRead body = read_limited_body(reader, opt.max_body_bytes);
        if (body.status != 200) return refuse(req, res, body.status);
        Answer a;
        try {
            a = on_post(req, body.text);
        } catch (...) {
            a = {200, error_body_of(std::current_exception())};
        }
        write(req, res, a.status, a.body);
    });
    // Refusals of the HTTP layer itself (a body over the limit, an unreadable request)
    // answer in the protocol's form too.
    http->set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        const int status = res.status;
        if (status == 404)
            write(req, res, 404, Record{{"error", "not found"}});
        else
            refuse(req, res, status);
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Runs once a reply is out. The HTTP layer keeps a connection for the next request
    // whatever its reply says, so a refused one is ended here.
    http->set_logger([](const httplib::Request& req, const httplib::Response& res) {
        if (res.get_header_value("Connection") == "close" &&
            req.get_header_value("Connection") != "close")
            end_served_connection(req.local_port, req.remote_addr, req.remote_port);
    });
}

LanServer::LanServer(StoreInterface& store, MainThreadInvoker& invoker, LanServerOptions options)
    : impl_(std::make_unique<Impl>(store, invoker, std::move(options))) {}

LanServer::~LanServer() { stop(); }

void LanServer::start() {
    if (impl_->http) return;
    auto http = std::make_unique<httplib::SSLServer>(impl_->tls.cert_path.c_str(),
                                                     impl_->tls.key_path.c_str());
    if (!http->is_valid()) throw std::runtime_error("Serverin TLS açarı oxunmadı");
    impl_->http = std::move(http);
    impl_->install_routes();
    const auto& opt = impl_->opt;
    int port = opt.port;
    if (port == 0)
        port = impl_->http->bind_to_any_port(opt.bind_address);
    else if (!impl_->http->bind_to_port(opt.bind_address, port))
        port = -1;
    if (port <= 0) {
        impl_->http.reset();
        throw std::runtime_error("Bu port başqa proqram tərəfindən tutulub və ya bu "
                                 "kompüterdə açıla bilmir.");
    }
    impl_->bound_port = port;
    impl_->serving = std::thread([http = impl_->http.get()] { http->listen_after_bind(); });
    // A stop before the loop runs would be lost and leave it waiting for ever.
    while (!impl_->http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (opt.discovery_port >= 0) {
        const int own = opt.discovery_port ? opt.discovery_port : disc_port(port);
        impl_->discovery.start(opt.bind_address, own);
        if (opt.shop_discovery_port > 0 && opt.shop_discovery_port != own)
            impl_->shop_discovery.start(opt.bind_address, opt.shop_discovery_port);
    }
    net_log("Server açıldı: " + served_addresses(opt.bind_address) + " : " + std::to_string(port));
}

void LanServer::stop() {
    if (!impl_ || !impl_->http) return;
    impl_->discovery.stop();
    impl_->shop_discovery.stop();
    impl_->http->stop();
    // Computers that keep their connection open between calls would hold the stop until
    // their keep-alive time ran out.
    end_served_connections(impl_->bound_port);
    if (impl_->serving.joinable()) impl_->serving.join();
    impl_->http.reset();
}

void LanServer::set_join_code(const std::string& code) {
    std::lock_guard lock(impl_->mutex);
    impl_->opt.join_code = code;
}

int LanServer::port() const { return impl_->bound_port; }
bool LanServer::discovery_running() const { return impl_->discovery.running(); }
bool LanServer::shop_discovery_running() const { return impl_->shop_discovery.running(); }
const std::string& LanServer::fingerprint() const { return impl_->tls.fingerprint; }
const std::string& LanServer::epoch() const { return impl_->dispatcher.epoch(); }

std::map<std::string, std::string> LanServer::clients() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->clients;
}

std::map<std::string, Record> LanServer::terminals() const {
    return impl_->dispatcher.terminals().snapshot();
}

}  // namespace varokan::net
