// Suppliers and goods documents: adding, changing and reading suppliers, their balances,
// list and ledger, the purchases of a period, supplier payments and opening debts,
// correcting or removing a receipt, a supplier or a supplier payment, and the journal of
// documents.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_SUPPLIER_OPERATIONS(OP, SOP)                                                       \
    /* suppliers */                                                                                \
    OP(Record, add_supplier, ACC_SECTION("suppliers", "products", "receiving"),                    \
       (R, const Record&, name), (D, const Record&, phone, ""),                                    \
       (D, const Record&, address, ""), (D, const Record&, note, ""))                              \
    OP(Record, update_supplier, ACC_SECTION("suppliers"),                                          \
       (R, const Record&, sid), (R, const Record&, name),                                          \
       (D, const Record&, phone, ""), (D, const Record&, address, ""),                             \
       (D, const Record&, note, ""), (D, const Record&, active, true))                             \
    OP(Record, get_supplier, ACC_ANY, (R, const Record&, sid))                                     \
    OP(Record, supplier_names, ACC_ANY, (D, const Record&, limit, 30))                             \
    /* balances, the supplier list, the ledger and the purchases of a period */                    \
    OP(Record, supplier_balance, ACC_ANY, (R, const Record&, sid))                                 \
    OP(Records, list_suppliers, ACC_ANY, (D, const Record&, active_only, false),                   \
       (D, const Record&, with_balance, true), (D, const Record&, start, nullptr),                 \
       (D, const Record&, end, nullptr))                                                           \
    OP(Records, supplier_ledger, ACC_ANY, (R, const Record&, sid))                                 \
    OP(Record, purchases_summary, ACC_ANY, (R, const Record&, start), (R, const Record&, end))     \
    /* supplier payments and opening debts */                                                      \
    OP(Record, add_supplier_payment, ACC_SECTION("suppliers", "pos"),                              \
       (R, const Record&, sid), (R, const Record&, amount),                                        \
       (D, const Record&, method, ::varokan::cash_text()), (D, const Record&, note, ""),           \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, receipt_id, nullptr), (D, const Record&, shift_id, nullptr),             \
       (D, bool, from_safe, false), (D, const Record&, cid, nullptr))                              \
    OP(Records, list_supplier_payments, ACC_ANY, (D, const Record&, sid, nullptr),                 \
       (D, const Record&, start, nullptr), (D, const Record&, end, nullptr),                       \
       (D, const Record&, limit, 300))                                                             \
    OP(Record, get_supplier_payment, ACC_ADMIN, (R, const Record&, pid))                           \
    OP(Record, set_receipt_paid, ACC_ADMIN, (R, const Record&, rid), (R, const Record&, amount))   \
    OP(Record, add_supplier_opening_debt, ACC_ADMIN, (R, const Record&, sid),                      \
       (R, const Record&, amount), (D, const Record&, user, ""), (D, const Record&, username, ""), \
       (D, const Record&, note, "Keçmiş proqramdan köçürülən borc"))                               \
    /* suppliers and opening debts from a spreadsheet: a file of this computer at `path`, or  */ \
    /* the bytes a LAN client sends with the name of its file (for the file's kind)           */ \
    OP(Record, import_supplier_debts, ACC_ADMIN, (R, const std::string&, path),                    \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, bool, with_debts, true), (D, const Bytes&, data, Bytes{}),                              \
       (D, const std::string&, filename, ""))                                                      \
    /* corrections */                                                                              \
    OP(Record, delete_receipt, ACC_ADMIN, (R, const Record&, rid),                                 \
       (D, const Record&, restore_stock, true))                                                    \
    OP(Record, update_payment, ACC_ADMIN, (R, const Record&, pid),                                 \
       (D, const Record&, amount, nullptr), (D, const Record&, method, nullptr),                   \
       (D, const Record&, note, nullptr))                                                          \
    OP(Record, delete_payment, ACC_ADMIN, (R, const Record&, pid))                                 \
    OP(Record, delete_supplier, ACC_ADMIN, (R, const Record&, sid),                                \
       (D, const Record&, force, false))                                                           \
    OP(Record, list_documents, ACC_ANY, (D, const Record&, start, nullptr),                        \
       (D, const Record&, end, nullptr), (D, const Record&, doc_type, nullptr),                    \
       (D, const Record&, q, nullptr), (D, const Record&, limit, 300))                            \
    OP(Record, document_totals, ACC_ANY, (D, const Record&, start, nullptr),                       \
       (D, const Record&, end, nullptr), (D, const Record&, doc_type, nullptr),                    \
       (D, const Record&, q, nullptr))
