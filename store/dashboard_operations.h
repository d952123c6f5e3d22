// The dashboard's reads: its figures at a glance (dashboard_figures.cpp), the best-selling
// goods and the categories' shares (dashboard_goods.cpp), both served through the
// dashboard's cache; its revenue chart (dashboard_chart.cpp) and its newer cards
// (dashboard_extra.cpp), computed on every call; the change signature of today's activity that the management
// dashboard polls for its live refresh, and the wider view signature of what it shows
// (dashboard_signals.cpp); the cashiers' and sellers' sales races (sales_races.cpp); the
// start screen's reminders of expired goods, late debts and a shift left open
// (home_reminders.h). Each entry is written as operations.h explains; the list is joined
// there.
//
// Threads: the store runs these on the window thread, which owns its connection; LAN request
// threads hand them to it through the main-thread invoker.
#pragma once

#define VAROKAN_DASHBOARD_OPERATIONS(OP, SOP)                                                      \
    OP(Record, dashboard_signature, ACC_SECTION("dashboard", "home"))                              \
    OP(Record, dashboard_view_sig, ACC_SECTION("dashboard", "home"))                               \
    /* the figures at a glance, the best-selling goods and the categories' shares */              \
    OP(Record, dashboard_data, ACC_SECTION("dashboard", "home"))                                   \
    OP(Record, dash_top, ACC_SECTION("dashboard"), (D, const Record&, period, "day"),              \
       (D, const Record&, n, 8))                                                                   \
    OP(Record, dash_categories, ACC_SECTION("dashboard"), (D, const Record&, period, "30"),        \
       (D, const Record&, top_n, 6))                                                               \
    OP(Records, dash_chart, ACC_SECTION("dashboard"), (D, const Record&, period, "7"))             \
    /* the newer cards in one request: today's goods, the attention list, the money position */   \
    OP(Record, dashboard_extra, ACC_SECTION("dashboard", "home"), (D, const Record&, top_n, 8))    \
    OP(Records, cashier_race, ACC_ANY, (D, const Record&, period, "day"),                          \
       (D, const Record&, start, nullptr), (D, const Record&, end, nullptr))                       \
    OP(Records, seller_race, ACC_ANY, (D, const Record&, period, "day"),                           \
       (D, const Record&, start, nullptr), (D, const Record&, end, nullptr))                       \
    OP(Records, home_reminders, ACC_ADMIN, (D, const Record&, exp_days, 7),                        \
       (D, const Record&, late_days, 30))
