// Backups and service tools: removing a sale for good, counting and wiping data groups, and
// the backups.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#include "store/cabinet.h"

#define VAROKAN_SERVICE_OPERATIONS(OP, SOP)                                             \
    /* service data tools */                                                            \
    OP(std::optional<std::string>, delete_sale, ACC_ADMIN, (R, const Record&, sale_id), \
       (D, bool, restore_stock, false))                                                 \
    OP(Record, counts, ACC_ADMIN)                                                       \
    OP(Record, wipe, ACC_SERVER_ONLY, (R, const Record&, target),                       \
       (D, const Record&, restore_stock, false))                                        \
    /* the owner's cabinet summary: the shop's figures and its customers' debts */      \
    OP(Record, cabinet_payload, ACC_ADMIN, (D, int64_t, days, CABINET_DAYS))            \
    /* backups */                                                                       \
    OP(std::string, extra_backup_dir, ACC_ANY)                                          \
    OP(std::string, backup, ACC_ADMIN, (D, bool, force, false))
