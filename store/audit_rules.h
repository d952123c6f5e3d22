// The audit rules: store operations that write an audit row when they succeed.
// The wrappers are made from the operation list (audited.h) and look their rule up here;
// the table is built once, when the store module is set up.
//
// Threads: any thread; the table is built once (std::call_once) and only read after.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "store/record.h"

namespace varokan {

class DataStore;

struct AuditRule {
    std::string action;
    // Runs before the operation; what it returns is handed to `details` afterwards.
    std::function<Record(DataStore&, const Record& args)> before;
    // Details of the row, or nullopt when no row is to be written. It may throw: the
    // wrapper then writes no row and the operation's result still reaches the caller.
    std::function<std::optional<std::string>(DataStore&, const Record& args, const Record& before,
                                             const Record& result)>
        details;
};

// The table keyed by operation name; empty until `_install_audit` has run.
const std::map<std::string, AuditRule>& AUDIT_RULES();
const AuditRule* audit_rule_for(const char* operation);

// Builds the table once; later calls do nothing. Returns the number of rules.
size_t _install_audit();

// Number in general form: at most 6 significant digits, no trailing zeros ("%g").
std::string _fmt(double v);
// A value of a detail text: numbers (and booleans as 1 or 0) as above, texts as they
// are, null as "None", anything else as its JSON text.
std::string _fmt(const Record& v);

// Does an operation's result count as success? Null, true and anything that is neither
// a text (a refusal message) nor a boolean do; a text and false do not.
bool _ok(const Record& result);

// The detail text of an accepted change of a user's name and role: "login: " and the parts
// "ad old → new" and "rol old → new" that changed, joined by "; ". `before` is the user's
// record before the change; `full_name` is trimmed here.
std::string _user_change_text(const Record& login, const Record& before, const Record& full_name,
                              const Record& role);

// The product with id `pid` in the store's in-memory list (a copy), or null.
Record _prod(DataStore& store, const std::string& pid);

// The detail text of a product edit: the product's new name, " — " and one part
// "label: old → new" per tracked field that changed; nullopt when the product is missing
// before or after the edit or no tracked field changed.
std::optional<std::string> _product_diff(DataStore& store, const Record& before,
                                         const Record& result, const std::string& pid,
                                         const Record& patch);

}  // namespace varokan
