#include "store/dispatch.h"

#include <algorithm>
#include <ostream>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "store/data_store.h"
#include "store/dispatch_table.h"
#include "store/errors.h"
#include "store/guarded_meta.h"
#include "store/refund_rights.h"
#include "store/roles.h"
#include "store/screen_sections.h"
#include "store/stock_rights.h"
#include "store/text_fold.h"

namespace varokan {

const std::vector<std::string> SERVER_ONLY = {"restore_backup", "close", "copy_backup_extra",
                                              "wipe", "set_actor", "backup_info",
                                              "bonus_web_payload"};
const std::vector<std::string> REMOTE_ATTRS = {"product_type", "import_report", "db_ok", "mode"};

namespace ops {
namespace {

std::string wire_name(const char* cpp_name) {
    std::string n(cpp_name);
    if (!n.empty() && n.back() == '_') n.pop_back();
    return n;
}

std::vector<OpSpec> build_table() {
    std::vector<OpSpec> t;
    add_settings_operations(t);
    add_catalogue_operations(t);
    add_sales_operations(t);
    add_shift_cash_operations(t);
    add_customer_operations(t);
    add_supplier_operations(t);
    add_receipt_operations(t);
    add_stock_doc_operations(t);
    add_period_report_operations(t);
    add_user_operations(t);
    add_service_operations(t);
    add_dashboard_operations(t);
    add_mobile_operations(t);
    return t;
}

[[noreturn]] void refuse(const std::string& name) {
    throw PermissionError("Bu əməliyyat şəbəkədən icra olunmur: " + name);
}

[[noreturn]] void deny() { throw PermissionError("İcazə yoxdur"); }

// The return right of a caller who is no administrator, asked of the store that runs the
// call; a store that cannot tell (not a database store) grants nothing.
bool caller_may_refund(StoreInterface& store, const Caller& caller) {
    if (caller.is_admin()) return true;
    auto* own = dynamic_cast<DataStore*>(&store);
    return own && may_refund(*own, caller.username);
}

// Whether a caller who is no administrator has a back-office role, asked of the store that
// runs the call; a store that cannot tell grants nothing.
bool caller_works_in_back_office(StoreInterface& store, const Caller& caller) {
    auto* own = dynamic_cast<DataStore*>(&store);
    return own && caller.logged_in() && works_in_back_office(*own, caller.username);
}

// Whether the caller's screens include `view`, asked of the store that runs the call; a
// store that cannot tell (not a database store) grants nothing but to administrators.
bool caller_may_use(StoreInterface& store, const Caller& caller, const char* view) {
    if (caller.is_admin()) return true;
    auto* own = dynamic_cast<DataStore*>(&store);
    return own && may_use_view(*own, caller.username, view);
}

// Whether the caller holds the extra right `right`, asked of the store that runs the call; a
// store that cannot tell grants it to administrators only.
bool caller_holds_right(StoreInterface& store, const Caller& caller, const char* right) {
    if (caller.is_admin()) return true;
    auto* own = dynamic_cast<DataStore*>(&store);
    if (!own || !caller.logged_in()) return false;
    for (const Record& key : own->user_perms(caller.username))
        if (key == right) return true;
    return false;
}

// Whether the caller may open one of the sections of `access`, as the window's navigation
// decides it for that user on the store that runs the call; a store that cannot tell grants
// it to administrators only.
bool caller_opens_section(StoreInterface& store, const Caller& caller, const Access& access) {
    if (caller.is_admin()) return true;
    auto* own = dynamic_cast<DataStore*>(&store);
    if (!own || !caller.logged_in()) return false;
    const Texts open = user_sections(*own, caller.username);
    for (const std::string& key : access.key_list())
        if (std::find(open.begin(), open.end(), key) != open.end()) return true;
    return false;
}

bool names_the_caller(const Caller& caller, const Records& bound) {
    return caller.logged_in() && !bound.empty() && bound[0].is_string() &&
           bound[0].get_ref<const std::string&>() == caller.username;
}

// Whether the access kind of the operation admits the caller; the self test looks at the first
// parameter as bound, whether it came by position or by name.
bool admits(StoreInterface& store, const Access& access, const Caller& caller,
            const Records& bound) {
    switch (access.kind) {
        case AccessKind::Public:
            return true;
        case AccessKind::Any:
            return caller.logged_in();
        case AccessKind::SelfOrAdmin:
            return caller.is_admin() || names_the_caller(caller, bound);
        case AccessKind::Admin:
            return caller.is_admin();
        case AccessKind::Return:
            return caller.logged_in() && caller_may_refund(store, caller);
        case AccessKind::StockDocs:
            return caller.logged_in() && caller_may_use(store, caller, STOCK_DOCS_VIEW);
        case AccessKind::WhMoves:
            return caller.logged_in() && caller_may_use(store, caller, WH_MOVE_VIEW);
        case AccessKind::ServerOnly:
            return false;
        case AccessKind::BackOffice:
            return caller.is_admin() || caller_works_in_back_office(store, caller);
        case AccessKind::Right:
            return caller_holds_right(store, caller, access.keys[0]);
        case AccessKind::Section:
            return caller_opens_section(store, caller, access);
        case AccessKind::Service:
            return caller.logged_in() && caller.service;
    }
    return false;
}

void check_access(StoreInterface& store, const OpSpec& entry, const Caller& caller,
                  const Records& bound) {
    if (entry.access == Access::ServerOnly) refuse(entry.name);
    if (!admits(store, entry.access, caller, bound)) deny();
}

// Secrets and lock state stay with administrators whichever way a key is reached; so do
// writes of the keys that only administrators' operations change.
void check_meta_key(const OpSpec& entry, const Caller& caller, const Records& bound) {
    if (bound.empty()) return;
    const bool reads = entry.name == "get_meta";
    const bool writes = entry.name == "set_meta";
    if (!reads && !writes) return;
    const std::string key = text_of(bound[0]);
    if (is_server_only_meta_key(key)) deny();
    if (caller.is_admin()) return;
    if (is_secret_meta_key(key) || (writes && is_admin_written_meta_key(key))) deny();
}

// Parameters that name a file on the computer that runs the store. Only a caller on that
// computer may name one; a remote caller sends the file's bytes instead.
const std::vector<std::pair<std::string, std::string>> LOCAL_PATHS = {
    {"set_logo", "path"}, {"import_supplier_debts", "path"}, {"gy_import_xlsx", "path"},
    {"import_customers_xlsx", "path"}, {"import_products_xlsx", "path"}};

void check_local_paths(const OpSpec& entry, const Caller& caller, const Records& bound) {
    if (!caller.remote) return;
    for (const auto& [op, param] : LOCAL_PATHS) {
        if (op != entry.name) continue;
        for (size_t i = 0; i < entry.params.size(); ++i)
            if (entry.params[i].name == param && !text_of(bound[i]).empty())
                throw PermissionError("Fayl yolu şəbəkədən qəbul olunmur — faylın özünü göndərin");
    }
}

// Sales lists and their totals: a caller who is not an administrator sees only the sales
// made under their own login, whatever user the call names.
const std::vector<std::string> OWN_SALES_ONLY = {"query_sales", "sales_stats"};

void limit_to_own_sales(const OpSpec& entry, const Caller& caller, Records& bound) {
    if (caller.is_admin() ||
        std::find(OWN_SALES_ONLY.begin(), OWN_SALES_ONLY.end(), entry.name) == OWN_SALES_ONLY.end())
        return;
    for (size_t i = 0; i < entry.params.size(); ++i)
        if (entry.params[i].name == "username") bound[i] = caller.username;
}

void check_arguments(const OpSpec& entry, const Records& bound) {
    for (size_t i = 0; i < entry.params.size(); ++i)
        check_argument(entry.params[i].kind.value_or(ArgKind::Any), entry.params[i].name, bound[i]);
}

}  // namespace

ParamSpec ParamSpec::required(const char* cpp_name) {
    return {wire_name(cpp_name), std::nullopt, std::nullopt};
}

ParamSpec ParamSpec::with_default(const char* cpp_name, Record value) {
    return {wire_name(cpp_name), std::move(value), std::nullopt};
}

}  // namespace ops

std::vector<std::string> Access::key_list() const {
    std::vector<std::string> out;
    for (const char* key : keys)
        if (key) out.emplace_back(key);
    return out;
}

std::string Access::text() const {
    static const char* const NAMES[] = {"public",      "any",        "self_or_admin", "admin",
                                        "return",      "stock_docs", "wh_moves",      "server_only",
                                        "back_office", "right",      "section",       "service"};
    std::string out = NAMES[static_cast<size_t>(kind)];
    const std::vector<std::string> given = key_list();
    for (size_t i = 0; i < given.size(); ++i) out += (i ? ", " : "(") + given[i];
    return given.empty() ? out : out + ")";
}

std::ostream& operator<<(std::ostream& out, const Access& access) { return out << access.text(); }

const std::vector<ops::OpSpec>& operation_table() {
    static const std::vector<ops::OpSpec> table = ops::build_table();
    return table;
}

const ops::OpSpec* find_operation(const std::string& name) {
    static const auto index = [] {
        std::unordered_map<std::string, const ops::OpSpec*> m;
        for (const auto& op : operation_table()) m.emplace(op.name, &op);
        return m;
    }();
    auto it = index.find(name);
    return it == index.end() ? nullptr : it->second;
}

Records bind_arguments(const ops::OpSpec& entry, const Record& args, const Record& kwargs) {
    const size_t n = entry.params.size();
    std::vector<std::optional<Record>> slots(n);
    if (!args.is_null()) {
        if (!args.is_array()) throw CallError(entry.name + "(): arguments must be a list");
        if (args.size() > n)
            throw CallError(entry.name + "() takes " + std::to_string(n) + " arguments but " +
                            std::to_string(args.size()) + " were given");
        for (size_t i = 0; i < args.size(); ++i) slots[i] = args[i];
    }
    if (!kwargs.is_null()) {
        if (!kwargs.is_object())
            throw CallError(entry.name + "(): named arguments must be a record");
        for (const auto& [key, value] : kwargs.items()) {
            auto it = std::find_if(entry.params.begin(), entry.params.end(),
                                   [&](const ops::ParamSpec& p) { return p.name == key; });
            if (it == entry.params.end())
                throw CallError(entry.name + "() got an unexpected keyword argument '" + key + "'");
            size_t i = static_cast<size_t>(it - entry.params.begin());
            if (slots[i])
                throw CallError(entry.name + "() got multiple values for argument '" + key + "'");
            slots[i] = value;
        }
    }
    Records bound;
    bound.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (slots[i]) {
            bound.push_back(std::move(*slots[i]));
        } else if (entry.params[i].default_value) {
            bound.push_back(*entry.params[i].default_value);
        } else {
            throw CallError(entry.name + "() missing required argument: '" + entry.params[i].name +
                            "'");
        }
    }
    return bound;
}

