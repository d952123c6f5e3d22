/*
 * Carries a client's requests to its shop server and tracks whether that server can be reached. A
 * call takes the device token and pinned fingerprint from the pairing book, pairing first if there
 * is none, adds the session and actor, and sends the record; the reply then clears the failure
 * count, raises the server's error or updates the product version. Failed calls can switch the
 * link offline, and a successful ping or quick call switches it back and starts the catching-up
 * work. State lives in a shared Impl, so a background thread can outlast the link. Callbacks are
 * copied under the mutex and run after it is released.
 */
#include "net/client_link.h"

#include <unistd.h>

#include <cmath>
#include <cctype>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "net/client_https.h"
#include "net/client_store.h"
#include "net/lan_link.h"
#include "net/net_log.h"
#include "net/tagged_json.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"

namespace varokan::net {

namespace {

using Outcome = HttpsResult::Outcome;
using Clock = std::chrono::system_clock;

// login compares the server's message with this text exactly; a different wording would reach the
// caller as a PermissionError instead of a null result.
constexpr const char* WRONG_LOGIN = "İstifadəçi adı və ya parol səhvdir";
constexpr const char* UNREADABLE = "serverin cavabı oxunmadı";
// The start of a reply's message when the server's window thread did not take the request
// up in time.
constexpr const char* BUSY_MARK = "TimeoutError: ";
// Python's wording for an argument or attribute that the called code does not have; in a reply it
// is taken to mean that the server's program is older than this one.
constexpr const char* OUTDATED_MARKS[] = {"unexpected keyword argument", "has no attribute"};

// The reply record of a body, or nothing when it does not read as one. Broken compressed
// data raises std::runtime_error with its reason.
std::optional<Record> reply_record(const HttpsResult& res) {
    // Parsing runs without exceptions: bad JSON comes back as discarded and, like a non-object,
    // gives nothing.
    Record parsed = Record::parse(reply_text(res), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    try {
        return decode_tagged(parsed);
    } catch (const ValidationError&) {
        return std::nullopt;
    }
}

// A payload without a kind counts as an ordinary call.
std::string kind_of(const Record& payload) {
    const Record& k = member(payload, "kind");
    return k.is_null() ? std::string(kinds::CALL) : text_of(k);
}

bool names_outdated_program(const std::string& msg) {
    for (const char* mark : OUTDATED_MARKS)
        if (msg.find(mark) != std::string::npos) return true;
    return false;
}

}  // namespace

// Hashes the first non-empty machine-id line together with the host name, so renaming the computer
// changes the code. With neither file readable, the host name alone tells computers apart. The
// result is 32 hex digits, half of the SHA-256 text.
std::string machine_id() {
    std::string seed;
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        if (in && std::getline(in, seed) && !seed.empty()) break;
    }
    // Zero-filled and passed one byte short below, so the name stays terminated even when it is
    // cut.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // Upper case: the same code the owner reads out and types in (cloud restore, support).
    std::string id = sha256_hex("varokan-machine:" + seed + ":" + host).substr(0, 32);
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return id;
}

// Returns a copy, so the caller can use the pairing after the lock is released.
std::optional<Pairing> MemoryPairingBook::find(const std::string& server) const {
    std::lock_guard lock(mutex_);
    auto it = pairings_.find(server);
    if (it == pairings_.end()) return std::nullopt;
    return it->second;
}

void MemoryPairingBook::keep(const std::string& server, const Pairing& pairing) {
    std::lock_guard lock(mutex_);
    pairings_[server] = pairing;
}

struct ServerLink::Impl {
    LinkTarget target;
    std::shared_ptr<PairingBook> book;
    LinkTimes times;
    std::string machine = machine_id();
    // Failed quick requests since the last reply to a call or pairing; atomic because it is
    // changed without the mutex.
    std::atomic<int> fails{0};
    // Lets switch_mode hand a shared owner to its thread. A shared pointer here would make Impl
    // own itself and never be freed.
    std::weak_ptr<Impl> weak_self;

    mutable std::mutex mutex;  // guards the members below
    bool offline = false;
    // Has a value exactly while offline is true; switch_mode changes both under one lock.
    std::optional<Clock::time_point> offline_since;
    std::string session;
    std::pair<std::string, std::string> actor;
    std::string server_version;
    std::string pkey;
    std::function<void(int64_t, const std::string&)> product_listener;
    std::function<void()> back_online;
    std::function<void(const std::string&)> remember_name;

