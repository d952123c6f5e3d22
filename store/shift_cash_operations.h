// Shifts and cash: shifts, cash put in, expenses, sellers' bonuses and the safe.
// Each entry is written as operations.h explains; the list is joined there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

// Lists the shift, cash, expense, bonus and safe operations once, so that whatever is passed as OP
// decides what each entry becomes. An entry gives the result type, the name, the access rule and
// then its parameters, the R ones before the D ones; a D group carries a fourth item, its value.
// The brackets keep each group, commas included, one macro argument. cash_text() is written from
// the global namespace so that it resolves wherever the list is expanded. Every line but the last
// must end in a backslash, and a // comment inside would swallow the rest of the list.
#define VAROKAN_SHIFT_CASH_OPERATIONS(OP, SOP)                                                     \
    OP(Records, list_shifts, ACC_ANY, (D, const Record&, status, nullptr),                         \
       (D, const Record&, username, nullptr), (D, const Record&, limit, 100))                      \
    OP(Record, open_shift_for, ACC_ANY, (R, const Record&, username))                              \
    OP(Record, open_shift, ACC_SELF_OR_ADMIN,                                                      \
       (R, const Record&, username), (R, const Record&, full_name),                                \
       (R, const Record&, opening_cash), (D, const Record&, shift_id, nullptr),                    \
       (D, const Record&, opened_at, nullptr))                                                     \
    OP(Record, shift_summary, ACC_ANY, (R, const Record&, shift))                                  \
    OP(Record, add_cash_in, ACC_SECTION("pos", "shifts"),                                          \
       (R, const Record&, shift_id), (R, const Record&, amount),                                   \
       (D, const Record&, who, ""), (D, const Record&, note, ""), (D, const Record&, user, ""),    \
       (D, const Record&, username, ""), (D, const Record&, created_at, nullptr),                  \
       (D, const Record&, cid, nullptr))                                                           \
    OP(Records, list_cash_in, ACC_ANY, (R, const Record&, shift_id))                               \
    OP(Record, close_shift, ACC_SECTION("pos", "shifts"), (R, const Record&, shift_id),            \
       (R, const Record&, counted_cash), (D, const Record&, closed_at, nullptr))                   \
    OP(Record, add_expense, ACC_SECTION("pos", "expenses"),                                        \
       (R, const Record&, category), (R, const Record&, amount),                                   \
       (D, const Record&, method, ::varokan::cash_text()), (D, const Record&, note, ""),           \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, created_at, nullptr), (D, const Record&, party, ""),                     \
       (D, const Record&, shift_id, nullptr), (D, bool, from_safe, false),                         \
       (D, const Record&, cid, nullptr))                                                           \
    OP(Records, list_expenses, ACC_ANY, (D, const Record&, start, nullptr),                        \
       (D, const Record&, end, nullptr), (D, const Record&, category, nullptr),                    \
       (D, const Record&, q, nullptr), (D, const Record&, limit, 500))                             \
    OP(Record, get_expense, ACC_ANY, (R, const Record&, eid))                                      \
    OP(Record, update_expense, ACC_SECTION("expenses"),                                            \
       (R, const Record&, eid), (R, const Record&, category),                                      \
       (R, const Record&, amount), (D, const Record&, method, ::varokan::cash_text()),             \
       (D, const Record&, note, ""), (D, const Record&, party, ""),                                \
       (D, const Record&, by_user, ""))                                                            \
    OP(Record, delete_expense, ACC_SECTION("expenses"), (R, const Record&, eid))                   \
    OP(Record, expense_summary, ACC_ANY, (D, const Record&, start, nullptr),                       \
       (D, const Record&, end, nullptr))                                                           \
    OP(Record, expense_categories, ACC_ANY)                                                        \
    OP(Record, add_expense_category, ACC_SECTION("expenses"), (R, const Record&, name))            \
    OP(Record, expense_parties, ACC_ANY, (D, const Record&, category, nullptr))                    \
    OP(Record, expense_totals, ACC_ANY, (D, const Record&, start, nullptr),                        \
       (D, const Record&, end, nullptr), (D, const Record&, category, nullptr),                    \
       (D, const Record&, q, nullptr))                                                             \
    OP(Record, sellers, ACC_ANY)                                                                   \
    OP(Record, save_sellers, ACC_ADMIN, (R, const Record&, names))                                 \
    OP(Record, seller_bonus_unpaid, ACC_ANY)                                                       \
    OP(Record, seller_bonus_pay, ACC_RIGHT("seller_bonus_pay"),                                    \
       (R, const Record&, name), (D, const Record&, user, ""),                                     \
       (D, const Record&, amount, nullptr))                                                        \
    OP(Record, seller_bonus_payouts, ACC_ANY, (D, const Record&, limit, 50))                       \
    OP(Record, safe_balance, ACC_ANY, (D, const Record&, before, nullptr))                         \
    OP(Record, safe_add, ACC_SECTION("safe"),                                                      \
       (R, const Record&, kind), (R, const Record&, amount),                                       \
       (D, const Record&, note, ""), (D, const Record&, user, ""),                                 \
       (D, const Record&, username, ""))                                                           \
    OP(Record, safe_from_shift, ACC_SECTION("safe", "shifts", "pos"),                              \
       (R, const Record&, shift_id), (R, const Record&, amount),                                   \
       (D, const Record&, user, ""), (D, const Record&, username, ""),                             \
       (D, const Record&, at, nullptr))                                                            \
    OP(Record, safe_delete, ACC_ADMIN, (R, const Record&, mid))                                    \
    OP(Record, safe_report, ACC_ANY, (D, const Record&, start, nullptr),                           \
       (D, const Record&, end, nullptr))                                                           \
    OP(Record, shifts_not_in_safe, ACC_ANY, (D, const Record&, days, 14))
