/*
 * Turns a LAN request into a reply. dispatch() chooses by kind between the product list, a delta,
 * a store value and call(), then stamps the reply with the product version read after the work.
 * call() rewrites file arguments to places on this computer, runs the operation as the session's
 * user, and adds an exported file's bytes to the reply. Heartbeats take a path of their own
 * through hello(), which touches only the locked terminal registry and the version, so it needs no
 * window thread.
 */
#include "net/lan_dispatch.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "net/lan_link.h"
#include "net/login_panel_reads.h"
#include "net/replay_user.h"
#include "net/tagged_json.h"
#include "store/actor_scope.h"
#include "store/clock.h"
#include "store/data_store.h"
#include "store/digest.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "store/file_bytes.h"
#include "store/private_folder.h"
#include "store/store_interface.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace {

// These limits bound what one heartbeat can make the server hold for a terminal.
constexpr size_t TERMINAL_KEY_MAX = 40;
constexpr size_t TERMINAL_NAME_MAX = 40;
constexpr size_t TERMINAL_USER_MAX = 60;
constexpr size_t TERMINAL_ERRORS_MAX = 20;

// A request field as the dispatcher reads it: null, false, zero or empty count as absent.
bool present(const Record& req, const char* key) { return truth_of(member(req, key)); }

// The presence test comes first because [] on a const record needs the key to exist. A field
// holding 0 or false gives "", not its text.
std::string text_field(const Record& req, const char* key) {
    return present(req, key) ? text_of(req[key]) : "";
}

// A heartbeat's count: a whole number, a number cut toward zero, or digits in text.
int64_t count_of(const Record& v) {
    // Missing and "" count as 0, and -2.7 becomes -2.
    if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return 0;
    if (v.is_number()) return static_cast<int64_t>(std::trunc(v.get<double>()));
    if (v.is_string()) {
        const std::string s = trim(v.get<std::string>());
        size_t used = 0;
        try {
            const long long n = std::stoll(s, &used);
            // The whole text must be digits: "12" gives 12, while "12.5" stops after 2 of its 4
            // characters and is refused. Text that is no number or too large makes stoll throw,
            // and ends in the same ValidationError below.
            if (used == s.size()) return n;
        } catch (const std::exception&) {
        }
    }
    throw ValidationError("Yanlış məlumat: say gözlənilir");
}

bool has_param(const ops::OpSpec& op, const char* name) {
    for (const auto& p : op.params)
        if (p.name == name) return true;
    return false;
}

// The last component of a path of the client's computer ("/" and "\\" both separate).
std::string file_name_of(const std::string& path) {
    // "C:\shop\goods.xlsx" gives "goods.xlsx"; a path ending in a separator gives "".
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// An import sent with its file: the store reads the bytes the request carries, never a path
// of the other computer; the client's file name only tells the file's kind.
void carry_import_file(const std::string& name, const Record& req, Record& args, Record& kwargs) {
    const ops::OpSpec* op = find_operation(name);
    if (!IMPORT_METHODS.count(name) || !op || !has_param(*op, "data") || args.empty()) return;
    const std::string client_path = text_of(args[0]);
    args[0] = "";
    if (!kwargs.is_object()) kwargs = Record::object();
    // This replaces any "data" the request put among its keyword arguments. A file that is missing
    // or not binary becomes empty bytes, so the operation still gets its data argument.
    kwargs["data"] = member(req, "file").is_binary() ? req["file"] : Record::binary({});
    if (has_param(*op, "filename") && !kwargs.contains("filename"))
        kwargs["filename"] = file_name_of(client_path);
}

// An export asked by another computer: its path names a file of that computer, so the
// file is written into a private folder here under the client's file name alone and its
// bytes go back with the answer. None for any other call.
std::unique_ptr<PrivateFolder> export_place(const std::string& name, Record& args) {
    const ops::OpSpec* op = find_operation(name);
    if (!EXPORT_METHODS.count(name) || !op || !has_param(*op, "path") || args.empty()) return nullptr;
    std::string file = file_name_of(text_of(args[0]));
    // "" and "." would name the private folder itself and ".." its parent, so a plain file name
    // stands in for them.
    if (file.empty() || file == "." || file == "..") file = "export";
    auto folder = std::make_unique<PrivateFolder>("vr_export_");
    // The operation now writes to this path, and call() finds the file again through the same
    // args[0]. The caller must hold the returned folder until the bytes are read.
    args[0] = (folder->path() / file).string();
    return folder;
}

}  // namespace