bool Caller::logged_in() const { return !trim(username).empty(); }

Caller caller_of_login(const Record& user) {
    const Record& name = member(user, "username");
    if (!name.is_string() || trim(name.get_ref<const std::string&>()).empty()) return {};
    const std::string role = text_of(member(user, "role"));
    const bool service = truth_of(member(user, "service"));
    Caller caller{name.get<std::string>(), role == "Admin" || role == "Super" || service};
    caller.service = service;
    return caller;
}

Record call_operation(StoreInterface& store, const Caller& caller, const std::string& name,
                      const Record& args, const Record& kwargs) {
    if (name.empty() || name[0] == '_') ops::refuse(name);
    const ops::OpSpec* entry = find_operation(name);
    if (!entry) entry = store.edition_operation(name);
    if (!entry || entry->access == Access::ServerOnly) ops::refuse(name);
    // Who may call is known before the arguments are looked at, except for the self test.
    const bool self_test = entry->access == Access::SelfOrAdmin;
    if (!self_test) ops::check_access(store, *entry, caller, {});
    Records bound = bind_arguments(*entry, args, kwargs);
    if (self_test) ops::check_access(store, *entry, caller, bound);
    ops::limit_to_own_sales(*entry, caller, bound);
    ops::check_arguments(*entry, bound);
    ops::check_meta_key(*entry, caller, bound);
    ops::check_local_paths(*entry, caller, bound);
    return entry->invoke(store, bound);
}

Record read_attribute(StoreInterface& store, const std::string& name) {
    if (name == "mode") return store.mode();
    if (name == "product_type") return store.product_type();
    if (name == "db_ok") return store.db_ok();
    if (name == "import_report") return store.import_report();
    throw PermissionError("İcazə yoxdur");
}

}  // namespace varokan
