// The audit rules: store operations that write an audit row when they succeed.
// The wrappers are made from the operation list (audited.h) and look their rule up here;
// the table is built once, when the store module is set up.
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
    // Details of the row, or nullopt when no row is to be written.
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

}  // namespace varokan