    // Held across the pairing's network request, so it is separate from mutex and state readers
    // need not wait. Lock order: this one first, then mutex, never the reverse.
    std::mutex pairing_mutex;  // one pairing at a time

    // The server's address, which a move to a found server changes (under `mutex`).
    std::pair<std::string, int> address() const {
        // Host and port are read under one lock, so a move cannot yield the new host with the old
        // port.
        std::lock_guard lock(mutex);
        return {target.host, target.port};
    }
    std::string host() const { return address().first; }
    std::string server_key() const {
        // Host "kassa" with port 8000 gives "kassa:8000". move_to builds the same form by hand, so
        // both must change together or a moved link loses its pairing.
        const auto [h, p] = address();
        return h + ":" + std::to_string(p);
    }
    bool is_offline() const {
        std::lock_guard lock(mutex);
        return offline;
    }

    // The reply record of `req` and the fingerprint the server showed.
    std::pair<Record, std::string> send(const HttpsRequest& req, bool quick);
    Pairing pairing(double timeout_s, bool quick);
    [[noreturn]] void connection_failed(const std::string& why, bool quick);
    [[noreturn]] void raise_error(const Record& reply) const;
    void after_reply(const Record& reply, const std::string& kind);
    void switch_mode(bool on, const std::string& why);
};

// Sends the request and returns any readable reply record, including one that holds an error;
// callers check for that themselves. An exchange that brings no usable reply ends in an exception.
std::pair<Record, std::string> ServerLink::Impl::send(const HttpsRequest& req, bool quick) {
    HttpsResult res = https_request(req);
    if (res.outcome == Outcome::Refused) {
        // Nothing reached the server: sending once more cannot do a write twice.
        std::this_thread::sleep_for(std::chrono::duration<double>(times.refused_pause_s));
        res = https_request(req);
    }
    if (res.outcome == Outcome::Status) {
        try {
            // An error status may still carry a normal reply record with the server's own message,
            // so that is preferred to the bare HTTP code. Either way the server answered, so the
            // link does not go offline.
            if (auto rec = reply_record(res)) return {*rec, res.fingerprint};
        } catch (const std::exception&) {
        }
        throw ServerUnavailable("Server xətası: HTTP " + std::to_string(res.status));
    }
    if (res.outcome != Outcome::Reply) connection_failed(res.why, quick);
    std::optional<Record> rec;
    try {
        rec = reply_record(res);
    } catch (const std::runtime_error& e) {
        // A reply that arrived but cannot be unpacked or read counts as a connection failure and
        // can switch the link offline.
        connection_failed(e.what(), quick);
    }
    if (!rec) connection_failed(UNREADABLE, quick);
    return {*rec, res.fingerprint};
}

void ServerLink::Impl::connection_failed(const std::string& why, bool quick) {
    // One failed quick request is forgiven: the first makes fails 1 and only reports a weak
    // connection, the second makes it 2 and switches offline. An ordinary request switches at
    // once. While already offline the count is left alone, because the test stops before the
    // increment.
    if (quick && !is_offline() && ++fails < 2)
        throw ServerUnavailable("Serverlə əlaqə zəifdir (" + host() + "): " + why);
    switch_mode(true, "ConnectionError: " + why);
    throw ServerUnavailable("Serverlə əlaqə kəsildi (" + host() + "): " + why);
}

void ServerLink::Impl::raise_error(const Record& reply) const {
    const std::string kind = text_of(member(reply, "error"));
    const std::string msg = text_of(member(reply, "msg"));
    // Errors with a known kind keep their type, so callers can catch them; only then is the
    // message text searched. What matches nothing becomes a plain runtime_error with the server's
    // text.
    if (kind == ValidationError::kind()) throw ValidationError(msg);
    if (kind == PermissionError::kind()) throw PermissionError(msg);
    if (msg.rfind(BUSY_MARK, 0) == 0)
        throw ServerBusy("Server məşğuldur (" + host() + "): bir az sonra yenidən cəhd edin");
    if (names_outdated_program(msg)) {
        std::string server;
        {
            std::lock_guard lock(mutex);
            server = server_version;
        }
        // The mode is read without the lock because it does not change after construction; a move
        // replaces only the host and port.
        throw ServerOutdated("Server kompüterindəki proqram köhnədir (server v" +
                             (server.empty() ? std::string("?") : server) + ", bu kompüter v" +
                             app_version(target.mode) +
                             ").\n\nƏvvəl server kompüterindəki Varokan-nu yeniləyin, sonra bu "
                             "bölmə tam işləyəcək.");
    }
    throw std::runtime_error(msg);
}

// The product version riding on every reply keeps the client's product list in step.
void ServerLink::Impl::after_reply(const Record& reply, const std::string& kind) {
    std::function<void(int64_t, const std::string&)> listener;
    std::string key;
    {
        std::lock_guard lock(mutex);
        const std::string sent = text_of(member(reply, "pkey"));
        // A reply without a key keeps the last known one, which is then passed to the listener.
        if (!sent.empty()) pkey = sent;
        key = pkey;
        listener = product_listener;
    }
    const Record& pver = member(reply, "pver");
    // Replies of the two product kinds still update the key above, but their version is not
    // announced.
    if (kind == kinds::PRODUCTS || kind == kinds::PDELTA || !pver.is_number() || !listener) return;
    try {
        listener(pver.get<int64_t>(), key);
    } catch (...) {
        // The request itself succeeded; the list stays as it was until a later reply.
    }
}

// Only a real change has an effect: repeated failures keep the first offline time and write one
// log line. The line and the work are prepared under the lock and used after it, so the work may
// call the link again without a deadlock.
void ServerLink::Impl::switch_mode(bool on, const std::string& why) {
    std::string line;
    std::function<void()> work;
    {
        std::lock_guard lock(mutex);
        if (on && !offline) {
            offline = true;
            offline_since = Clock::now();
            line = "ƏLAQƏ KƏSİLDİ (" + target.host + "): " + (why.empty() ? "?" : why);
        } else if (!on && offline) {
            // The time is rounded down: 75.9 seconds away is logged as 75.
            const auto away = std::chrono::duration<double>(Clock::now() - *offline_since).count();
            offline = false;
            offline_since.reset();
            line = "Əlaqə bərpa olundu (" + target.host + ") — " +
                   std::to_string(static_cast<int64_t>(std::floor(away))) + " san. oflayn";
            work = back_online ? back_online : [] {};
        }
    }
    if (!line.empty()) net_log(line);
    // The thread is detached, so the reply that brought the link back does not wait for the
    // catching-up. self keeps Impl alive for it; whatever else the work refers to must be kept
    // alive by its owner.
    if (work)
        std::thread([self = weak_self.lock(), work] {
            try {
                work();
            } catch (...) {
                // The queued work stays for the next catching-up.
            }
        }).detach();
}

// The device token and the pinned fingerprint of this server, pairing with the join code
// first when this computer has none: the code goes out only here, once.
Pairing ServerLink::Impl::pairing(double timeout_s, bool quick) {
    if (auto known = book->find(server_key())) return *known;
    std::lock_guard lock(pairing_mutex);
    // Looked up again because another thread may have finished pairing while this one waited for
    // the lock; without this the join code would go out a second time.
    if (auto known = book->find(server_key())) return *known;
    const auto [host_now, port_now] = address();
    // The pin is empty because no certificate is known yet: the connection records the fingerprint
    // shown, which is compared with the reply below.
    HttpsRequest req{host_now,
                     port_now,
                     "POST",
                     "/rpc",
                     Record{{"kind", kinds::PAIR}, {"code", target.join_code}, {"machine", machine}}
                         .dump(),
                     timeout_s,
                     "",
                     true};
    auto [reply, seen] = send(req, quick);
    fails = 0;
    if (member(reply, "error").is_string()) raise_error(reply);
    const Record& result = member(reply, "result");
    Pairing p{text_of(member(result, "token")), text_of(member(result, "fingerprint"))};
    // The certificate the server showed must be the one it names as its own.
    if (p.device_token.empty() || p.fingerprint != seen)
        throw ServerUnavailable("Server (" + host() + ") öz sertifikatını təsdiq etmədi");
    // Kept only after both checks, so a failed pairing leaves nothing behind that a later call
    // would take for a valid one.
    book->keep(server_key(), p);
    return p;
}

ServerLink::ServerLink(LinkTarget target, std::shared_ptr<PairingBook> book, LinkTimes times)
    : impl_(std::make_shared<Impl>()) {
    impl_->target = std::move(target);
    // Without a book, pairings live in memory only and are gone when the book is destroyed.
    impl_->book = book ? std::move(book) : std::make_shared<MemoryPairingBook>();
    impl_->times = times;
    impl_->weak_self = impl_;
}

ServerLink::~ServerLink() {
    const auto [host, port] = impl_->address();
    // The pool of kept connections is common to the whole process, so another link to the same
    // address loses its idle ones too and opens new ones on its next request.
    close_kept_connections(host, port);
}

Record ServerLink::call(const Record& payload, bool quick, double timeout_s) {
    Impl& m = *impl_;
    // Offline, an ordinary call fails at once instead of waiting for a time-out. Quick calls still
    // go out, which lets them notice that the server is back.
    if (!quick && m.is_offline())
        throw ServerUnavailable("Oflayn rejim — serverlə əlaqə yoxdur (" + m.host() + ")");
    // A positive argument wins, then the quick limit, then the target's own. With no argument and
    // quick set, quick_s applies. A pairing made on the way gets the same limit for itself.
    const double limit = timeout_s > 0 ? timeout_s : quick ? m.times.quick_s : m.target.timeout_s;
    const Pairing pairing = m.pairing(limit, quick);
    Record rec = payload.is_object() ? payload : Record::object();
    {
        // Session and actor are taken under one lock, so a login or logout on another thread
        // cannot mix one user's session with another's name.
        std::lock_guard lock(m.mutex);
        rec["token"] = pairing.device_token;
        if (!m.session.empty()) rec["session"] = m.session;
        rec["actor"] = Record::array({m.actor.first, m.actor.second});
    }
    rec["machine"] = m.machine;
    rec["dv"] = 1;
    const auto [host, port] = m.address();
    const HttpsRequest req{host, port, "POST", "/rpc", encode_tagged(rec).dump(),
                           limit, pairing.fingerprint, true};
    Record reply = m.send(req, quick).first;
    // Any reply, even an error, proves that the server can be reached, so the count and the
    // offline state are reset before raise_error can throw.
    m.fails = 0;
    if (quick && m.is_offline()) m.switch_mode(false, "");
    if (member(reply, "error").is_string()) m.raise_error(reply);
    m.after_reply(reply, kind_of(payload));
    return reply;
}

// Asks the server for its details without sending the token or session, and works before pairing
// too, with an empty pin. A failure only throws and leaves the mode as it was; a success ends
// offline mode.
Record ServerLink::ping() {
    Impl& m = *impl_;
    const auto known = m.book->find(m.server_key());
    const auto [host, port] = m.address();
    const HttpsRequest req{host, port, "GET", "/ping", "", m.times.ping_s,
                           known ? known->fingerprint : "", true};
    const HttpsResult res = https_request(req);
    const std::string where = "Server (" + m.host() + ")";
    if (res.outcome == Outcome::Status) {
        std::string msg;
        try {
            if (auto rec = reply_record(res)) msg = text_of(member(*rec, "msg"));
        } catch (const std::exception&) {
        }
        // Unlike in send, an error status is a failure here even when its body reads as a record;
        // the body only supplies the message.
        throw ServerUnavailable(where + ": " +
                                (msg.empty() ? "HTTP " + std::to_string(res.status) : msg));
    }
    if (res.outcome != Outcome::Reply) throw ServerUnavailable(where + " cavab vermir: " + res.why);
    std::optional<Record> reply;
    try {
        reply = reply_record(res);
    } catch (const std::exception& e) {
        throw ServerUnavailable(where + " cavab vermir: " + e.what());
    }
    if (!reply) throw ServerUnavailable(where + " cavab vermir: " + UNREADABLE);
    std::function<void(const std::string&)> remember;
    {
        std::lock_guard lock(m.mutex);
        const std::string version = text_of(member(*reply, "version"));
        // This is the version that raise_error shows for an outdated server; until a ping has
        // brought one, "?" appears there.
        if (!version.empty()) m.server_version = version;
        const std::string key = text_of(member(*reply, "pkey"));
        if (!key.empty()) m.pkey = key;
        remember = m.remember_name;
    }
    const std::string name = text_of(member(*reply, "host"));
    if (!name.empty() && remember) remember(name);
    m.switch_mode(false, "");
    return *reply;
}

Record ServerLink::login(const Record& username, const Record& password) {
    Record reply;
    try {
        reply = call(Record{{"kind", kinds::LOGIN}, {"username", username}, {"password", password}});
    } catch (const PermissionError& e) {
        // Only wrong credentials become null; other refusals go on to the caller. Session and
        // actor are changed further down, so a failed login leaves the earlier ones in place.
        if (std::string(e.what()) == WRONG_LOGIN) return nullptr;
        throw;
    }
    const Record& user = member(reply, "result");
    std::lock_guard lock(impl_->mutex);
    impl_->session = text_of(member(reply, "session"));
    impl_->actor = {text_of(member(user, "username")), text_of(member(user, "full_name"))};
    return user;
}

// The server is told while the session is still set, because call attaches it. The lock is
// released before that, since call takes the same mutex. The local session and actor are cleared
// even when the server could not be told.
void ServerLink::logout() {
    bool had = false;
    {
        std::lock_guard lock(impl_->mutex);
        had = !impl_->session.empty();
    }
    if (had) {
        try {
            call(Record{{"kind", kinds::LOGOUT}});
        } catch (const std::exception&) {
            // The server forgets the session with its next start at the latest.
        }
    }
    std::lock_guard lock(impl_->mutex);
    impl_->session.clear();
    impl_->actor = {"", ""};
}

void ServerLink::act_offline(const std::string& username, const std::string& full_name) {
    std::lock_guard lock(impl_->mutex);
    // Dropping the session keeps later requests under this name from carrying the session of
    // whoever was logged in before.
    impl_->session.clear();
    impl_->actor = {username, full_name};
}

bool ServerLink::has_session() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->session.empty();
}

