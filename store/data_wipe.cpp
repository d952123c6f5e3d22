// Service data tools: counting and wiping whole data groups.
//
// Refusals are returned as message texts (a null result means done). A wipe runs in one
// transaction, so a database error half way leaves nothing changed.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/audit_rules.h"
#include "store/cash_tables.h"
#include "store/data_store.h"
#include "store/editions.h"
#include "store/errors.h"
#include "store/money.h"
#include "store/service_tables.h"
#include "store/users_audit.h"

namespace varokan {

const std::vector<std::pair<std::string, std::string>> WIPE_TARGETS = {
    {"sales", "Satışlar, çeklər və növbələr"},
    {"receipts", "Mal qəbulu qaimələri"},
    {"stockdocs", "Anbar sənədləri (qaytarma, silinmə, inventarizasiya)"},
    {"customers", "Müştərilər və bonus balansları"},
    {"payments", "Firmaya ödənişlər"},
    {"suppliers", "Firmalar (və onların ödənişləri)"},
    {"products", "Məhsullar (anbar)"},
    {"stock", "Malların stoku (qalıq 0 olur, mallar qalır)"},
    {"expenses", "Sair xərclər"}};

std::string wipe_target_title(const std::string& key) {
    for (const auto& [k, title] : WIPE_TARGETS)
        if (k == key) return title;
    return key;
}

namespace {

// ---- data groups ----

// Statements that empty each group, run in order inside one transaction.
const std::map<std::string, std::vector<const char*>>& wipe_statements() {
    static const std::map<std::string, std::vector<const char*>> table = {
        {"sales",
         {"DELETE FROM sale_items", "DELETE FROM sales", "DELETE FROM shifts",
          "DELETE FROM gift_card_moves",
          // Sold and used cards become unsold blanks again; void cards stay as they are.
          "UPDATE gift_cards SET status = 'new', balance = 0, sold_at = NULL, "
          "sold_shift_id = NULL, sold_method = NULL, sold_by = NULL, customer_id = NULL, "
          "customer_name = '', customer_phone = '', expires = '' WHERE status <> 'void'"}},
        {"receipts", {"DELETE FROM receipt_items", "DELETE FROM receipts"}},
        {"stockdocs", {"DELETE FROM stock_doc_items", "DELETE FROM stock_docs"}},
        {"customers", {"DELETE FROM customers"}},
        {"payments", {"DELETE FROM supplier_payments"}},
        // Payments name their supplier through a foreign key, so they go first; receipts and
        // stock documents stay with the supplier's name as text.
        {"suppliers",
         {"DELETE FROM supplier_payments", "UPDATE receipts SET supplier_id = NULL",
          "UPDATE stock_docs SET supplier_id = NULL", "DELETE FROM suppliers"}},
        {"products", {"DELETE FROM products"}},
        {"stock",
         {"UPDATE products SET stock = 0, wh_stock = 0 WHERE stock <> 0 OR wh_stock <> 0"}},
        {"expenses", {"DELETE FROM expenses"}},
    };
    return table;
}

// The counted groups: result key and its count query, in result order.
const std::vector<std::pair<const char*, const char*>> COUNT_QUERIES = {
    {"sales", "SELECT COUNT(*) FROM sales"},
    {"receipts", "SELECT COUNT(*) FROM receipts"},
    {"stockdocs", "SELECT COUNT(*) FROM stock_docs"},
    {"customers", "SELECT COUNT(*) FROM customers"},
    {"payments", "SELECT COUNT(*) FROM supplier_payments"},
    {"suppliers", "SELECT COUNT(*) FROM suppliers"},
    {"products", "SELECT COUNT(*) FROM products"},
    {"stock", "SELECT COUNT(*) FROM products WHERE stock <> 0 OR wh_stock <> 0"},
    {"shifts", "SELECT COUNT(*) FROM shifts"},
    {"expenses", "SELECT COUNT(*) FROM expenses"},
    {"users", "SELECT COUNT(*) FROM users"}};

}  // namespace

Record DataStore::counts() {
    Record out = Record::object();
    for (const auto& [key, sql] : COUNT_QUERIES) out[key] = conn().scalar(sql).get<int64_t>();
    return out;
}

// `restore_stock` is accepted for the edition stores that extend the wipe; it changes nothing.
// Only the technician empties data groups: a store acting for a signed-in user who is not
// the service login refuses, before anything is looked at (and nothing is audited). A store
// with no one signed in is the program's own work.
Record DataStore::wipe(const Record& target, const Record&) {
    if (!actor_username().empty() && actor_username() != SERVICE_USERNAME)
        throw PermissionError("Məlumatları yalnız servis girişi silə bilər");
    const std::string key = text_of(target);
    const auto found = wipe_statements().find(key);
    if (found == wipe_statements().end()) return "Naməlum bölmə: " + key;
    conn().transaction([&] {
        for (const char* sql : found->second) conn().run(sql);
    });
    reload_products();
    return nullptr;
}

}  // namespace varokan
