// Goods receipts: recording one, its invoice number, reading and listing receipts, the
// amounts paid on them, cancelling, restoring and editing a confirmed receipt, and a
// receipt sent from another shop's computer with the product records it needs here.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_RECEIPT_OPERATIONS(OP, SOP)                                                        \
    OP(Record, add_receipt, ACC_SECTION("receiving"),                                              \
       (R, const Record&, items), (D, const Record&, supplier, ""),                                \
       (D, const Record&, invoice_no, ""), (D, const Record&, note, ""),                           \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, supplier_id, nullptr), (D, const Record&, paid, 0),                      \
       (D, const Record&, location, ""), (D, const Record&, numbered, false))                      \
    OP(std::string, next_invoice_no, ACC_ANY)                                                      \
    OP(Record, get_receipt, ACC_ANY, (R, const Record&, rid))                                      \
    OP(Records, list_receipts, ACC_ANY, (D, const Record&, start, nullptr),                        \
       (D, const Record&, end, nullptr), (D, const Record&, q, nullptr),                           \
       (D, const Record&, limit, 200), (D, const Record&, include_edited, false))                  \
    OP(Record, receipts_summary, ACC_ANY, (D, const Record&, start, nullptr),                     \
       (D, const Record&, end, nullptr), (D, const Record&, q, nullptr))                           \
    OP(Records, receipt_payments, ACC_ANY, (R, const Record&, sid))                                \
    OP(Record, cancel_receipt, ACC_RIGHT("recv_edit"),                                             \
       (R, const Record&, rid), (D, const Record&, by_user, ""))                                   \
    OP(Record, restore_receipt, ACC_RIGHT("recv_edit"),                                            \
       (R, const Record&, rid), (D, const Record&, by_user, ""))                                   \
    OP(Record, edit_receipt, ACC_RIGHT("recv_edit"),                                               \
       (R, const Record&, rid), (R, const Record&, items),                                         \
       (D, const Record&, supplier, ""), (D, const Record&, invoice_no, ""),                       \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                                 \
       (D, const Record&, username, ""), (D, const Record&, supplier_id, nullptr),                 \
       (D, const Record&, paid, 0), (D, const Record&, location, nullptr))                         \
    OP(Texts, receipt_diff, ACC_ANY, (R, const Record&, rid), (R, const Record&, items))           \
    OP(Record, receipt_external, ACC_ADMIN, (R, const Record&, lines),              \
       (D, const Record&, supplier_name, ""), (D, const Record&, invoice_no, ""),                  \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                                 \
       (D, const Record&, username, ""), (D, const Record&, paid, 0),                              \
       (D, const Record&, ref, ""))                                                                \
    SOP(Record, product_snapshot, ACC_ANY, (R, const Record&, p))                                  \
    SOP(double, weighted_cost, ACC_ANY, (R, const Record&, old_stock),                             \
        (R, const Record&, old_cost), (R, double, qty), (R, double, cost))                         \
    SOP(Record, check_pay_amount, ACC_ANY, (R, const Record&, amount),                             \
        (D, const Record&, zero_ok, true))