std::pair<std::string, std::string> ServerLink::actor() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->actor;
}

// Goes through the same switch as a failed or answered request, so turning offline mode off here
// also starts the catching-up work.
void ServerLink::set_offline(bool on, const std::string& why) { impl_->switch_mode(on, why); }
bool ServerLink::offline() const { return impl_->is_offline(); }

std::optional<std::chrono::system_clock::time_point> ServerLink::offline_since() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->offline_since;
}

int ServerLink::fails() const { return impl_->fails.load(); }
LinkTarget ServerLink::target() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->target;
}

std::string ServerLink::pinned_fingerprint() const {
    const auto known = impl_->book->find(impl_->server_key());
    return known ? known->fingerprint : "";
}

bool ServerLink::move_to(const std::string& host, int port) {
    Impl& m = *impl_;
    const auto known = m.book->find(m.server_key());
    // Without a pairing there is no fingerprint to recognise the server by, so the move is
    // refused.
    if (!known || host.empty()) return false;
    // A ping over TLS pinned to the paired certificate: only the paired server can finish
    // the handshake (a connection kept from an earlier request was made with the same pin),
    // and nothing of this computer's secrets travels with it.
    const HttpsResult res =
        https_request(HttpsRequest{host, port, "GET", "/ping", "", m.times.ping_s, known->fingerprint, true});
    if (res.outcome != Outcome::Reply) return false;
    try {
        const std::optional<Record> reply = reply_record(res);
        const std::string mode = reply ? text_of(member(*reply, "mode")) : "";
        // A server that names another mode is refused; one that names none is accepted.
        if (!reply || (!mode.empty() && mode != m.target.mode)) return false;
    } catch (const std::exception&) {
        return false;
    }
    // The pairing first: a request made meanwhile finds it under the new address and never
    // pairs again with the join code.
    m.book->keep(host + ":" + std::to_string(port), *known);
    // The old address is read before it is overwritten, so its idle connections can be closed
    // afterwards.
    const auto [old_host, old_port] = m.address();
    {
        std::lock_guard lock(m.mutex);
        m.target.host = host;
        m.target.port = port;
    }
    close_kept_connections(old_host, old_port);
    return true;
}
std::string ServerLink::server_key() const { return impl_->server_key(); }

std::string ServerLink::server_version() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->server_version;
}

std::string ServerLink::pkey() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pkey;
}

// Replaces the earlier listener. A reply being handled on another thread may already have copied
// the old one and can still call it after this returns.
void ServerLink::on_product_version(std::function<void(int64_t, const std::string&)> listener) {
    std::lock_guard lock(impl_->mutex);
    impl_->product_listener = std::move(listener);
}

void ServerLink::on_back_online(std::function<void()> work) {
    std::lock_guard lock(impl_->mutex);
    impl_->back_online = std::move(work);
}

void ServerLink::on_server_name(std::function<void(const std::string&)> remember) {
    std::lock_guard lock(impl_->mutex);
    impl_->remember_name = std::move(remember);
}

}  // namespace varokan::net
