#include "net/remote_store.h"

#include <arpa/inet.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include "net/lan_discovery.h"
#include "net/lan_link.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "net/product_cache_file.h"
#include "net/tagged_json.h"
#include "store/digest.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/scale_items.h"

namespace varokan::net {

namespace {

// The reads without arguments that warm the read cache, in this order.
const char* const PREFETCH_READS[] = {
    "get_settings",   "list_users",       "allow_negative_stock",  "bonus_settings",
    "return_enabled", "receipt_template", "show_vendor_on_receipt", "promo_settings",
    "service_toggles", "sellers",          "pos_credit_on",         "reserved_map",
    "cat_rules",       "seller_bonus_items"};

// The switches the till's sale screen asks `feature` about, and those the bonuses computed
// on the till while the server is away read.
const char* const PREFETCH_FEATURES[] = {"credit", "customer_bonus", "cashier_bonus", "gift_cards",
                                         "reserve"};

constexpr const char* SERVER_ONLY_TEXT = "Bu əməliyyat yalnız server (kassa) kompüterində edilir.";

// The file name of a path of this computer: all that the server learns of it.
std::string file_name_of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

Record bytes_record(const std::string& bytes) {
    return Record::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

std::string bytes_of(const Record& v) {
    if (!v.is_binary()) return v.is_string() ? v.get<std::string>() : "";
    const auto& bin = v.get_binary();
    return std::string(bin.begin(), bin.end());
}

// The reads whose last answers the till keeps for working offline.
bool is_cached_read(const std::string& name) {
    if (OFFLINE_READS.count(name) || name == "get_settings") return true;
    for (const char* read : PREFETCH_READS)
        if (name == read) return true;
    return false;
}

// Reads carry no request id: answering a repeated read again does no harm.
bool is_known_read(const std::string& name) {
    return OFFLINE_READS.count(name) || OFFLINE_LOCAL.count(name);
}

// The key of a call by its name and arguments, request id left out.
std::string call_key_of(Record request) {
    request.erase("rid");
    return sha256_hex(encode_tagged(request).dump());
}

// Keeps the server's computer name under the edition and join code, so that the server can
// be found by name when its address changes; the file is written only when the name is new.
void remember_server_name(const std::string& mode, const std::string& code, const std::string& name) {
    try {
        const std::string key = mode + ":" + code;
        update_config([&](Record& cfg) {
            if (!member(cfg, "server_names").is_object()) cfg["server_names"] = Record::object();
            Record& names = cfg["server_names"];
            if (text_of(member(names, key)) == name) return false;
            names[key] = name;
            return true;
        });
    } catch (const std::exception&) {
    }
}

}  // namespace

std::string wire_name(const char* cpp_name) {
    std::string name = cpp_name;
    if (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

std::string RequestIds::id_for(const std::string& call_key) {
    std::lock_guard lock(mutex_);
    auto it = ids_.find(call_key);
    if (it != ids_.end()) return it->second;
    const std::string id = hex_of(random_bytes(16));
    ids_.emplace(call_key, id);
    order_.push_back(call_key);
    while (order_.size() > KEPT) {
        ids_.erase(order_.front());
        order_.pop_front();
    }
    return id;
}

void RequestIds::answered(const std::string& call_key) {
    std::lock_guard lock(mutex_);
    ids_.erase(call_key);
}

bool offline_available(const std::string& host, int port, const std::string& mode) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(data_dir()) / "net_cache";
    const std::string name = product_cache_name(host, port, mode);
    std::error_code ec;
    return fs::is_regular_file(folder / ("offline_" + name + ".db"), ec) &&
           fs::is_regular_file(folder / (name + ".json.gz"), ec);
}

namespace {

// A server that dies in the middle of a request leaves a connection that a write then finds
// closed: that must fail as an error of the call, not end the till's program by its signal.
bool ignore_broken_connections() {
    static const bool ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
    return ignored;
}

}  // namespace

RemoteStore::RemoteStore(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                         LinkTimes times, HeartbeatTimes beat)
    : RemoteStore(target, std::move(book), times, beat, ClientMaking{}) {}

RemoteStore::RemoteStore(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                         LinkTimes times, HeartbeatTimes beat, ClientMaking making)
    : mode_((ignore_broken_connections(), target.mode)),
      link_(std::make_shared<ServerLink>(
          LinkTarget{target.mode, target.host, target.port, target.token,
                     static_cast<double>(target.timeout_s)},
          std::move(book), times)) {
    // Asked before the box below is made, so a first start never counts as a kept copy.
    const bool can_open_offline =
        target.allow_offline && offline_available(target.host, target.port, target.mode);
    box_ = making.box ? making.box(target)
                      : std::make_shared<OfflineBox>(target.host, target.port, target.mode);
    reads_.load(*box_);
    std::weak_ptr<ServerLink> weak_link = link_;
    cache_ = std::make_shared<ClientProductCache>(
        [weak_link](const Record& request) {
            auto link = weak_link.lock();
            if (!link) throw ServerUnavailable("Şəbəkə kassası bağlanıb");
            return link->call(request);
        },
        ProductCachePlace{target.host, target.port, target.mode});
    std::weak_ptr<ClientProductCache> weak_cache = cache_;
    // The list follows a new version in the background: the call that named it returns.
    syncer_ = std::make_shared<ProductSyncWorker>([weak_cache](int64_t ver, const std::string& key) {
        if (auto cache = weak_cache.lock()) cache->on_reply(ver, key);
    });
    std::weak_ptr<ProductSyncWorker> weak_syncer = syncer_;
    link_->on_product_version([weak_syncer](int64_t ver, const std::string& key) {
        if (auto syncer = weak_syncer.lock()) syncer->notify(ver, key);
    });
    OutboxLink outbox;
    outbox.call = [weak_link](const Record& request) {
        auto link = weak_link.lock();
        if (!link) throw ServerUnavailable("Şəbəkə kassası bağlanıb");
        return link->call(request);
    };
    outbox.offline = [weak_link] {
        auto link = weak_link.lock();
        return !link || link->offline();
    };
    outbox.has_session = [weak_link] {
        auto link = weak_link.lock();
        return link && link->has_session();
    };
    outbox.reload_products = [weak_cache] {
        if (auto cache = weak_cache.lock()) cache->refresh_products();
    };
    flusher_ = std::make_shared<OutboxFlush>(box_, std::move(outbox));
    // The link's return reloads the whole list, then sends what was queued meanwhile (the
    // catching-up thread swallows a failure).
    std::weak_ptr<OutboxFlush> weak_flusher = flusher_;
    link_->on_back_online([weak_flusher] {
        if (auto flusher = weak_flusher.lock()) flusher->catch_up();
    });

    link_->on_server_name([mode = target.mode, code = target.token](const std::string& name) {
        remember_server_name(mode, code, name);
    });
    discovery_targets_ = target.discovery_targets;
    open(can_open_offline);
    beat_ = beat;
    if (!making.heartbeat_later) start_heartbeat();
}

void RemoteStore::start_heartbeat() {
    if (!heartbeat_) heartbeat_ = std::make_unique<Heartbeat>(heartbeat_hooks(), beat_);
}

void RemoteStore::stop_heartbeat() {
    close_searches();
    if (heartbeat_) heartbeat_->stop();
}

void RemoteStore::close_searches() {
    std::lock_guard lock(gate_->mutex);
    gate_->store = nullptr;
}

RemoteStore::SearchHandle RemoteStore::search_handle() {
    return [gate = gate_](const std::string& why, double timeout_s) -> std::optional<ServerSearch> {
        std::lock_guard lock(gate->mutex);
        if (!gate->store) return std::nullopt;
        return gate->store->search_server(why, timeout_s);
    };
}

void RemoteStore::open(bool can_open_offline) {
    Record ping;
    try {
        ping = first_ping();
    } catch (const ServerUnavailable&) {
        if (!can_open_offline) throw;
        start_offline();
        return;
    }
    const std::string server_mode = text_of(member(ping, "mode"));
    if (!server_mode.empty() && server_mode != mode_)
        throw ServerUnavailable("Server " + server_mode + " proqramıdır, bu isə " + mode_);
    // The saved list when it is the server's current one, else the whole list.
    cache_->open(text_of(member(ping, "pkey")));
    db_ok_ = truth_of(member(link_->call(Record{{"kind", kinds::ATTR}, {"name", "db_ok"}}), "result"));
    product_type_ = text_of(
        member(link_->call(Record{{"kind", kinds::ATTR}, {"name", "product_type"}}), "result"));
    keep_attrs();
}

// The two attributes the screens read, for an opening without the server.
void RemoteStore::keep_attrs() {
    try {
        box_->kv_set("attrs", Record{{"db_ok", db_ok_}, {"product_type", product_type_}});
    } catch (const std::exception&) {
        // The next online start writes them again.
    }
}

// Opens from the saved product list and the box's attributes; the heartbeat's first answer
// brings the store back online, which reloads the list and sends the queued operations.
void RemoteStore::start_offline() {
    net_log("Server cavab vermir — kassa oflayn açılır (" + link_->target().host + ")");
    if (!cache_->load_offline()) cache_->replace(ProductSnapshot{});
    try {
        apply_queued_stock(*this);
    } catch (const std::exception& e) {
        net_log(std::string("Növbədəki satışlar mal siyahısına tətbiq olunmadı: ") + e.what());
    }
    Record attrs = Record::object();
    try {
        attrs = box_->kv_get("attrs", Record::object());
    } catch (const std::exception&) {
    }
    db_ok_ = !attrs.is_object() || !attrs.contains("db_ok") || truth_of(attrs["db_ok"]);
    product_type_ = text_of(member(attrs, "product_type"));
    if (product_type_.empty()) {
        auto it = PRODUCT_TYPE.find(mode_);
        product_type_ = it == PRODUCT_TYPE.end() ? "market" : it->second;
    }
    link_->set_offline(true, "açılışda server cavab vermədi");
}

Record RemoteStore::first_ping() {
    try {
        return link_->ping();
    } catch (const ServerUnavailable& e) {
        if (!_rediscover(std::string("açılışda server cavab vermədi: ") + e.what())) throw;
    }
    return link_->ping();
}

// Where a search is sent: the targets given, else the LAN's broadcast addresses and the
// server's last address itself, where a server whose LAN port changed still answers.
std::vector<std::string> RemoteStore::search_targets(const std::string& last_host) const {
    if (!discovery_targets_.empty()) return discovery_targets_;
    std::vector<std::string> out = broadcast_addrs();
    in_addr literal{};
    const bool is_ipv4 = ::inet_pton(AF_INET, last_host.c_str(), &literal) == 1;
    if (is_ipv4 && std::find(out.begin(), out.end(), last_host) == out.end()) out.push_back(last_host);
    return out;
}

std::optional<std::string> RemoteStore::_rediscover(const std::string& why) {
    const ServerSearch s = search_server(why, 1.6);
    if (s.found != ServerSearch::Found::Moved) return std::nullopt;
    return s.host;
}

RemoteStore::ServerSearch RemoteStore::search_server(const std::string& why, double timeout_s) {
    using Found = ServerSearch::Found;
    {
        std::lock_guard lock(mutex_);
        last_search_ = std::chrono::system_clock::now();
    }
    // Only a paired server can be recognised: its reply must name the pinned certificate.
    const std::string pinned = link_->pinned_fingerprint();
    if (pinned.empty()) return {Found::NotPaired, "", 0};
    const LinkTarget now = link_->target();
    const ServerAddress from{now.host, now.port};
    const auto found = discover_server(mode_, now.port, pinned, timeout_s, search_targets(now.host),
                                       {shop_discovery_port(load_config())});
    if (!found) return {Found::Nobody, "", 0};
    const ServerAddress to{found->address, found->port};
    if (to == from) return {Found::SameAddress, to.host, to.port};
    if (!link_->move_to(to.host, to.port)) return {Found::Unproved, to.host, to.port};
    move_local_files(from, to);
    config_replace_host(from, to);
    net_log(moved_server_line(from, to, why));
    return {Found::Moved, to.host, to.port};
}

std::optional<std::chrono::system_clock::time_point> RemoteStore::last_search() const {
    std::lock_guard lock(mutex_);
    return last_search_;
}

void RemoteStore::move_local_files(const ServerAddress&, const ServerAddress& to) {
    cache_->move_to(ProductCachePlace{to.host, to.port, mode_});
    // The box goes with it, so what is queued, journalled and kept for working offline is
    // found under the new address at the next start.
    try {
        box_->move_to(offline_box_path(to.host, to.port, mode_));
    } catch (const std::exception& e) {
        net_log(std::string("Oflayn qutu yeni ünvana köçürülmədi: ") + e.what());
    }
}

// The heartbeat reports this till with the link's quick request; the link itself switches
// back online when a report gets an answer.
HeartbeatHooks RemoteStore::heartbeat_hooks() {
    HeartbeatHooks h;
    std::weak_ptr<ServerLink> weak_link = link_;
    h.send = [weak_link](const Record& request) {
        auto link = weak_link.lock();
        if (!link) throw ServerUnavailable("Şəbəkə kassası bağlanıb");
        return link->call(request, true);
    };
    h.offline = [this] { return link_->offline(); };
    h.search = [this] { _rediscover("oflayn"); };
    h.last_search = [this] { return last_search(); };
    h.offline_since = [this] { return link_->offline_since(); };
    h.terminal = [this] { return terminal(); };
    h.user = [this] {
        std::lock_guard lock(mutex_);
        return user_name_;
    };
    h.counts = [this] { return pending_counts(); };
    h.failed = [this] {
        Records rows;
        for (const FailedCall& f : box_->failed())
            rows.push_back(Record{{"id", f.id}, {"name", f.name}, {"created_at", f.created_at},
                                  {"error", f.error}, {"tries", f.tries}, {"total", f.total}});
        return rows;
    };
    h.flush = [this] { flush(); };
    h.warm = [this] { prefetch(); };
    h.save_reads = [this] { save_reads(); };
    return h;
}

RemoteStore::~RemoteStore() {
    close_searches();
    // The heartbeat reads the fields below: it stops first.
    heartbeat_.reset();
}

ProductList RemoteStore::products() const { return cache_->snapshot().products; }
int64_t RemoteStore::products_ver() const { return cache_->snapshot().version; }

// Online, the server's login, of which the till keeps a verifier for working offline;
// while the server cannot be reached, the kept verifier's check (offline_login.h).
Record RemoteStore::authenticate(const Record& username, const Record& password) {
    const OfflinePaths& paths = offline_paths();
    const OfflineCall call{"authenticate", Record::array({username, password}), Record::object()};
    Record user;
    {
        std::lock_guard lock(mutex_);
        offline_login_.reset();
    }
    try {
        user = link_->login(username, password);
    } catch (const ServerUnavailable&) {
        const auto own = paths.offline.find(call.name);
        if (own == paths.offline.end()) throw;
        user = own->second(*this, call);
        if (user.is_object() && !user.empty()) {
            link_->act_offline(text_of(member(user, "username")), text_of(member(user, "full_name")));
            std::lock_guard lock(mutex_);
            offline_login_.emplace(text_of(username), text_of(password));
        }
        return user;
    }
    keep_answer(call, user);
    warm_after_login();
    return user;
}

// The reads that need a session (the user's shift, the shop's switches as this user sees
// them) are kept right after a login, off the window thread, not an hour later.
void RemoteStore::warm_after_login() {
    if (heartbeat_) heartbeat_->warm_now();
}

void RemoteStore::resume_session() {
    std::optional<std::pair<std::string, std::string>> login;
    {
        // Taken out at once, so that one thread makes the login.
        std::lock_guard lock(mutex_);
        if (!offline_login_ || link_->offline()) return;
        login.swap(offline_login_);
    }
    Record user;
    try {
        user = link_->login(login->first, login->second);
    } catch (const ServerUnavailable&) {
        std::lock_guard lock(mutex_);
        if (!offline_login_) offline_login_.swap(login);  // tried again with the next call
        return;
    } catch (const std::exception&) {
        // Refused otherwise (a lock): the till stays as it is; queued work names its user.
        return;
    }
    // A password the server no longer takes removes the kept one; the user stays let in for
    // this run, and what the user does next is the server's to allow.
    keep_answer({"authenticate", Record::array({login->first, login->second}), Record::object()}, user);
    warm_after_login();
}

void RemoteStore::keep_answer(const OfflineCall& call, const Record& result) {
    const OfflinePaths& paths = offline_paths();
    if (auto hook = paths.answered.find(call.name); hook != paths.answered.end()) {
        try {
            hook->second(*this, call, result);
        } catch (const std::exception&) {
            // What the till keeps of an answer never undoes the answer.
        }
    }
}

// The acting user is the one the server's login gave: a name that is not the logged-in
// user's changes nothing, and an empty one ends the session.
void RemoteStore::set_actor(const std::string& username, const std::string&) {
    if (username.empty()) link_->logout();
}

Record RemoteStore::get_meta(const std::string& key, const Record& default_) {
    if (ClientLocalSettings::is_local_meta(key)) return local_.get(key, default_);
    return ForwardingStore::get_meta(key, default_);
}

void RemoteStore::set_meta(const std::string& key, const Record& value) {
    if (ClientLocalSettings::is_local_meta(key)) return local_.set(key, value);
    ForwardingStore::set_meta(key, value);
}

std::string RemoteStore::scale_brand() { return scale_brand_key(get_meta("scale_brand", "rongta")); }

int64_t RemoteStore::export_scale_file(const std::string& path, const std::string& brand) {
    return ForwardingStore::export_scale_file(path, brand.empty() ? scale_brand() : brand);
}

Record RemoteStore::get_settings() { return local_.overlay(ForwardingStore::get_settings()); }

std::optional<std::string> RemoteStore::save_settings(const Record& data) {
    return ForwardingStore::save_settings(local_.take_local_fields(data));
}

Record RemoteStore::forward(const std::string& name, std::vector<CallArg> args) {
    if (is_server_only(name)) throw ValidationError(SERVER_ONLY_TEXT);
    const bool carries_file = IMPORT_METHODS.count(name) || EXPORT_METHODS.count(name);
    Record positional = Record::array(), named = Record::object();
    std::string path;
    for (size_t i = 0; i < args.size(); ++i) {
        CallArg& a = args[i];
        if (carries_file && i == 0) {
            // The path names a file of this computer: the server gets its file name only.
            path = a.value.is_string() ? a.value.get<std::string>() : "";
            positional.push_back(path.empty() ? a.value : Record(file_name_of(path)));
        } else if (a.positional) {
            positional.push_back(std::move(a.value));
        } else if (!a.is_default) {
            named[a.name] = std::move(a.value);
        }
    }
    Record request{{"name", name}, {"args", positional}, {"kwargs", named}};
    if (IMPORT_METHODS.count(name) && !path.empty()) {
        try {
            request["file"] = bytes_record(read_file_bytes(path));
        } catch (const std::exception&) {
            throw std::runtime_error("Fayl oxunmadı: " + path);
        }
    }
    return run(name, std::move(request), EXPORT_METHODS.count(name) ? path : "");
}

Record RemoteStore::cached_call(const std::string& name, const Record& args, const Record& kwargs) {
    return run(name,
               Record{{"name", name},
                      {"args", args.is_array() ? args : Record::array()},
                      {"kwargs", kwargs.is_object() ? kwargs : Record::object()}},
               "", true);
}

Record RemoteStore::call_within(const std::string& name, const Record& args, const Record& kwargs,
                                double timeout_s) {
    if (is_server_only(name)) throw ValidationError(SERVER_ONLY_TEXT);
    Record request{{"name", name},
                   {"args", args.is_array() ? args : Record::array()},
                   {"kwargs", kwargs.is_object() ? kwargs : Record::object()}};
    return send_request(with_request_id(name, std::move(request)), timeout_s, "");
}

Record RemoteStore::call_by_name(const std::string& name, const Record& args, const Record& kwargs) {
    if (is_server_only(name)) throw ValidationError(SERVER_ONLY_TEXT);
    return run(name,
               Record{{"name", name},
                      {"args", args.is_array() ? args : Record::array()},
                      {"kwargs", kwargs.is_object() ? kwargs : Record::object()}},
               "");
}

// A write carries a request id that stays the same until an answer arrives, so a call
// repeated after a lost answer is done once on the server.
Record RemoteStore::with_request_id(const std::string& name, Record request) {
    if (!is_known_read(name)) request["rid"] = rids_.id_for(call_key_of(request));
    return request;
}

Record RemoteStore::run(const std::string& name, Record request, const std::string& path,
                        bool cached_read) {
    resume_session();
    const OfflinePaths& paths = offline_paths();
    OfflineCall call{name, request["args"], request["kwargs"]};
    if (auto prep = paths.prepare.find(name); prep != paths.prepare.end()) {
        prep->second(call);
        request["args"] = call.args;
        request["kwargs"] = call.kwargs;
    }
    const bool cached = cached_read || is_cached_read(name);
    const std::string key = cached ? read_key(name, call.args, call.kwargs) : "";
    const bool was_offline = offline();
    Record result;
    try {
        // The terminal's own cached reads carry no request id, as the known reads do not.
        result = send_call(name, cached_read ? std::move(request) : with_request_id(name, std::move(request)),
                           path);
    } catch (const ServerUnavailable&) {
        if (cached)
            if (std::optional<Record> kept = reads_.find(key)) return *kept;
        if (auto own = paths.offline.find(name); own != paths.offline.end())
            return own->second(*this, call);
        if (cached && was_offline) throw ServerUnavailable(NO_OFFLINE_COPY);
        throw;
    }
    if (cached) reads_.keep(key, result);
    keep_answer(call, result);
    return result;
}

Record RemoteStore::send_call(const std::string& name, Record request, const std::string& path) {
    const auto& limits = offline_paths().time_limit;
    const auto limit = limits.find(name);
    return send_request(std::move(request), limit == limits.end() ? 0 : limit->second, path);
}

Record RemoteStore::send_request(Record request, double limit, const std::string& path) {
    const std::string key = request.contains("rid") ? call_key_of(request) : "";
    Record reply;
    try {
        reply = link_->call(request, false, limit);
    } catch (const ServerUnavailable&) {
        throw;  // no answer: the id stays for the call made again
    } catch (...) {
        if (!key.empty()) rids_.answered(key);
        throw;
    }
    if (!key.empty()) rids_.answered(key);
    if (!path.empty() && reply.contains("file")) write_file_atomic(path, bytes_of(reply["file"]));
    return member(reply, "result");
}

std::pair<int64_t, int64_t> RemoteStore::pending_counts() const {
    try {
        const auto [pending, failed] = box_->counts();
        return {pending, failed};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

void RemoteStore::replace_products(ProductList list) {
    ProductSnapshot snap = cache_->snapshot();
    snap.products = std::move(list);
    cache_->replace(std::move(snap));
}

Record RemoteStore::cached_read(const std::string& name, const Record& args, const Record& kwargs) {
    return reads_.find(read_key(name, args, kwargs)).value_or(nullptr);
}

std::optional<Record> RemoteStore::kept_read(const std::string& name, const Record& args,
                                             const Record& kwargs) {
    return reads_.find(read_key(name, args, kwargs));
}

void RemoteStore::set_cached_read(const std::string& name, const Record& args, const Record& value) {
    reads_.keep(read_key(name, args, Record::object()), value);
}

// Built again only for another list (a new version, an offline sale's stock) or scale format.
std::shared_ptr<const ProductCodes> RemoteStore::product_codes() {
    const ProductList list = products();
    const ScaleFormat format = current_scale_format();
    std::lock_guard lock(codes_mutex_);
    const bool same_format = format.prefixes == codes_format_.prefixes && format.code_len == codes_format_.code_len;
    if (!codes_ || codes_->list() != list || !same_format) {
        codes_ = std::make_shared<const ProductCodes>(list);
        codes_format_ = format;
    }
    return codes_;
}

bool RemoteStore::refresh_products() { return cache_->refresh_products(); }

std::string RemoteStore::user_name() const { return link_->actor().first; }

// A login made here offline is made on the server first: the server replays queued rows
// only inside a session of this computer.
int RemoteStore::flush() {
    resume_session();
    return flusher_->flush();
}

void RemoteStore::prefetch() {
    for (const char* key : PREFETCH_META) {
        try {
            (void)get_meta(key);
        } catch (const std::exception&) {
        }
    }
    for (const char* read : PREFETCH_READS) {
        try {
            (void)call_by_name(read, Record::array(), Record::object());
        } catch (const std::exception&) {
        }
    }
    for (const char* name : PREFETCH_FEATURES) {
        try {
            (void)call_by_name("feature", Record::array({name}), Record::object());
        } catch (const std::exception&) {
        }
    }
    prefetch_user_reads();
}

// The logged-in user's own reads, kept under the user's name as the screens ask them.
void RemoteStore::prefetch_user_reads() {
    const std::string user = user_name();
    if (user.empty()) return;
    for (const char* read : {"open_shift_for", "user_terminal"}) {
        try {
            (void)call_by_name(read, Record::array({user}), Record::object());
        } catch (const std::exception&) {
        }
    }
}

void RemoteStore::save_reads() { reads_.save(*box_); }

std::string RemoteStore::host() const { return link_->target().host; }
int RemoteStore::port() const { return link_->target().port; }
std::string RemoteStore::token() const { return link_->target().join_code; }
bool RemoteStore::offline() const { return link_->offline(); }

std::optional<std::chrono::system_clock::time_point> RemoteStore::offline_since() const {
    return link_->offline_since();
}

std::string RemoteStore::terminal() const {
    std::lock_guard lock(mutex_);
    return terminal_;
}

void RemoteStore::set_terminal(const std::string& name) {
    std::lock_guard lock(mutex_);
    terminal_ = name;
}

void RemoteStore::set_user_name(const std::string& name) {
    std::lock_guard lock(mutex_);
    user_name_ = name;
}

}  // namespace varokan::net
