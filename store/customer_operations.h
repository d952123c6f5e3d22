// Customers and gifts: the register, debts and payments, loyalty (birthdays, coupons,
// win-back), gift cards, reservations, the wish list and notes.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

// Lists the customer and gift operations as data: whoever expands the macro passes in OP and SOP,
// and each entry hands them a return type, a name, an access rule and its parenthesised
// parameters, so one list can yield different code. Parameter order matters, because callers pass
// arguments by position and nearly all are `const Record&`: the spreadsheet import calls
// `add_customer(name, phone, "", 1)`, and swapping birthday with wholesale here would still
// compile. Every line but the last must end in a backslash, and notes inside must be block
// comments, since a `//` comment would swallow the entries joined after it.
#define VAROKAN_CUSTOMER_OPERATIONS(OP, SOP)                                                       \
    /* the parts sales rely on */                                                                  \
    OP(Record, get_customer, ACC_ANY, (R, const Record&, cid))                                     \
    OP(double, customer_debt, ACC_ANY, (R, const Record&, cid))                                    \
    OP(Record, gift_get, ACC_ANY, (R, const Record&, code))                                        \
    /* the register, loyalty, gift cards, reservations and notes */                                \
    OP(Record, find_customers, ACC_ANY, (D, const Record&, q, ""), (D, const Record&, limit, 30))  \
    SOP(Record, parse_birthday, ACC_ANY, (R, const Record&, text))                                 \
    SOP(Record, birthday_text, ACC_ANY, (R, const Record&, bday))                                  \
    OP(Record, birthdays_between, ACC_ANY, (D, const Record&, days_ahead, 0))                      \
    OP(Record, bday_mark_sent, ACC_SECTION("pos", "customers", "dashboard"),                       \
       (R, const Record&, cid))                                                                    \
    OP(Record, bday_sent_on, ACC_ANY, (R, const Record&, cid), (R, const Record&, birthday_date))  \
    OP(Record, bday_coupon_of, ACC_ANY, (R, const Record&, cid), (R, const Record&, since))        \
    OP(Record, bday_stats, ACC_ANY, (R, const Record&, month_start))                               \
    OP(Record, birthdays_today, ACC_ANY)                                                           \
    OP(Record, create_bday_coupon, ACC_SECTION("pos", "customers", "dashboard"),                   \
       (R, const Record&, cid), (R, const Record&, name),                                          \
       (R, const Record&, pct), (R, const Record&, days), (D, const Record&, kind, "discount"))    \
    OP(Record, find_coupon, ACC_ANY, (R, const Record&, code))                                     \
    OP(Record, use_coupon, ACC_SECTION("pos"),                                                     \
       (R, const Record&, code), (R, const Record&, sale_id))                                      \
    OP(Record, create_winback_coupon, ACC_SECTION("customers", "dashboard"),                       \
       (R, const Record&, cid), (R, const Record&, name),                                          \
       (R, const Record&, pct), (R, const Record&, days))                                          \
    OP(Record, winback_mark_sent, ACC_SECTION("customers", "dashboard"), (R, const Record&, cid),  \
       (D, const Record&, kind, "lapsed"))                                                         \
    OP(Record, winback_sent_map, ACC_ANY, (D, const Record&, kind, "lapsed"))                      \
    OP(Record, lapsed_customers, ACC_ANY, (R, const Record&, days),                                \
       (D, const Record&, min_visits, 1))                                                          \
    OP(Record, bonus_holders, ACC_ANY, (D, const Record&, min_bonus, 1.0))                         \
    /* the bonus page: is it on, a customer's code, the salted hash of a phone */ \
    OP(Record, bonus_web_on, ACC_ANY)                                                              \
    OP(Record, bonus_code, ACC_ANY, (R, const Record&, cid))                                       \
    OP(Record, bonus_phone_hash, ACC_ANY, (R, const Record&, phone))                               \
    /* the list the bonus page publishes: built only where the database is */                     \
    OP(Record, bonus_web_payload, ACC_SERVER_ONLY)                                                 \
    OP(Record, winback_stats, ACC_ANY, (R, const Record&, since))                                  \
    OP(Record, came_back, ACC_ANY, (R, const Record&, cid), (R, const Record&, since_iso))         \
    SOP(Record, local_phone, ACC_ANY, (R, const Record&, phone))                                   \
    OP(Record, add_customer, ACC_SECTION("pos", "customers"),                                      \
       (R, const Record&, name), (R, const Record&, phone),                                        \
       (D, const Record&, birthday, ""), (D, const Record&, wholesale, 0))                         \
    OP(Record, customer_last_prices, ACC_ANY, (R, const Record&, cid))                             \
    OP(Record, wholesale_price_for, ACC_ANY, (R, const Record&, product),                          \
       (D, const Record&, last, nullptr))                                                          \
    OP(Record, set_customer_opening_debt, ACC_ADMIN, (R, const Record&, cid),       \
       (R, const Record&, amount), (D, const Record&, note, "Keçmiş proqramdan köçürülən borc"),   \
       (D, const Record&, user, ""), (D, const Record&, username, ""))                             \
    SOP(Record, gift_norm, ACC_ANY, (R, const Record&, code))                                      \
    SOP(Record, gift_looks, ACC_ANY, (R, const Record&, code))                                     \
    OP(Record, wish_add, ACC_SECTION("pos"),                                                       \
       (R, const Record&, name), (D, const Record&, note, ""),                                     \
       (D, const Record&, by_user, ""))                                                            \
    OP(Record, wish_list, ACC_ANY)                                                                 \
    OP(Record, wish_count, ACC_ANY)                                                                \
    OP(Record, wish_delete, ACC_SECTION("dashboard"), (R, const Record&, ids))                     \
    OP(Record, gift_expiry_months, ACC_ANY)                                                        \
    OP(Record, gift_create, ACC_ADMIN,                                                             \
       (R, const Record&, nominal), (D, const Record&, count, 1),                                  \
       (D, const Record&, user, ""))                                                               \
    OP(Record, gift_sell, ACC_SECTION("gift_cards", "pos"),                                        \
       (R, const Record&, code), (R, const Record&, method),                                       \
       (D, const Record&, customer_name, ""), (D, const Record&, customer_phone, ""),              \
       (D, const Record&, customer_id, nullptr), (D, const Record&, shift_id, nullptr),            \
       (D, const Record&, user, ""), (D, const Record&, note, ""))                                 \
    OP(Record, gift_unsell, ACC_ADMIN, (R, const Record&, code),                                   \
       (D, const Record&, shift_id, nullptr), (D, const Record&, user, ""),                        \
       (D, const Record&, method, nullptr))                                                        \
    OP(Record, gift_void, ACC_ADMIN,                                                               \
       (R, const Record&, code), (D, const Record&, user, ""))                                     \
    OP(Record, gift_list, ACC_ANY, (D, const Record&, status, nullptr), (D, const Record&, q, ""), \
       (D, const Record&, limit, 2000))                                                            \
    OP(Record, gift_moves, ACC_ANY, (R, const Record&, code))                                      \
    OP(Record, gift_stats, ACC_ANY)                                                                \
    OP(Record, reserve_create, ACC_SECTION("pos", "products", "customers"),                        \
       (R, const Record&, product_id), (R, const Record&, qty),                                    \
       (R, const Record&, customer_name), (D, const Record&, phone, ""),                           \
       (D, const Record&, deposit, 0.0), (D, const Record&, method, ::varokan::cash_text()),       \
       (D, const Record&, until, ""), (D, const Record&, note, ""),                                \
       (D, const Record&, customer_id, nullptr), (D, const Record&, shift_id, nullptr),            \
       (D, const Record&, user, ""), (D, const Record&, username, ""))                             \
    OP(Record, reservations, ACC_ANY, (D, const Record&, status, nullptr),                         \
       (D, const Record&, product_id, nullptr))                                                    \
    OP(Record, reserved_map, ACC_ANY)                                                              \
    OP(Record, reserve_close, ACC_SECTION("pos", "products", "customers"),                         \
       (R, const Record&, rid), (R, const Record&, action),                                        \
       (D, const Record&, shift_id, nullptr), (D, const Record&, sale_id, nullptr),                \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, returned, 0.0))                                                          \
    OP(Record, list_customers, ACC_ANY, (D, const Record&, q, ""))                                 \
    OP(Record, customer_stats, ACC_ANY, (R, const Record&, cid))                                   \
    OP(Record, customer_sales, ACC_ANY, (R, const Record&, cid), (D, const Record&, limit, 200))   \
    OP(Record, update_customer, ACC_SECTION("pos", "customers"),                                   \
       (R, const Record&, cid), (R, const Record&, name),                                          \
       (R, const Record&, phone), (D, const Record&, birthday, nullptr),                           \
       (D, const Record&, wholesale, nullptr))                                                     \
    OP(Record, set_customer_credit_limit, ACC_ADMIN, (R, const Record&, cid),       \
       (R, const Record&, limit))                                                                  \
    OP(Record, notes_list, ACC_ANY)                                                                \
    OP(Record, note_save, ACC_ANY, (R, const Record&, note))                                       \
    OP(Record, note_delete, ACC_ANY, (R, const Record&, nid))                                      \
    OP(Record, debtors, ACC_ANY)                                                                   \
    OP(Record, add_customer_payment, ACC_SECTION("pos", "customers"),                              \
       (R, const Record&, cid), (R, const Record&, amount),                                        \
       (D, const Record&, method, ::varokan::cash_text()), (D, const Record&, note, ""),           \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, shift_id, nullptr), (D, const Record&, pay_id, nullptr),                 \
       (D, const Record&, created_at, nullptr), (D, const Record&, to_safe, false))                \
    OP(Record, delete_customer_payment, ACC_ADMIN, (R, const Record&, pid))         \
    OP(Record, customer_ledger, ACC_ANY, (R, const Record&, cid))                                  \
    OP(Record, set_customer_bonus, ACC_ADMIN,                                       \
       (R, const Record&, cid), (R, const Record&, value))                                         \
    OP(Record, deactivate_customer, ACC_SECTION("customers"), (R, const Record&, cid))          \
    /* customers and their opening debts from a spreadsheet: a file of this computer at     */ \
    /* `path`, or the bytes a LAN client sends with the name of its file (for its kind)       */ \
    OP(Record, import_customers_xlsx, ACC_SECTION("customers"), (R, const std::string&, path),     \
       (D, const Bytes&, data, Bytes{}), (D, const std::string&, filename, "")) \
    /* the same import once this computer has read the file: the plan's rows and the      */ \
    /* reading's own row errors (store/customer_import.h)                                 */ \
    OP(Record, import_customer_rows, ACC_SECTION("customers"), (R, const Record&, rows),        \
       (D, const Record&, errors, ::varokan::Record::array()))                                  \
    /* the office list: up to 1000 rows, with the count and totals of every match */          \
    OP(Record, customers_overview, ACC_ANY, (D, const Record&, q, ""),                          \
       (D, const Record&, debtors, false))
