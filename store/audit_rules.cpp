// The audit rules of the store's operations.
#include "store/audit_rules.h"

#include <cstdio>
#include <mutex>

#include "store/audited.h"
#include "store/data_store.h"

namespace varokan {
namespace {

std::map<std::string, AuditRule>& rules() {
    static std::map<std::string, AuditRule> table;
    return table;
}

std::string money2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The product as it stood before the call, looked up in the in-memory list.
Record product_before(DataStore& store, const Record& args) {
    const Record* p = store.product_by_id(text_of(member(args, "pid")));
    return p ? *p : Record();
}

AuditRule delete_product_rule() {
    AuditRule r;
    r.action = "Məhsul silindi";
    r.before = product_before;
    r.details = [](DataStore&, const Record&, const Record& p,
                   const Record&) -> std::optional<std::string> {
        if (p.is_null()) return std::nullopt;
        return text_of(p["name"]) + " (stok " + _fmt(number_of(p["stock"])) + " " +
               text_of(p["unit"]) + ", qiymət " + money2(number_of(p["price"])) + ")";
    };
    return r;
}

// Tracked fields of a product edit and their labels, in order.
const std::vector<std::pair<const char*, const char*>> TRACKED_FIELDS = {
    {"name", "ad"},         {"price", "satış qiyməti"}, {"cost", "maya"},
    {"barcode", "barkod"},  {"category", "kateqoriya"}, {"unit", "vahid"},
    {"min_stock", "min. stok"}};

std::string shown_value(const Record& v) { return text_of(v); }

bool same_value(const Record& a, const Record& b) {
    if (a.is_number() && b.is_number()) return a.get<double>() == b.get<double>();
    return a == b;
}

AuditRule update_product_rule() {
    AuditRule r;
    r.action = "Məhsul dəyişdirildi";
    r.before = product_before;
    r.details = [](DataStore& store, const Record& args, const Record& before,
                   const Record&) -> std::optional<std::string> {
        if (before.is_null()) return std::nullopt;
        const Record* after = store.product_by_id(text_of(member(args, "pid")));
        if (!after) return std::nullopt;
        std::string changes;
        for (const auto& [field, label] : TRACKED_FIELDS) {
            const Record& old_value = member(before, field);
            const Record& new_value = member(*after, field);
            if (same_value(old_value, new_value)) continue;
            if (!changes.empty()) changes += "; ";
            changes += std::string(label) + ": " + shown_value(old_value) + " → " +
                       shown_value(new_value);
        }
        if (changes.empty()) return std::nullopt;
        return text_of(before["name"]) + " — " + changes;
    };
    return r;
}

}  // namespace

std::string _fmt(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

const std::map<std::string, AuditRule>& AUDIT_RULES() { return rules(); }

const AuditRule* audit_rule_for(const char* operation) {
    const auto& table = rules();
    if (table.empty()) return nullptr;
    auto it = table.find(operation);
    return it == table.end() ? nullptr : &it->second;
}

size_t _install_audit() {
    static std::once_flag once;
    std::call_once(once, [] {
        rules().emplace("delete_product", delete_product_rule());
        rules().emplace("update_product", update_product_rule());
    });
    return rules().size();
}

namespace ops {

Record args_record(std::initializer_list<std::pair<const char*, Record>> args) {
    Record r = Record::object();
    for (const auto& [name, value] : args) {
        std::string key(name);
        if (!key.empty() && key.back() == '_') key.pop_back();
        r[key] = value;
    }
    return r;
}

void write_audit_row(DataStore& store, const AuditRule& rule, const Record& args,
                     const Record& before, const Record& result) {
    try {
        std::optional<std::string> details = rule.details(store, args, before, result);
        if (details) store.audit(rule.action, *details);
    } catch (...) {
        // A failure inside the rule leaves the operation's own outcome standing.
    }
}

}  // namespace ops
}  // namespace varokan
