// The clothing store's own public operations, beside the common list of store/operations.h
// and written the same way (OP / SOP entries, parameters and access kinds as explained
// there). From it come the clothing interface, its methods on GeyimStore and the LAN dispatch
// entries that the server adds when its store is a GeyimStore.
//
// Reads are for any user; creating and extending models is goods receiving's (the clothing
// order import calls them); grids, promotions, edits, archiving and the import are the
// administrator's; the template is written on the computer that asks for it.
#pragma once

#define VAROKAN_CLOTHING_OPERATIONS(OP, SOP)                                                    \
    /* size grids and the one order of sizes */                                                 \
    OP(Records, gy_grids, ACC_ANY, (D, bool, active_only, false))                               \
    OP(void, gy_save_grid, ACC_ADMIN, (R, const std::string&, code),                            \
       (D, const Record&, active, nullptr), (D, const Record&, sizes, nullptr))                 \
    OP(Texts, gy_size_order, ACC_ANY, (R, const std::string&, grid))                            \
    OP(Texts, gy_sizes_sorted, ACC_ANY, (R, const std::string&, grid),                          \
       (D, const Record&, sizes, nullptr))                                                      \
    /* models and their variants */                                                             \
    OP(std::string, gy_create_model, ACC_SECTION("receiving"), (R, const Record&, data))        \
    OP(Record, gy_find_model, ACC_ANY, (R, const Record&, name))                                \
    /* a list of {color, size, product_id}: the active variants after the cells were made */    \
    OP(Records, gy_ensure_variants, ACC_SECTION("receiving"), (R, const std::string&, mid),     \
       (R, const Record&, pairs))                                                               \
    OP(int64_t, gy_add_variants, ACC_SECTION("receiving"), (R, const std::string&, mid),        \
       (D, const Record&, colors, nullptr), (D, const Record&, sizes, nullptr))                 \
    OP(void, gy_update_model, ACC_ADMIN, (R, const std::string&, mid), (R, const Record&, data)) \
    OP(void, gy_archive_model, ACC_ADMIN, (R, const std::string&, mid))                         \
    OP(Records, gy_models, ACC_ANY, (D, const Record&, q, ""), (D, const Record&, category, "")) \
    OP(Record, gy_model, ACC_ANY, (R, const std::string&, mid))                                 \
    OP(Record, gy_variant_map, ACC_ANY)                                                         \
    OP(Texts, gy_brands, ACC_ANY)                                                               \
    OP(Texts, gy_categories, ACC_ANY)                                                           \
    /* models from a spreadsheet: a file of this computer at `path`, or the bytes a LAN */      \
    /* client sends with the name of its file (for the file's kind) */                          \
    OP(Record, gy_import_xlsx, ACC_ADMIN, (R, const std::string&, path),                        \
       (D, const Record&, user, nullptr), (D, const Record&, username, ""),                     \
       (D, bool, dry_run, false), (D, const Bytes&, data, Bytes{}),                             \
       (D, const std::string&, filename, ""))                                                   \
    OP(void, gy_xlsx_template, ACC_SERVER_ONLY, (R, const std::string&, path))                  \
    /* seasonal promotions */                                                                   \
    OP(Records, gy_promos, ACC_ANY)                                                             \
    OP(Records, gy_active_promos, ACC_ANY)                                                      \
    OP(std::string, gy_save_promo, ACC_ADMIN, (R, const Record&, data),                         \
       (D, const Record&, pid, nullptr))                                                        \
    OP(void, gy_delete_promo, ACC_ADMIN, (R, const std::string&, pid))                          \
    OP(void, gy_toggle_promo, ACC_ADMIN, (R, const std::string&, pid), (R, bool, active))       \
    /* exchanges: money may go back, so they take the return right */                          \
    OP(Record, gy_returnable, ACC_ANY, (R, const std::string&, sale_id))                        \
    OP(Record, gy_exchange, ACC_RETURN, (R, const Record&, new_items),                          \
       (R, const Record&, returned), (R, const Record&, total),                                 \
       (R, const std::string&, payment_method), (R, const Record&, cashier),                    \
       (R, const Record&, cashier_username), (R, const Record&, shift_id),                      \
       (D, const Record&, extra, nullptr), (D, const std::string&, orig_sale, ""))              \
    /* reports */                                                                               \
    OP(Records, gy_size_report, ACC_ANY, (R, const Record&, start), (R, const Record&, end),    \
       (D, const Record&, grid, nullptr))                                                       \
    OP(Records, gy_model_report, ACC_ANY, (R, const Record&, start), (R, const Record&, end))   \
    OP(Records, gy_slow, ACC_ANY, (D, const Record&, days, 60))
