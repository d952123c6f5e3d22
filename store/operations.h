// The store's public operations: the one list from which the store interface, the audit
// wrappers, the LAN dispatch table and the forwarding client are made. An operation added
// here exists in all of them.
//
// OP(result, name, access, parameters...) is an operation of a store object;
// SOP(result, name, access, parameters...) needs no store object (computed anywhere).
// A parameter is (R, type, name) or (D, type, name, default).
//
// Access says who may call the operation from another computer:
//   ACC_ANY          any logged-in user
//   ACC_ADMIN        administrators only
//   ACC_SERVER_ONLY  nobody: it runs only on the computer that holds the database
#pragma once

#define VAROKAN_STORE_OPERATIONS(OP, SOP)                                                      \
    /* database core */                                                                        \
    OP(void, close, ACC_SERVER_ONLY)                                                           \
    OP(bool, external_change, ACC_ANY)                                                         \
    OP(void, set_meta, ACC_ANY, (R, const std::string&, key), (R, const Record&, value))        \
    OP(Record, get_meta, ACC_ANY, (R, const std::string&, key),                                \
       (D, const Record&, default_, nullptr))                                                  \
    OP(Record, get_settings, ACC_ANY)                                                          \
    OP(Texts, receipt_templates, ACC_ANY)                                                      \
    OP(std::string, receipt_template, ACC_ANY)                                                 \
    OP(std::optional<std::string>, save_settings, ACC_ADMIN, (R, const Record&, data))         \
    OP(bool, is_configured, ACC_ANY)                                                           \
    OP(int64_t, set_logo, ACC_ADMIN, (D, const std::optional<std::string>&, path, std::nullopt), \
       (D, const Bytes&, data, Bytes{}))                                                       \
    OP(Bytes, logo_png, ACC_ANY)                                                               \
    OP(Record, logo_cfg, ACC_ANY)                                                              \
    /* product catalogue */                                                                    \
    OP(Records, archived_products, ACC_ANY)                                                    \
    OP(Record, quick_product_info, ACC_ANY, (R, const std::string&, pid))                      \
    OP(std::string, add_product, ACC_ANY, (R, const Record&, p))                               \
    OP(Texts, product_categories, ACC_ANY)                                                     \
    SOP(std::string, category_key, ACC_ANY, (R, const Record&, name))                          \
    OP(std::string, add_product_category, ACC_ANY, (R, const Record&, name))                   \
    OP(Record, product_suppliers, ACC_ANY)                                                     \
    OP(bool, set_product_unit, ACC_ANY, (R, const std::string&, pid), (R, const Record&, unit)) \
    OP(void, set_vat_eligible, ACC_ANY, (R, const Record&, ids), (R, const Record&, value))     \
    OP(void, set_discount_eligible, ACC_ANY, (R, const Record&, ids),                          \
       (R, const Record&, value))                                                              \
    OP(Texts, used_product_ids, ACC_ANY)                                                       \
    OP(Records, recent_received_ids, ACC_ANY, (D, double, days, 7))                            \
    OP(void, delete_product, ACC_ANY, (R, const std::string&, pid))                            \
    OP(bool, product_has_moves, ACC_ANY, (R, const Record&, pid))                              \
    SOP(std::string, parse_expiry, ACC_ANY, (R, const Record&, text))                          \
    OP(Records, expiring_products, ACC_ANY, (D, const Record&, days, 3))                       \
    OP(Record, reorder_list, ACC_ANY)                                                          \
    OP(Record, product_delta, ACC_ANY, (R, const Record&, since))                              \
    OP(Record, similar_categories, ACC_ANY)                                                    \
    OP(int64_t, merge_categories, ACC_ANY, (R, const Record&, target),                         \
       (R, const Record&, sources))                                                            \
    OP(int64_t, rename_category, ACC_ANY, (R, const Record&, old),                             \
       (R, const Record&, new_))                                                               \
    OP(Record, supplier_products, ACC_ANY, (R, const std::string&, sid))                       \
    OP(int64_t, set_products_supplier, ACC_ANY, (R, const Record&, pids),                      \
       (R, const Record&, supplier_id))                                                        \
    OP(void, update_product, ACC_ANY, (R, const std::string&, pid), (R, const Record&, patch))  \
    OP(int64_t, set_products_category, ACC_ANY, (R, const Record&, pids),                      \
       (R, const Record&, category))                                                           \
    OP(int64_t, archive_products, ACC_ANY, (R, const Record&, pids))                           \
    OP(CountAndTexts, restore_products, ACC_ANY, (R, const Record&, pids))                     \
    OP(TwoTextLists, delete_unused_products, ACC_ANY, (R, const Record&, pids))                \
    OP(std::optional<Bytes>, product_image_get, ACC_ANY, (R, const Record&, pid))              \
    OP(void, product_image_set, ACC_ANY, (R, const std::string&, pid), (R, const Bytes&, data)) \
    /* sales and pricing */                                                                    \
    OP(std::optional<std::string>, admin_delete_sale, ACC_ADMIN, (R, const std::string&, sale_id)) \
    OP(Record, promo_settings, ACC_ANY)                                                        \
    OP(std::optional<std::string>, save_promo, ACC_ANY, (R, const Record&, active),            \
       (R, const Record&, pct))                                                                \
    OP(double, promo_pct, ACC_ANY)                                                             \
    OP(Record, bonus_settings, ACC_ANY)                                                        \
    OP(std::optional<std::string>, save_bonus_settings, ACC_ANY,                               \
       (D, const Record&, customer_pct, nullptr), (D, const Record&, customer_min, nullptr),   \
       (D, const Record&, cashier_pct, nullptr))                                               \
    OP(double, customer_bonus_pct, ACC_ANY)                                                    \
    OP(double, cashier_bonus_pct, ACC_ANY)                                                     \
    OP(Record, cat_rules, ACC_ANY)                                                             \
    OP(bool, set_cat_rule, ACC_ANY, (R, const Record&, cat), (D, const Record&, disc, 0.0),    \
       (D, const Record&, bonus, 0.0))                                                         \
    OP(Record, seller_bonus_items, ACC_ANY)                                                    \
    OP(bool, set_seller_bonus_item, ACC_ANY, (R, const Record&, pid),                          \
       (D, const std::string&, kind, "pct"), (D, const Record&, value, 0.0))                   \
    OP(TwoAmounts, calc_bonuses, ACC_ANY, (R, double, total), (R, bool, has_customer),         \
       (D, const Record&, base, nullptr), (D, const Record&, lines, nullptr))                  \
    SOP(Records, bonus_lines, ACC_ANY, (R, const Record&, items),                              \
        (D, const Record&, products, nullptr))                                                 \
    OP(double, bonus_base, ACC_ANY, (R, const Record&, items))                                 \
    OP(bool, pos_credit_on, ACC_ANY)                                                           \
    OP(bool, allow_negative_stock, ACC_ANY)                                                    \
    OP(Record, add_sale, ACC_ANY, (R, const Record&, items), (R, const Record&, total),        \
       (R, const std::string&, payment_method), (D, const Record&, cashier, "Admin"),          \
       (D, const Record&, cashier_username, nullptr), (D, const Record&, shift_id, nullptr),   \
       (D, const Record&, extra, nullptr), (D, const Record&, sale_id, nullptr),               \
       (D, const Record&, created_at, nullptr), (D, bool, offline, false))                     \
    OP(Record, sales_stats, ACC_ANY, (D, const Record&, start, nullptr),                       \
       (D, const Record&, end, nullptr), (D, const Record&, payment, nullptr),                 \
       (D, const Record&, status, nullptr), (D, const Record&, username, nullptr),             \
       (D, const Record&, q, nullptr))                                                         \
    OP(Records, query_sales, ACC_ANY, (D, const Record&, start, nullptr),                      \
       (D, const Record&, end, nullptr), (D, const Record&, payment, nullptr),                 \
       (D, const Record&, status, nullptr), (D, const Record&, username, nullptr),             \
       (D, const Record&, q, nullptr), (D, const Record&, limit, nullptr))                     \
    OP(Records, completed_sales, ACC_ANY, (D, const Record&, start, nullptr),                  \
       (D, const Record&, end, nullptr))                                                       \
    OP(Record, get_sale, ACC_ANY, (R, const Record&, sale_id))                                 \
    OP(Record, refund_shift_fallback, ACC_ANY, (R, const Record&, sale))                       \
    OP(bool, refund_sale, ACC_ANY, (R, const Record&, sale_id), (R, const Record&, by_user),   \
       (D, const Record&, reason, ""), (D, const Record&, shift_id, nullptr),                  \
       (D, const Record&, at, nullptr))                                                        \
    OP(bool, return_enabled, ACC_ANY)                                                          \
    OP(Record, partial_return, ACC_ANY, (R, const Record&, sale_id),                           \
       (R, const Record&, return_qty), (R, const Record&, by_user),                            \
       (D, const Record&, reason, ""), (D, const Record&, cashier, ""),                        \
       (D, const Record&, cashier_username, nullptr), (D, const Record&, shift_id, nullptr),   \
       (D, const Record&, new_sale_id, nullptr), (D, const Record&, at, nullptr))              \
    /* shifts and cash */                                                                      \
    OP(Records, list_shifts, ACC_ANY, (D, const Record&, status, nullptr),                     \
       (D, const Record&, username, nullptr), (D, const Record&, limit, 100))                  \
    OP(Record, open_shift_for, ACC_ANY, (R, const Record&, username))                          \
    OP(Record, open_shift, ACC_ANY, (R, const Record&, username), (R, const Record&, full_name), \
       (R, const Record&, opening_cash), (D, const Record&, shift_id, nullptr),                \
       (D, const Record&, opened_at, nullptr))                                                 \
    OP(Record, shift_summary, ACC_ANY, (R, const Record&, shift))                              \
    OP(Record, add_cash_in, ACC_ANY, (R, const Record&, shift_id), (R, const Record&, amount), \
       (D, const Record&, who, ""), (D, const Record&, note, ""), (D, const Record&, user, ""), \
       (D, const Record&, username, ""), (D, const Record&, created_at, nullptr),              \
       (D, const Record&, cid, nullptr))                                                       \
    OP(Records, list_cash_in, ACC_ANY, (R, const Record&, shift_id))                           \
    OP(Record, close_shift, ACC_ANY, (R, const Record&, shift_id),                             \
       (R, const Record&, counted_cash), (D, const Record&, closed_at, nullptr))               \
    OP(Record, add_expense, ACC_ANY, (R, const Record&, category), (R, const Record&, amount), \
       (D, const Record&, method, "Nəğd"), (D, const Record&, note, ""),                      \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                         \
       (D, const Record&, created_at, nullptr), (D, const Record&, party, ""),                 \
       (D, const Record&, shift_id, nullptr), (D, bool, from_safe, false))                     \
    OP(Records, list_expenses, ACC_ANY, (D, const Record&, start, nullptr),                    \
       (D, const Record&, end, nullptr), (D, const Record&, category, nullptr),               \
       (D, const Record&, q, nullptr), (D, const Record&, limit, 500))                         \
    OP(Record, get_expense, ACC_ANY, (R, const Record&, eid))                                  \
    OP(Record, update_expense, ACC_ANY, (R, const Record&, eid), (R, const Record&, category), \
       (R, const Record&, amount), (D, const Record&, method, "Nəğd"),                        \
       (D, const Record&, note, ""), (D, const Record&, party, ""),                            \
       (D, const Record&, by_user, ""))                                                        \
    OP(Record, delete_expense, ACC_ANY, (R, const Record&, eid))                               \
    OP(Record, expense_summary, ACC_ANY, (D, const Record&, start, nullptr),                   \
       (D, const Record&, end, nullptr))                                                       \
    OP(Record, expense_categories, ACC_ANY)                                                    \
    OP(Record, add_expense_category, ACC_ANY, (R, const Record&, name))                        \
    OP(Record, expense_parties, ACC_ANY, (D, const Record&, category, nullptr))                \
    OP(Record, sellers, ACC_ANY)                                                               \
    OP(Record, save_sellers, ACC_ANY, (R, const Record&, names))                               \
    OP(Record, seller_bonus_unpaid, ACC_ANY)                                                   \
    OP(Record, seller_bonus_pay, ACC_ANY, (R, const Record&, name), (D, const Record&, user, ""), \
       (D, const Record&, amount, nullptr))                                                    \
    OP(Record, seller_bonus_payouts, ACC_ANY, (D, const Record&, limit, 50))                   \
    OP(Record, safe_balance, ACC_ANY, (D, const Record&, before, nullptr))                     \
    OP(Record, safe_add, ACC_ANY, (R, const Record&, kind), (R, const Record&, amount),        \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                             \
       (D, const Record&, username, ""))                                                       \
    OP(Record, safe_from_shift, ACC_ANY, (R, const Record&, shift_id),                         \
       (R, const Record&, amount), (D, const Record&, user, ""),                               \
       (D, const Record&, username, ""), (D, const Record&, at, nullptr))                      \
    OP(Record, safe_delete, ACC_ANY, (R, const Record&, mid))                                  \
    OP(Record, safe_report, ACC_ANY, (D, const Record&, start, nullptr),                       \
       (D, const Record&, end, nullptr))                                                       \
    OP(Record, shifts_not_in_safe, ACC_ANY, (D, const Record&, days, 14))                      \
    /* customers and gift cards (the parts sales rely on) */                                   \
    OP(Record, get_customer, ACC_ANY, (R, const Record&, cid))                                 \
    OP(double, customer_debt, ACC_ANY, (R, const Record&, cid))                                \
    OP(Record, gift_get, ACC_ANY, (R, const Record&, code))                                    \
    /* suppliers (goods receiving) */                                                          \
    OP(Record, get_supplier, ACC_ANY, (R, const Record&, sid))                                 \
    /* users, rights and audit */                                                              \
    OP(void, clear_logo, ACC_ADMIN)                                                            \
    OP(bool, feature, ACC_ANY, (R, const std::string&, name))                                  \
    OP(Record, service_toggles, ACC_ANY)                                                       \
    OP(void, set_actor, ACC_ANY, (D, const std::string&, username, ""),                        \
       (D, const std::string&, full_name, ""))                                                 \
    OP(void, audit, ACC_ANY, (R, const std::string&, action), (D, const Record&, details, ""))  \
    OP(std::optional<std::string>, delete_sale, ACC_ADMIN, (R, const Record&, sale_id),        \
       (D, bool, restore_stock, false))                                                        \
    /* barcodes and scales */                                                                  \
    OP(Record, scale_format, ACC_ANY)                                                          \
    OP(Record, apply_scale_format, ACC_ANY)                                                    \
    OP(std::string, scale_mode, ACC_ANY)                                                       \
    /* backups */                                                                              \
    OP(std::string, extra_backup_dir, ACC_ANY)                                                 \
    OP(std::string, backup, ACC_ANY, (D, bool, force, false))
