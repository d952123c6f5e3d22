#include "net/remote_store.h"

#include <filesystem>
#include <stdexcept>

#include "net/lan_discovery.h"
#include "net/lan_link.h"
#include "net/net_log.h"
#include "net/network_config.h"
#include "net/tagged_json.h"
#include "store/digest.h"
#include "store/errors.h"
#include "store/file_bytes.h"

namespace varokan::net {

namespace {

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
        Record names = member(load_config(), "server_names");
        if (!names.is_object()) names = Record::object();
        const std::string key = mode + ":" + code;
        if (text_of(member(names, key)) == name) return;
        names[key] = name;
        set_config_value("server_names", names);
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

RemoteStore::RemoteStore(const RemoteTarget& target, std::shared_ptr<PairingBook> book,
                         LinkTimes times, HeartbeatTimes beat)
    : mode_(target.mode),
      link_(std::make_shared<ServerLink>(
          LinkTarget{target.mode, target.host, target.port, target.token,
                     static_cast<double>(target.timeout_s)},
          std::move(book), times)) {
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
    // The link's return reloads the whole list (the catching-up thread swallows a failure).
    link_->on_back_online([weak_cache] {
        if (auto cache = weak_cache.lock()) cache->refresh_products();
    });

    link_->on_server_name([mode = target.mode, code = target.token](const std::string& name) {
        remember_server_name(mode, code, name);
    });
    discovery_targets_ = target.discovery_targets;
    const Record ping = first_ping();
    const std::string server_mode = text_of(member(ping, "mode"));
    if (!server_mode.empty() && server_mode != mode_)
        throw ServerUnavailable("Server " + server_mode + " proqramıdır, bu isə " + mode_);
    // The saved list when it is the server's current one, else the whole list.
    cache_->open(text_of(member(ping, "pkey")));
    db_ok_ = truth_of(member(link_->call(Record{{"kind", kinds::ATTR}, {"name", "db_ok"}}), "result"));
    product_type_ = text_of(
        member(link_->call(Record{{"kind", kinds::ATTR}, {"name", "product_type"}}), "result"));
    heartbeat_ = std::make_unique<Heartbeat>(heartbeat_hooks(), beat);
}

Record RemoteStore::first_ping() {
    try {
        return link_->ping();
    } catch (const ServerUnavailable& e) {
        if (!_rediscover(std::string("açılışda server cavab vermədi: ") + e.what())) throw;
    }
    return link_->ping();
}

std::optional<std::string> RemoteStore::_rediscover(const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        last_search_ = std::chrono::system_clock::now();
    }
    // Only a paired server can be recognised: its reply must name the pinned certificate.
    const std::string pinned = link_->pinned_fingerprint();
    if (pinned.empty()) return std::nullopt;
    const LinkTarget now = link_->target();
    const ServerAddress from{now.host, now.port};
    const auto found = discover_server(mode_, now.port, pinned, 1.6, discovery_targets_);
    if (!found) return std::nullopt;
    const ServerAddress to{found->address, found->port};
    if (to == from || !link_->move_to(to.host, to.port)) return std::nullopt;
    move_local_files(from, to);
    config_replace_host(from, to);
    net_log(moved_server_line(from, to, why));
    return to.host;
}

std::optional<std::chrono::system_clock::time_point> RemoteStore::last_search() const {
    std::lock_guard lock(mutex_);
    return last_search_;
}

void RemoteStore::move_local_files(const ServerAddress&, const ServerAddress& to) {
    cache_->move_to(ProductCachePlace{to.host, to.port, mode_});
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
    return h;
}

RemoteStore::~RemoteStore() {
    // The heartbeat reads the fields below: it stops first.
    heartbeat_.reset();
}

ProductList RemoteStore::products() const { return cache_->snapshot().products; }
int64_t RemoteStore::products_ver() const { return cache_->snapshot().version; }

Record RemoteStore::authenticate(const Record& username, const Record& password) {
    return link_->login(username, password);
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
    return send_call(name, with_request_id(name, std::move(request)),
                     EXPORT_METHODS.count(name) ? path : "");
}

Record RemoteStore::call_by_name(const std::string& name, const Record& args, const Record& kwargs) {
    if (is_server_only(name)) throw ValidationError(SERVER_ONLY_TEXT);
    return send_call(name,
                     with_request_id(name, Record{{"name", name},
                                                  {"args", args.is_array() ? args : Record::array()},
                                                  {"kwargs", kwargs.is_object() ? kwargs : Record::object()}}),
                     "");
}

// A write carries a request id that stays the same until an answer arrives, so a call
// repeated after a lost answer is done once on the server.
Record RemoteStore::with_request_id(const std::string& name, Record request) {
    if (!is_known_read(name)) request["rid"] = rids_.id_for(call_key_of(request));
    return request;
}

Record RemoteStore::send_call(const std::string&, Record request, const std::string& path) {
    const std::string key = request.contains("rid") ? call_key_of(request) : "";
    Record reply;
    try {
        reply = link_->call(request);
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