std::string new_epoch() { return hex_of(random_bytes(4)); }

std::string request_kind(const Record& req) {
    const Record& k = member(req, "kind");
    return k.is_null() ? std::string(kinds::CALL) : text_of(k);
}

void TerminalRegistry::hello(const Record& req) {
    const Record& info_in = member(req, "info");
    if (!info_in.is_null() && !info_in.is_object())
        throw ValidationError("Yanlış məlumat: info qeyd olmalıdır");
    const Record info = info_in.is_object() ? info_in : Record::object();
    // The server writes "_ip" from the connection before it passes the request on, so a value sent
    // by the client does not count.
    const std::string ip = text_field(req, "_ip");
    // A terminal is known by its machine name, else by its address, else as "?".
    std::string key = present(req, "machine") ? text_of(req["machine"]) : ip;
    key = cut_chars(key.empty() ? "?" : key, TERMINAL_KEY_MAX);
    // Whatever can be refused is parsed before the lock is taken and the map touched, so a bad
    // heartbeat changes nothing.
    const int64_t pending = count_of(member(info, "pending"));
    const int64_t failed = count_of(member(info, "failed"));
    Record errors = Record::array();
    const Record& sent = member(info, "errors");
    if (sent.is_array())
        for (size_t i = 0; i < sent.size() && i < TERMINAL_ERRORS_MAX; ++i) errors.push_back(sent[i]);
    const std::string at = iso_seconds(now());

    std::lock_guard lock(mutex_);
    // The conditional yields a copy, kept alive by the reference, so `before` still holds the old
    // values whatever is done to the map entry.
    const Record& before = terminals_.count(key) ? terminals_[key] : Record::object();
    std::string name = text_field(info, "name");
    if (name.empty()) name = text_of(member(before, "name"));
    if (name.empty()) name = ip.empty() ? "?" : ip;
    const std::string since = text_of(member(before, "since"));
    // The record is replaced whole: a heartbeat without "user" or "errors" clears them. Only the
    // name and the time of the first heartbeat carry over.
    terminals_[key] = Record{{"name", cut_chars(name, TERMINAL_NAME_MAX)},
                             {"last", at},
                             {"pending", pending},
                             {"failed", failed},
                             {"ip", ip},
                             {"user", cut_chars(text_field(info, "user"), TERMINAL_USER_MAX)},
                             {"since", since.empty() ? at : since},
                             {"errors", errors}};
}

std::map<std::string, Record> TerminalRegistry::snapshot() const {
    std::lock_guard lock(mutex_);
    return terminals_;
}

// The version is read from the store at once, so last_version() has a real value to give before
// the first reply.
LanDispatcher::LanDispatcher(StoreInterface& store, std::string epoch, std::string staff_sessions_file)
    : store_(store),
      epoch_(std::move(epoch)),
      staff_(std::move(staff_sessions_file)),
      last_ver_(store.products_ver()) {}

Record LanDispatcher::product_list() const {
    Record list = Record::array();
    // A store without a list gives an empty array; the variable in the condition holds the list
    // while it is copied.
    if (const ProductList products = store_.products())
        for (const Record& p : *products) list.push_back(p);
    return list;
}

// Epoch "9f3ac21b" and version 57 give the key "9f3ac21b:57". `reply` must be an object.
Record LanDispatcher::stamped(Record reply, int64_t ver) const {
    reply["pver"] = ver;
    reply["pkey"] = epoch_ + ":" + std::to_string(ver);
    return reply;
}

