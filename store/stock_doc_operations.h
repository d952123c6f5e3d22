// Stock documents: returns to suppliers, write-offs and stocktakes, their numbers, one
// document and the filtered list, and the shop-wide warehouse switch.
// Goods sent to and received from another shop, and whether a transfer's reference is
// booked here (asked by a sender before it cancels its own document). One supplier's
// receipts, payments and returns, newest first, every one of them. The supplier movement
// table of a period (supplier_movement.h).
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_STOCK_DOC_OPERATIONS(OP, SOP)                                                      \
    OP(std::string, next_stock_doc_no, ACC_STOCK_DOCS, (R, const Record&, kind))                   \
    OP(Record, get_stock_doc, ACC_ANY, (R, const Record&, did))                                    \
    OP(Records, list_stock_docs, ACC_ANY, (D, const Record&, start, nullptr),                      \
       (D, const Record&, end, nullptr), (D, const Record&, kind, nullptr),                        \
       (D, const Record&, q, nullptr), (D, const Record&, limit, 300))                             \
    OP(void, set_warehouse, ACC_ADMIN, (R, bool, on))                                              \
    OP(std::string, add_stock_doc, ACC_STOCK_DOCS, (R, const Record&, kind),                       \
       (R, const Record&, items), (D, const Record&, supplier_id, nullptr),                        \
       (D, const Record&, doc_no, ""), (D, const Record&, note, ""), (D, const Record&, user, ""), \
       (D, const Record&, username, ""), (D, const Record&, location, ""))                         \
    OP(std::string, wh_move, ACC_WH_MOVES, (R, const Record&, items),                              \
       (R, const Record&, direction), (D, const Record&, note, ""), (D, const Record&, user, ""),  \
       (D, const Record&, username, ""))                                                           \
    OP(std::string, edit_wh_move, ACC_ADMIN, (R, const Record&, did), (R, const Record&, items),   \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                                 \
       (D, const Record&, username, ""))                                                           \
    OP(Record, cancel_stock_doc, ACC_ADMIN, (R, const Record&, did),                               \
       (D, const Record&, by_user, ""))                                                            \
    OP(Record, restore_stock_doc, ACC_ADMIN, (R, const Record&, did),                              \
       (D, const Record&, by_user, ""))                                                            \
    OP(std::string, edit_stock_doc, ACC_ADMIN, (R, const Record&, did), (R, const Record&, items), \
       (D, const Record&, supplier_id, nullptr), (D, const Record&, note, ""),                     \
       (D, const Record&, user, ""), (D, const Record&, username, ""))                             \
    OP(Record, transfer_out, ACC_ADMIN, (R, const Record&, items), (R, const Record&, to_store),   \
       (R, const Record&, ref), (D, const Record&, doc_no, ""), (D, const Record&, note, ""),      \
       (D, const Record&, user, ""), (D, const Record&, username, ""))                             \
    OP(std::string, transfer_in, ACC_ADMIN, (R, const Record&, lines),                             \
       (R, const Record&, from_store), (R, const Record&, ref), (D, const Record&, doc_no, ""),    \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                                 \
       (D, const Record&, username, ""))                                                           \
    OP(Record, transfer_booked, ACC_ADMIN, (R, const Record&, ref))                                \
    OP(Records, list_supplier_documents, ACC_ANY, (R, const Record&, sid))                         \
    OP(Records, supplier_movement, ACC_SECTION("suppliers"), (R, const Record&, start),            \
       (R, const Record&, end), (D, const Record&, supplier, nullptr))
