// The restaurant store's own public operations, beside the common list of store/operations.h
// and written the same way (OP / SOP entries, parameters and access kinds as explained
// there). From it come the restaurant interface, its methods on RestoranStore and the LAN
// dispatch entries that the server adds when its store is a RestoranStore.
#pragma once

#define VAROKAN_RESTAURANT_OPERATIONS(OP, SOP)                                                   \
    /* product kinds and the catalogue by kind */                                                \
    SOP(std::string, rs_kind_of, ACC_ANY, (R, const Record&, p))                                 \
    OP(Records, rs_products, ACC_ANY, (D, const Record&, kind, nullptr))                         \
    OP(Record, rs_kind_counts, ACC_ANY)                                                          \
    OP(Texts, rs_categories, ACC_ANY, (D, const Record&, kind, nullptr))                         \
    OP(Records, rs_recipe_owners, ACC_ANY)                                                       \
    /* recipes and what they cost */                                                             \
    OP(bool, rs_has_recipe, ACC_ANY, (R, const std::string&, pid))                               \
    OP(Record, rs_unit_costs, ACC_ANY)                                                           \
    OP(int64_t, rs_recalc_costs, ACC_ANY)                                                        \
    OP(Records, rs_recipe, ACC_ANY, (R, const std::string&, pid))                                \
    OP(double, rs_save_recipe, ACC_ANY, (R, const std::string&, pid), (R, const Record&, items), \
       (D, const Record&, yield_qty, 1))                                                         \
    /* saving, removing and converting products */                                               \
    OP(std::string, rs_save_product, ACC_ANY, (R, const Record&, data),                          \
       (D, const Record&, pid, nullptr))                                                         \
    OP(Texts, rs_used_in, ACC_ANY, (R, const std::string&, pid))                                 \
    OP(std::string, rs_remove_product, ACC_ANY, (R, const std::string&, pid))                    \
    OP(int64_t, rs_make_goods, ACC_ANY, (R, const Record&, pids))                                \
    /* the restaurant's rules; changing them is the administrator's, like the shop settings */   \
    OP(double, rs_target_fc, ACC_ANY)                                                            \
    OP(Record, rs_settings, ACC_ANY)                                                             \
    OP(void, rs_save_settings, ACC_ADMIN, (R, const Record&, service_pct),                       \
       (R, const Record&, allow_negative), (D, const Record&, target_fc, nullptr))               \
    VAROKAN_RESTAURANT_REPORT_OPERATIONS(OP, SOP)

// The restaurant's reports: stock movement and a product's history, sales, cash shifts and
// the home page figures. They only read; like the retail reports, any logged-in user may
// ask for them.
#define VAROKAN_RESTAURANT_REPORT_OPERATIONS(OP, SOP)                                            \
    OP(Records, rs_report_stock, ACC_ANY, (R, const Record&, start), (R, const Record&, end))    \
    OP(Records, rs_stock_history, ACC_ANY, (R, const std::string&, pid),                         \
       (R, const Record&, start), (R, const Record&, end))                                       \
    OP(Record, rs_report_sales, ACC_ANY, (R, const Record&, start), (R, const Record&, end))     \
    OP(Records, rs_report_cash, ACC_ANY, (R, const Record&, start), (R, const Record&, end))     \
    OP(Record, rs_overview, ACC_ANY)
