// The store's public operations: the one list from which the store interface, the audit
// wrappers, the LAN dispatch table and the forwarding client are made. An operation added
// here exists in all of them.
//
// OP(result, name, access, parameters...) is an operation of a store object;
// SOP(result, name, access, parameters...) needs no store object (computed anywhere).
// A parameter is (R, type, name) or (D, type, name, default).
//
// Access says who may call the operation from another computer:
//   ACC_PUBLIC         anyone who reaches the server, before logging in (the login itself)
//   ACC_ANY            any logged-in user
//   ACC_SELF_OR_ADMIN  the user named by the first argument, or an administrator
//   ACC_ADMIN          administrators only
//   ACC_SERVER_ONLY    nobody: it runs only on the computer that holds the database
#pragma once

#define VAROKAN_STORE_OPERATIONS(OP, SOP)                                                      \
    /* database core */                                                                        \
    OP(void, close, ACC_SERVER_ONLY)                                                           \
    OP(bool, external_change, ACC_ANY)                                                         \
    OP(void, set_meta, ACC_ANY, (R, const std::string&, key), (R, const Record&, value))        \
    OP(Record, get_meta, ACC_ANY, (R, const std::string&, key),                                \
       (D, const Record&, default_, nullptr))                                                  \
    OP(Record, get_settings, ACC_ANY)                                                          \
    /* the maker's announcement of a newer version; the login panel shows it before any login */ \
    OP(Record, update_available, ACC_PUBLIC)                                                   \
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
    /* customers, loyalty and gift cards */ \
    OP(Record, find_customers, ACC_ANY, (D, const Record&, q, ""), (D, const Record&, limit, 30)) \
    SOP(Record, parse_birthday, ACC_ANY, (R, const Record&, text)) \
    SOP(Record, birthday_text, ACC_ANY, (R, const Record&, bday)) \
    OP(Record, birthdays_between, ACC_ANY, (D, const Record&, days_ahead, 0)) \
    OP(Record, bday_mark_sent, ACC_ANY, (R, const Record&, cid)) \
    OP(Record, bday_sent_on, ACC_ANY, (R, const Record&, cid), (R, const Record&, birthday_date)) \
    OP(Record, bday_coupon_of, ACC_ANY, (R, const Record&, cid), (R, const Record&, since)) \
    OP(Record, bday_stats, ACC_ANY, (R, const Record&, month_start)) \
    OP(Record, birthdays_today, ACC_ANY) \
    OP(Record, create_bday_coupon, ACC_ANY, (R, const Record&, cid), (R, const Record&, name), (R, const Record&, pct), (R, const Record&, days), (D, const Record&, kind, "discount")) \
    OP(Record, find_coupon, ACC_ANY, (R, const Record&, code)) \
    OP(Record, use_coupon, ACC_ANY, (R, const Record&, code), (R, const Record&, sale_id)) \
    OP(Record, create_winback_coupon, ACC_ANY, (R, const Record&, cid), (R, const Record&, name), (R, const Record&, pct), (R, const Record&, days)) \
    OP(Record, winback_mark_sent, ACC_ANY, (R, const Record&, cid), (D, const Record&, kind, "lapsed")) \
    OP(Record, winback_sent_map, ACC_ANY, (D, const Record&, kind, "lapsed")) \
    OP(Record, lapsed_customers, ACC_ANY, (R, const Record&, days), (D, const Record&, min_visits, 1)) \
    OP(Record, bonus_holders, ACC_ANY, (D, const Record&, min_bonus, 1.0)) \
    OP(Record, winback_stats, ACC_ANY, (R, const Record&, since)) \
    OP(Record, came_back, ACC_ANY, (R, const Record&, cid), (R, const Record&, since_iso)) \
    SOP(Record, local_phone, ACC_ANY, (R, const Record&, phone)) \
    OP(Record, add_customer, ACC_ANY, (R, const Record&, name), (R, const Record&, phone), (D, const Record&, birthday, ""), (D, const Record&, wholesale, 0)) \
    OP(Record, customer_last_prices, ACC_ANY, (R, const Record&, cid)) \
    OP(Record, wholesale_price_for, ACC_ANY, (R, const Record&, product), (D, const Record&, last, nullptr)) \
    OP(Record, set_customer_opening_debt, ACC_ANY, (R, const Record&, cid), (R, const Record&, amount), (D, const Record&, note, "Keçmiş proqramdan köçürülən borc"), (D, const Record&, user, ""), (D, const Record&, username, "")) \
    SOP(Record, gift_norm, ACC_ANY, (R, const Record&, code)) \
    SOP(Record, gift_looks, ACC_ANY, (R, const Record&, code)) \
    OP(Record, wish_add, ACC_ANY, (R, const Record&, name), (D, const Record&, note, ""), (D, const Record&, by_user, "")) \
    OP(Record, wish_list, ACC_ANY) \
    OP(Record, wish_count, ACC_ANY) \
    OP(Record, wish_delete, ACC_ANY, (R, const Record&, ids)) \
    OP(Record, gift_expiry_months, ACC_ANY) \
    OP(Record, gift_create, ACC_ANY, (R, const Record&, nominal), (D, const Record&, count, 1), (D, const Record&, user, "")) \
    OP(Record, gift_sell, ACC_ANY, (R, const Record&, code), (R, const Record&, method), (D, const Record&, customer_name, ""), (D, const Record&, customer_phone, ""), (D, const Record&, customer_id, nullptr), (D, const Record&, shift_id, nullptr), (D, const Record&, user, ""), (D, const Record&, note, "")) \
    OP(Record, gift_unsell, ACC_ANY, (R, const Record&, code), (D, const Record&, shift_id, nullptr), (D, const Record&, user, ""), (D, const Record&, method, nullptr)) \
    OP(Record, gift_void, ACC_ANY, (R, const Record&, code), (D, const Record&, user, "")) \
    OP(Record, gift_list, ACC_ANY, (D, const Record&, status, nullptr), (D, const Record&, q, ""), (D, const Record&, limit, 2000)) \
    OP(Record, gift_moves, ACC_ANY, (R, const Record&, code)) \
    OP(Record, gift_stats, ACC_ANY) \
    OP(Record, reserve_create, ACC_ANY, (R, const Record&, product_id), (R, const Record&, qty), (R, const Record&, customer_name), (D, const Record&, phone, ""), (D, const Record&, deposit, 0.0), (D, const Record&, method, "Nəğd"), (D, const Record&, until, ""), (D, const Record&, note, ""), (D, const Record&, customer_id, nullptr), (D, const Record&, shift_id, nullptr), (D, const Record&, user, ""), (D, const Record&, username, "")) \
    OP(Record, reservations, ACC_ANY, (D, const Record&, status, nullptr), (D, const Record&, product_id, nullptr)) \
    OP(Record, reserved_map, ACC_ANY) \
    OP(Record, reserve_close, ACC_ANY, (R, const Record&, rid), (R, const Record&, action), (D, const Record&, shift_id, nullptr), (D, const Record&, sale_id, nullptr), (D, const Record&, user, ""), (D, const Record&, username, ""), (D, const Record&, returned, 0.0)) \
    OP(Record, list_customers, ACC_ANY, (D, const Record&, q, "")) \
    OP(Record, customer_stats, ACC_ANY, (R, const Record&, cid)) \
    OP(Record, customer_sales, ACC_ANY, (R, const Record&, cid), (D, const Record&, limit, 200)) \
    OP(Record, update_customer, ACC_ANY, (R, const Record&, cid), (R, const Record&, name), (R, const Record&, phone), (D, const Record&, birthday, nullptr), (D, const Record&, wholesale, nullptr)) \
    OP(Record, set_customer_credit_limit, ACC_ANY, (R, const Record&, cid), (R, const Record&, limit)) \
    OP(Record, notes_list, ACC_ANY) \
    OP(Record, note_save, ACC_ANY, (R, const Record&, note)) \
    OP(Record, note_delete, ACC_ANY, (R, const Record&, nid)) \
    OP(Record, debtors, ACC_ANY) \
    OP(Record, add_customer_payment, ACC_ANY, (R, const Record&, cid), (R, const Record&, amount), (D, const Record&, method, "Nəğd"), (D, const Record&, note, ""), (D, const Record&, user, ""), (D, const Record&, username, ""), (D, const Record&, shift_id, nullptr), (D, const Record&, pay_id, nullptr), (D, const Record&, created_at, nullptr), (D, const Record&, to_safe, false)) \
    OP(Record, delete_customer_payment, ACC_ANY, (R, const Record&, pid)) \
    OP(Record, customer_ledger, ACC_ANY, (R, const Record&, cid)) \
    OP(Record, set_customer_bonus, ACC_ANY, (R, const Record&, cid), (R, const Record&, value)) \
    OP(Record, deactivate_customer, ACC_ANY, (R, const Record&, cid)) \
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
    /* users, rights, codes and service tools */ \
    OP(Record, set_service_toggles, ACC_ADMIN, (R, const Record&, views), (R, const Record&, features)) \
    OP(Record, authenticate, ACC_PUBLIC, (R, const Record&, username), (R, const Record&, password)) \
    OP(Record, verify_user_password, ACC_ANY, (R, const Record&, username), (R, const Record&, password)) \
    OP(Record, change_password, ACC_SELF_OR_ADMIN, (R, const Record&, username), (R, const Record&, new_password), (D, const Record&, must_change, false)) \
    OP(Record, roles_config, ACC_ANY) \
    OP(Record, all_roles, ACC_ANY) \
    OP(Record, role_base, ACC_ANY, (R, const Record&, role)) \
    OP(Record, role_views, ACC_ANY, (R, const Record&, role)) \
    OP(Record, save_role, ACC_ADMIN, (R, const Record&, name), (R, const Record&, base), (R, const Record&, views), (D, const Record&, old_name, nullptr)) \
    OP(Record, reset_role, ACC_ADMIN, (R, const Record&, name)) \
    OP(Record, delete_role, ACC_ADMIN, (R, const Record&, name)) \
    OP(Record, rename_user, ACC_ADMIN, (R, const Record&, old), (R, const Record&, new_)) \
    OP(Record, list_users, ACC_ANY) \
    OP(Record, get_user, ACC_ANY, (R, const Record&, username)) \
    SOP(Record, validate_password, ACC_ANY, (R, const Record&, pw)) \
    OP(Record, add_user, ACC_ADMIN, (R, const Record&, username), (R, const Record&, password), (R, const Record&, role), (R, const Record&, full_name)) \
    OP(Record, update_user, ACC_ADMIN, (R, const Record&, username), (R, const Record&, full_name), (R, const Record&, role)) \
    OP(Record, set_active, ACC_ADMIN, (R, const Record&, username), (R, const Record&, active)) \
    OP(Record, user_perms, ACC_ANY, (R, const Record&, username)) \
    OP(Record, set_user_perms, ACC_ADMIN, (R, const Record&, username), (R, const Record&, perms)) \
    OP(Record, delete_receipt, ACC_ADMIN, (R, const Record&, rid), (D, const Record&, restore_stock, true)) \
    OP(Record, update_payment, ACC_ADMIN, (R, const Record&, pid), (D, const Record&, amount, nullptr), (D, const Record&, method, nullptr), (D, const Record&, note, nullptr)) \
    OP(Record, delete_payment, ACC_ADMIN, (R, const Record&, pid)) \
    OP(Record, delete_supplier, ACC_ADMIN, (R, const Record&, sid), (D, const Record&, force, false)) \
    OP(Record, wipe, ACC_SERVER_ONLY, (R, const Record&, target), (D, const Record&, restore_stock, false)) \
    OP(Record, counts, ACC_ADMIN) \
    OP(Record, list_documents, ACC_ANY, (D, const Record&, start, nullptr), (D, const Record&, end, nullptr), (D, const Record&, doc_type, nullptr), (D, const Record&, q, nullptr), (D, const Record&, limit, 300)) \
    OP(Record, user_terminal, ACC_ANY, (R, const Record&, username)) \
    OP(Record, set_user_terminal, ACC_ADMIN, (R, const Record&, username), (R, const Record&, terminal)) \
    OP(Record, set_return_code, ACC_ADMIN, (R, const Record&, code)) \
    OP(Record, check_return_code, ACC_ANY, (R, const Record&, code)) \
    OP(Record, check_return_attempt, ACC_ANY, (R, const Record&, code)) \
    OP(Record, set_pos_code, ACC_ADMIN, (R, const Record&, kind), (R, const Record&, code)) \
    OP(Record, pos_code_set, ACC_ANY, (R, const Record&, kind)) \
    OP(Record, check_pos_code, ACC_ANY, (R, const Record&, kind), (R, const Record&, code)) \
    OP(Record, new_admin_card, ACC_ADMIN) \
    OP(Record, list_audit, ACC_ADMIN, (D, const Record&, start, nullptr), (D, const Record&, end, nullptr), (D, const Record&, q, nullptr), (D, const Record&, action, nullptr), (D, const Record&, username, nullptr), (D, const Record&, limit, 1000)) \
    OP(Record, audit_actions, ACC_ADMIN) \
    /* barcodes and scales */                                                                  \
    OP(Record, scale_format, ACC_ANY)                                                          \
    OP(Record, apply_scale_format, ACC_ANY)                                                    \
    OP(std::string, scale_mode, ACC_ANY)                                                       \
    /* backups */                                                                              \
    OP(std::string, extra_backup_dir, ACC_ANY)                                                 \
    OP(std::string, backup, ACC_ANY, (D, bool, force, false))
