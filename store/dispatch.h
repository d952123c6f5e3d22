// Calls of store operations by name, as the LAN server receives them: positional and
// named arguments, defaults filled by name. Internal ("_") names and the server-only
// operations are refused before anything runs, and so is a call its caller may not make.
//
// Threads: window thread only: a call runs on the store's connection, and the LAN server's
// request threads hand it there through the main-thread invoker. The table is built once, on
// first use, and only read after.
#pragma once

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/arguments.h"
#include "store/record.h"

namespace varokan {

class StoreInterface;

// The kinds of callers an operation admits (operations.h explains each); a named extra right
// and screen sections carry their keys beside the kind.
enum class AccessKind {
    Public,
    Any,
    SelfOrAdmin,
    Admin,
    Return,
    StockDocs,
    WhMoves,
    ServerOnly,
    BackOffice,
    Right,
    Section,
    // The technician's service login only (not an administrator).
    Service
};

// Who may call an operation from another computer: the kind and, for `Right`, the right's key
// (roles.h USER_PERMS) or, for `Section`, the ids of the screen sections any one of which
// admits the caller. Made with the constants below or ACC_RIGHT / ACC_SECTION.
struct Access {
    static constexpr size_t MAX_KEYS = 4;
    AccessKind kind = AccessKind::Any;
    std::array<const char*, MAX_KEYS> keys{};

    static const Access Public;
    static const Access Any;
    static const Access SelfOrAdmin;
    static const Access Admin;
    static const Access Return;
    static const Access StockDocs;
    static const Access WhMoves;
    static const Access ServerOnly;
    static const Access BackOffice;
    static const Access Service;

    // The keys given, in their order.
    std::vector<std::string> key_list() const;
    // "kind" or "kind(key, key...)", for messages of tests and tools.
    std::string text() const;
};

constexpr bool operator==(const Access& a, const Access& b) {
    if (a.kind != b.kind) return false;
    for (size_t i = 0; i < Access::MAX_KEYS; ++i) {
        const char* x = a.keys[i];
        const char* y = b.keys[i];
        if (!x || !y) {
            if (x != y) return false;
            continue;
        }
        if (std::string_view(x) != std::string_view(y)) return false;
    }
    return true;
}
constexpr bool operator!=(const Access& a, const Access& b) { return !(a == b); }

inline constexpr Access Access::Public{AccessKind::Public, {}};
inline constexpr Access Access::Any{AccessKind::Any, {}};
inline constexpr Access Access::SelfOrAdmin{AccessKind::SelfOrAdmin, {}};
inline constexpr Access Access::Admin{AccessKind::Admin, {}};
inline constexpr Access Access::Return{AccessKind::Return, {}};
inline constexpr Access Access::StockDocs{AccessKind::StockDocs, {}};
inline constexpr Access Access::WhMoves{AccessKind::WhMoves, {}};
inline constexpr Access Access::ServerOnly{AccessKind::ServerOnly, {}};
inline constexpr Access Access::BackOffice{AccessKind::BackOffice, {}};
inline constexpr Access Access::Service{AccessKind::Service, {}};

std::ostream& operator<<(std::ostream& out, const Access& access);

namespace ops {

struct ParamSpec {
    std::string name;  // wire name
    std::optional<Record> default_value;
    // What the argument may be; nothing only for a plain record parameter that has not
    // been given a kind (the dispatch then lets anything through).
    std::optional<ArgKind> kind;
    static ParamSpec required(const char* cpp_name);
    static ParamSpec with_default(const char* cpp_name, Record value);
};

struct OpSpec {
    std::string name;
    Access access;
    bool is_static;
    std::vector<ParamSpec> params;
    std::function<Record(StoreInterface&, const Records&)> invoke;
};

}  // namespace ops

// Who makes a call, as the server's session of that client knows it, never as the client
// claims. Only a real login name logs a caller in: an empty or blank one is nobody, and
// nobody is never an administrator, whatever `admin` says.
struct Caller {
    std::string username;  // login name; empty while nobody has logged in
    bool admin = false;    // base role Admin, or the service login
    // The call came from another computer, as every call of the LAN server does; a call
    // made on the computer that holds the database may also name files on it.
    bool remote = true;
    // The technician's service login (its role is also counted as administrator's).
    bool service = false;
    bool logged_in() const;
    bool is_admin() const { return admin && logged_in(); }
};

// The caller of a login record as `authenticate` gives it; null, or a record without a
// real login name, gives nobody logged in.
Caller caller_of_login(const Record& user);

// The operations a LAN client may name: the list less the server-only ones.
const std::vector<ops::OpSpec>& operation_table();
const ops::OpSpec* find_operation(const std::string& name);

// The public operations that never run for a LAN client.
extern const std::vector<std::string> SERVER_ONLY;
// The store attributes a LAN client may read.
extern const std::vector<std::string> REMOTE_ATTRS;

// Runs operation `name` on `store` for `caller`; `args` is a list, `kwargs` a record
// (either may be null). Refused with PermissionError before anything runs: an internal,
// server-only or unknown name ("Bu əməliyyat şəbəkədən icra olunmur: " and the name), and,
// with "İcazə yoxdur", a call the operation's access kind does not grant the caller, or a
// refund or return by a caller without the return right (refund_rights.h), a
// `get_meta` / `set_meta` of a guarded meta key (guarded_meta.h) by a caller who is not
// an administrator; a file path from a remote caller, where an operation would read a file
// of this computer. Refused with ValidationError before anything runs: an argument that
// does not fit its parameter's kind (arguments.h). A caller who is not an administrator
// gets `query_sales` and `sales_stats` of their own sales only (the user they name is
// replaced by their own login). A failure of the database comes out as
// DbError: its text is the Azerbaijani message a peer may be sent; the library's own text
// (`sqlite_text()`) belongs in this computer's log only.
Record call_operation(StoreInterface& store, const Caller& caller, const std::string& name,
                      const Record& args, const Record& kwargs);
// Reads an attribute a client may read; others are refused with "İcazə yoxdur".
Record read_attribute(StoreInterface& store, const std::string& name);

// Fills the parameter list of `entry` from positional and named arguments.
Records bind_arguments(const ops::OpSpec& entry, const Record& args, const Record& kwargs);

}  // namespace varokan
