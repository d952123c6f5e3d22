// Suppliers and their documents written straight into the tables, at chosen times, for the
// tests of suppliers, supplier payments and balances.
#pragma once

#include <string>

#include "store/data_store.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

inline void insert_supplier(DataStore& store, const std::string& id, const std::string& name,
                            int active = 1) {
    insert_row(
        store, "suppliers",
        {{"id", id}, {"name", name}, {"created_at", "2024-04-01T09:00:00"}, {"active", active}});
}

// A goods receipt of `supplier_id` without lines; `more` adds or replaces columns.
inline void insert_receipt(DataStore& store, const std::string& id, const std::string& at,
                           const Record& supplier_id, double total, double paid = 0,
                           const Record& more = Record::object()) {
    Record row = {
        {"id", id},     {"created_at", at}, {"supplier", "Alfa"}, {"supplier_id", supplier_id},
        {"paid", paid}, {"invoice_no", id}, {"total", total},     {"status", "completed"}};
    for (const auto& [key, value] : more.items()) row[key] = value;
    insert_row(store, "receipts", row);
}

// A stock document of the supplier-return kind; `more` adds or replaces columns.
inline void insert_supplier_return(DataStore& store, const std::string& id, const std::string& at,
                                   const Record& supplier_id, double total,
                                   const Record& more = Record::object()) {
    Record row = {{"id", id},
                  {"kind", "supplier_return"},
                  {"doc_no", id},
                  {"created_at", at},
                  {"supplier_id", supplier_id},
                  {"total", total},
                  {"status", "completed"}};
    for (const auto& [key, value] : more.items()) row[key] = value;
    insert_row(store, "stock_docs", row);
}

// A supplier payment at a chosen time.
inline void insert_supplier_payment(DataStore& store, const std::string& id, const std::string& at,
                                    const std::string& supplier_id, double amount,
                                    const Record& more = Record::object()) {
    Record row = {{"id", id},
                  {"supplier_id", supplier_id},
                  {"created_at", at},
                  {"amount", amount},
                  {"method", "Nəğd"}};
    for (const auto& [key, value] : more.items()) row[key] = value;
    insert_row(store, "supplier_payments", row);
}

}  // namespace varokan::testing