Record LanDispatcher::hello(const Record& req) {
    // A refused heartbeat throws here, before the version is touched.
    terminals_.hello(req);
    // The store's own version, which it keeps readable from any thread: a product changed
    // on the server's window reaches an idle till with its next heartbeat.
    const int64_t ver = store_.products_ver();
    last_ver_.store(ver);
    return stamped(Record{{"result", true}}, ver);
}

Record LanDispatcher::dispatch(const Record& req, const SessionUser& user) {
    const std::string kind = request_kind(req);
    const std::string name = text_of(member(req, "name"));
    // Read before the work, so that a change made by the operation shows as a difference
    // afterwards.
    const int64_t before = store_.products_ver();
    Record reply = Record::object();
    if (kind == kinds::PRODUCTS) {
        reply["result"] = product_list();
    } else if (kind == kinds::PDELTA) {
        // A version number means something only within one run of the server, so a client holding
        // another run's epoch gets the full list instead of a delta.
        if (text_of(member(req, "epoch")) != epoch_)
            reply["result"] = Record{{"ver", store_.products_ver()}, {"full", product_list()}};
        else
            reply["result"] = store_.product_delta(member(req, "since"));
    } else if (kind == kinds::ATTR) {
        if (!is_remote_attr(name)) throw PermissionError("İcazə yoxdur");
        reply["result"] = read_attribute(store_, name);
    } else {
        reply = call(req, user);
    }
    // Read once, so the stored version and the one stamped on the reply agree.
    const int64_t after = store_.products_ver();
    last_ver_.store(after);
    reply = stamped(std::move(reply), after);
    // If a call moves the version from 57 to 58, the whole list goes along, unless the request
    // sets "dv"; then the new version in the reply is the only sign of the change.
    if (after != before && kind == kinds::CALL && !present(req, "dv"))
        reply["products"] = product_list();
    return reply;
}

Record LanDispatcher::call(const Record& req, const SessionUser& user) {
    const std::string name = text_of(member(req, "name"));
    // Arguments are copied because the steps below rewrite them, while the request itself stays as
    // it came.
    Record args = member(req, "args");
    if (args.is_null()) args = Record::array();
    Record kwargs = member(req, "kwargs");
    // A till's login panel lists its users before anyone has logged in on it.
    if (!user.caller.logged_in() && is_login_panel_read(name))
        return Record{{"result", login_panel_read(store_, name, args, kwargs)}};
    // JSON object keys can only be text, so the second argument goes through int_keys before the
    // store sees it.
    if (name == "partial_return" && args.is_array() && args.size() >= 2) args[1] = int_keys(args[1]);
    // Both file steps come before before_call(), so the staff check and the store see the same
    // rewritten arguments.
    if (args.is_array()) carry_import_file(name, req, args, kwargs);
    const std::unique_ptr<PrivateFolder> export_folder = args.is_array() ? export_place(name, args) : nullptr;
    staff_.before_call(store_, name, args, kwargs, user.device);
    // The two scopes need names: an unnamed temporary would end on its own line, before the
    // operation ran. They last until this method returns or throws.
    ActorScope actor(store_, user.caller.username, user.full_name);
    const ReplayedReturnCode return_code(store_, user.caller, member(req, "by"));
    Record result = call_operation(store_, user.caller, name, args, kwargs);
    // Reached only when the operation did not throw, and placed before the result is moved into
    // the reply.
    staff_.after_call(name, args, kwargs, result, user.device);
    Record reply{{"result", std::move(result)}};
    // An operation may finish without writing a file; the reply then has no "file". The bytes are
    // read while export_folder is still held.
    if (export_folder && std::filesystem::exists(text_of(args[0]))) {
        const std::string bytes = read_file_bytes(text_of(args[0]));
        reply["file"] = Record::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    return reply;
}

}  // namespace varokan::net
