// Suppliers and goods documents: reading a supplier, correcting or removing a receipt, a
// supplier or a supplier payment, and the journal of documents.
// Each entry is written as operations.h explains; the list is joined there.
#pragma once

#define VAROKAN_SUPPLIER_OPERATIONS(OP, SOP)                                     \
    OP(Record, get_supplier, ACC_ANY, (R, const Record&, sid))                   \
    OP(Record, delete_receipt, ACC_ADMIN, (R, const Record&, rid),               \
       (D, const Record&, restore_stock, true))                                  \
    OP(Record, update_payment, ACC_ADMIN, (R, const Record&, pid),               \
       (D, const Record&, amount, nullptr), (D, const Record&, method, nullptr), \
       (D, const Record&, note, nullptr))                                        \
    OP(Record, delete_payment, ACC_ADMIN, (R, const Record&, pid))               \
    OP(Record, delete_supplier, ACC_ADMIN, (R, const Record&, sid),              \
       (D, const Record&, force, false))                                         \
    OP(Record, list_documents, ACC_ANY, (D, const Record&, start, nullptr),      \
       (D, const Record&, end, nullptr), (D, const Record&, doc_type, nullptr),  \
       (D, const Record&, q, nullptr), (D, const Record&, limit, 300))
