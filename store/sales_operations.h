// Sales and pricing: promotions, bonus rules, selling, reading and returning sales.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

// Applies one of two macros handed in by the user, OP or SOP, to each sale and pricing operation,
// so one list can be expanded into different code. An entry gives the result type, the name, the
// access rule and then the parameters in call order, those of three items before those of four,
// whose last item is a value such as "Admin" for cashier. The add_sale entry repeats the types and
// order of DataStore::add_sale, so the two must change together. Each line but the last needs its
// trailing backslash, and a // comment inside would swallow the lines joined after it.
#define VAROKAN_SALES_OPERATIONS(OP, SOP)                                                          \
    OP(std::optional<std::string>, admin_delete_sale, ACC_ADMIN, (R, const std::string&, sale_id)) \
    OP(Record, promo_settings, ACC_ANY)                                                            \
    OP(std::optional<std::string>, save_promo, ACC_ADMIN, (R, const Record&, active),              \
       (R, const Record&, pct))                                                                    \
    OP(double, promo_pct, ACC_ANY)                                                                 \
    OP(Record, bonus_settings, ACC_ANY)                                                            \
    OP(std::optional<std::string>, save_bonus_settings, ACC_ADMIN,                                 \
       (D, const Record&, customer_pct, nullptr), (D, const Record&, customer_min, nullptr),       \
       (D, const Record&, cashier_pct, nullptr))                                                   \
    OP(double, customer_bonus_pct, ACC_ANY)                                                        \
    OP(double, cashier_bonus_pct, ACC_ANY)                                                         \
    OP(Record, cat_rules, ACC_ANY)                                                                 \
    OP(bool, set_cat_rule, ACC_ADMIN, (R, const Record&, cat), (D, const Record&, disc, 0.0),      \
       (D, const Record&, bonus, 0.0))                                                             \
    OP(Record, seller_bonus_items, ACC_ANY)                                                        \
    OP(bool, set_seller_bonus_item, ACC_SECTION("products"), (R, const Record&, pid),              \
       (D, const std::string&, kind, "pct"), (D, const Record&, value, 0.0))                       \
    OP(TwoAmounts, calc_bonuses, ACC_ANY, (R, double, total), (R, bool, has_customer),             \
       (D, const Record&, base, nullptr), (D, const Record&, lines, nullptr))                      \
    SOP(Records, bonus_lines, ACC_ANY, (R, const Record&, items),                                  \
        (D, const Record&, products, nullptr))                                                     \
    OP(double, bonus_base, ACC_ANY, (R, const Record&, items))                                     \
    OP(bool, pos_credit_on, ACC_ANY)                                                               \
    OP(bool, allow_negative_stock, ACC_ANY)                                                        \
    OP(Record, add_sale, ACC_SECTION("pos", "frontoffice"),                                        \
       (R, const Record&, items), (R, const Record&, total),                                       \
       (R, const std::string&, payment_method), (D, const Record&, cashier, "Admin"),              \
       (D, const Record&, cashier_username, nullptr), (D, const Record&, shift_id, nullptr),       \
       (D, const Record&, extra, nullptr), (D, const Record&, sale_id, nullptr),                   \
       (D, const Record&, created_at, nullptr), (D, bool, offline, false))                         \
    OP(Record, sales_stats, ACC_ANY, (D, const Record&, start, nullptr),                           \
       (D, const Record&, end, nullptr), (D, const Record&, payment, nullptr),                     \
       (D, const Record&, status, nullptr), (D, const Record&, username, nullptr),                 \
       (D, const Record&, q, nullptr))                                                             \
    OP(Records, query_sales, ACC_ANY, (D, const Record&, start, nullptr),                          \
       (D, const Record&, end, nullptr), (D, const Record&, payment, nullptr),                     \
       (D, const Record&, status, nullptr), (D, const Record&, username, nullptr),                 \
       (D, const Record&, q, nullptr), (D, const Record&, limit, nullptr))                         \
    OP(Records, completed_sales, ACC_ANY, (D, const Record&, start, nullptr),                      \
       (D, const Record&, end, nullptr))                                                           \
    OP(Record, get_sale, ACC_ANY, (R, const Record&, sale_id))                                     \
    OP(Record, refund_shift_fallback, ACC_ANY, (R, const Record&, sale))                           \
    OP(bool, refund_sale, ACC_RETURN, (R, const Record&, sale_id), (R, const Record&, by_user),       \
       (D, const Record&, reason, ""), (D, const Record&, shift_id, nullptr),                      \
       (D, const Record&, at, nullptr))                                                            \
    OP(bool, return_enabled, ACC_ANY)                                                              \
    OP(Record, partial_return, ACC_RETURN, (R, const Record&, sale_id),                               \
       (R, const Record&, return_qty), (R, const Record&, by_user),                                \
       (D, const Record&, reason, ""), (D, const Record&, cashier, ""),                            \
       (D, const Record&, cashier_username, nullptr), (D, const Record&, shift_id, nullptr),       \
       (D, const Record&, new_sale_id, nullptr), (D, const Record&, at, nullptr))
