// Backups and service tools: removing a sale for good, counting and wiping data groups, and
// the backups.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#include <optional>
#include <utility>

#include "store/ai_query.h"
#include "store/cabinet.h"

namespace varokan {
// An outcome told in one message: (success, message).
using OkText = std::pair<bool, std::string>;
}  // namespace varokan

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
    OP(std::string, backup, ACC_ADMIN, (D, bool, force, false))                        \
    /* a copy's summary, a restore and the extra copy name files of the computer that */ \
    /* holds the database: never for another computer */                               \
    OP(Record, backup_info, ACC_SERVER_ONLY, (R, const std::string&, path))             \
    OP(std::optional<std::string>, restore_backup, ACC_SERVER_ONLY,                     \
       (R, const std::string&, path))                                                   \
    OP(OkText, copy_backup_extra, ACC_SERVER_ONLY,                                      \
       (D, const std::optional<std::string>&, path, std::nullopt))                  \
    /* the maker's notice of an unpaid amount, for the administrator's maker panel */   \
    OP(Record, vr_debt, ACC_ADMIN)                                                      \
    /* the question window: the schema text for the AI relay, the relay's read-only */  \
    /* query, and the built-in engine's answer */                                       \
    OP(std::string, ai_schema, ACC_SECTION("reports", "rep_sales"))                     \
    OP(Record, ai_run, ACC_SECTION("reports", "rep_sales"), (D, const Record&, sql, nullptr), \
       (D, int64_t, max_rows, AI_DEFAULT_ROWS))                                         \
    OP(Record, ai_local, ACC_SECTION("reports", "rep_sales"), (R, const Record&, q),   \
       (D, const Record&, ctx, nullptr))
