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
    /* the ids of the products that have recipe lines, in one query: a list's fill asks once */ \
    OP(Texts, rs_recipe_owner_ids, ACC_ANY)                                                      \
    OP(Record, rs_unit_costs, ACC_ANY)                                                           \
    OP(Record, rs_unit_costs_of, ACC_ANY, (R, const Record&, ids))                               \
    OP(int64_t, rs_recalc_costs, ACC_SECTION("home", "products", "recipes"))                     \
    OP(Records, rs_recipe, ACC_ANY, (R, const std::string&, pid))                                \
    /* writing a recipe is the costing section's, whose roles work in the back office */      \
    OP(double, rs_save_recipe, ACC_BACK_OFFICE, (R, const std::string&, pid),                    \
       (R, const Record&, items), (D, const Record&, yield_qty, 1))                              \
    /* saving, removing and converting products; removing one is the administrator's, and */ \
    /* so is a new cost of a product that carries stock (the store checks that in the save) */  \
    OP(std::string, rs_save_product, ACC_RS_CATALOGUE, (R, const Record&, data),                 \
       (D, const Record&, pid, nullptr))                                                         \
    OP(Texts, rs_used_in, ACC_ANY, (R, const std::string&, pid))                                 \
    OP(std::string, rs_remove_product, ACC_ADMIN, (R, const std::string&, pid))                  \
    OP(int64_t, rs_make_goods, ACC_RS_CATALOGUE, (R, const Record&, pids))                       \
    /* the staff member working on a terminal: the PIN login gives the staff record that the */ \
    /* order operations act for, with a session token the store checks at every use; wrong */  \
    /* PINs are counted per terminal (`term`, none: this computer) and over the whole staff */  \
    /* list, and lock the PIN login for a while */                                              \
    OP(Record, rs_staff_login, ACC_FRONT_OFFICE, (R, const Record&, pin),                        \
       (D, const Record&, term, nullptr))                                                        \
    OP(void, rs_staff_logout, ACC_FRONT_OFFICE, (R, const Record&, staff))                       \
    /* does the staff record's session still act (not ended, its member active)? */            \
    OP(bool, rs_staff_session_live, ACC_FRONT_OFFICE, (R, const Record&, staff))                 \
    /* the restaurant's rules; changing them is the administrator's, like the shop settings */   \
    OP(double, rs_target_fc, ACC_ANY)                                                            \
    OP(Record, rs_settings, ACC_ANY)                                                             \
    OP(void, rs_save_settings, ACC_ADMIN, (R, const Record&, service_pct),                       \
       (R, const Record&, allow_negative), (D, const Record&, target_fc, nullptr))              \
    /* bills: their money (computed anywhere, also on a terminal's copy), a table's open */     \
    /* bill, and a bill read back with its lines, live totals and unsent count */               \
    SOP(Record, rs_totals, ACC_ANY, (R, double, subtotal), (D, const Record&, discount_pct, nullptr), \
        (D, const Record&, service_pct, nullptr))                                                \
    SOP(Record, rs_charge, ACC_ANY, (R, const Record&, order))                                   \
    OP(Record, rs_open_order_of, ACC_ANY, (R, const std::string&, table_id))                     \
    OP(Record, rs_order, ACC_ANY, (R, const std::string&, oid))                                  \
    /* what the front office reads of its setup: halls, staff (never their PINs), tables */   \
    /* and stations */                                                                          \
    OP(Records, rs_halls, ACC_ANY)                                                               \
    OP(Records, rs_staff, ACC_ANY, (D, bool, active_only, false))                                \
    OP(Records, rs_tables, ACC_ANY, (D, const Record&, hall_id, nullptr))                        \
    OP(Record, rs_station_map, ACC_ANY)                                                          \
    OP(Records, rs_stations, ACC_ANY)                                                            \
    /* setting the front office up: halls, their tables and cabins, the staff with their */    \
    /* PINs, the preparation stations and the rules are the administrator's to change. A */    \
    /* table or hall with an open bill stays. The PIN hashes leave this computer for nobody */  \
    OP(std::string, rs_save_hall, ACC_ADMIN, (R, const Record&, name),                           \
       (D, const Record&, hid, nullptr))                                                         \
    OP(void, rs_delete_hall, ACC_ADMIN, (R, const std::string&, hid))                            \
    OP(std::string, rs_save_table, ACC_ADMIN, (R, const std::string&, hall_id),                  \
       (R, const Record&, name), (D, const Record&, seats, 4), (D, const Record&, kind, "table"), \
       (D, const Record&, tid, nullptr))                                                         \
    OP(Texts, rs_add_tables, ACC_ADMIN, (R, const std::string&, hall_id),                        \
       (R, const Record&, count),                                                                \
       (D, const Record&, prefix, "Stol"), (D, const Record&, seats, 4))                         \
    OP(void, rs_delete_table, ACC_ADMIN, (R, const std::string&, tid))                           \
    OP(std::string, rs_save_staff, ACC_ADMIN, (R, const Record&, name),                          \
       (R, const Record&, role),                                                                 \
       (D, const Record&, pin, nullptr), (D, const Record&, sid, nullptr),                       \
       (D, const Record&, active, true))                                                         \
    OP(Records, rs_staff_auth_data, ACC_SERVER_ONLY)                                             \
    OP(Records, rs_save_stations, ACC_ADMIN, (R, const Record&, items))                          \
    OP(void, rs_save_fo_settings, ACC_ADMIN, (R, const Record&, waiter_own),                     \
       (R, const Record&, waiter_pay), (R, const Record&, tickets))                              \
    /* opening a bill on a table (a terminal passes its own id, time, number and service */    \
    /* percent), and the hall floor with each table's open bill */                             \
    OP(std::string, rs_open_order, ACC_FRONT_OFFICE, (R, const std::string&, table_id),          \
       (R, const Record&, staff), (D, const Record&, guests, 1), (D, const Record&, oid, nullptr), \
       (D, const Record&, at, nullptr), (D, const Record&, number, nullptr),                     \
       (D, const Record&, service_pct, nullptr))                                                 \
    OP(Records, rs_floor, ACC_ANY, (D, const Record&, hall_id, nullptr))                         \
    /* the front-office shift: opening it, the Z, the closed shifts of a period, the bills */    \
    /* paid today, and its X/Z report */                                                         \
    OP(Record, rs_fo_shift, ACC_ANY)                                                             \
    OP(Record, rs_open_fo_shift, ACC_FRONT_OFFICE, (R, const Record&, staff),                    \
       (D, const Record&, opening_cash, 0))                                                      \
    OP(Record, rs_close_fo_shift, ACC_FRONT_OFFICE, (R, const Record&, staff),                   \
       (R, const Record&, counted_cash))                                                         \
    OP(Records, rs_z_list, ACC_ANY, (D, const Record&, start, nullptr),                          \
       (D, const Record&, end, nullptr))                                                         \
    OP(Records, rs_today_paid, ACC_ANY)                                                          \
    OP(Record, rs_shift_report, ACC_ANY, (D, const Record&, shift, nullptr))                     \
    /* terminal locks on bills: one terminal at a time works on a bill; taking a fresh */        \
    /* lock from another terminal by force needs a manager's staff session. Every write on a */  \
    /* bill is refused to a terminal other than a fresh lock's holder: the staff record it */    \
    /* passes names its terminal under "term" */                                                 \
    OP(Record, rs_lock_order, ACC_FRONT_OFFICE, (R, const std::string&, oid),                    \
       (R, const std::string&, term), (R, const Record&, name), (D, bool, force, false),         \
       (D, const Record&, staff, nullptr))                                                       \
    OP(void, rs_unlock_order, ACC_FRONT_OFFICE, (R, const std::string&, oid),                    \
       (R, const std::string&, term))                                                            \
    /* who of the staff may do what ("pay", "discount", "void", "shift", "move", "others", */  \
    /* "price"), and the front-office rules it reads */                                        \
    SOP(bool, rs_can, ACC_ANY, (R, const Record&, staff), (R, const std::string&, action),       \
        (D, const Record&, fo, nullptr))                                                         \
    OP(Record, rs_fo_settings, ACC_ANY)                                                          \
    /* the lines of an open bill: adding (a terminal passes its own line id, time, price, */   \
    /* name and station), and quantity and note until the line is sent */                      \
    OP(std::string, rs_add_item, ACC_FRONT_OFFICE, (R, const std::string&, oid),                 \
       (R, const std::string&, product_id), (R, const Record&, staff), (D, const Record&, qty, 1), \
       (D, const Record&, item_uid, nullptr), (D, const Record&, at, nullptr),                   \
       (D, const Record&, price, nullptr), (D, const Record&, name, nullptr),                    \
       (D, const Record&, station, nullptr))                                                     \
    OP(void, rs_set_item_qty, ACC_FRONT_OFFICE,                                                  \
       (R, const Record&, item_id), (R, const Record&, qty),                                     \
       (D, const Record&, at, nullptr), (D, const Record&, staff, nullptr))                      \
    OP(void, rs_set_item_note, ACC_FRONT_OFFICE,                                                 \
       (R, const Record&, item_id), (R, const Record&, note),                                    \
       (D, const Record&, at, nullptr), (D, const Record&, staff, nullptr))                      \
    /* sending unsent lines to their stations (a terminal names the lines it printed), and */  \
    /* voiding a line wholly or in part; a void obeys rs_can */                                 \
    OP(Record, rs_send, ACC_FRONT_OFFICE, (R, const std::string&, oid), (R, const Record&, staff), \
       (D, const Record&, item_uids, nullptr), (D, const Record&, at, nullptr))                  \
    OP(std::string, rs_void_item, ACC_FRONT_OFFICE,                                              \
       (R, const Record&, item_id), (R, const Record&, qty),                                     \
       (R, const Record&, reason), (R, const Record&, staff), (D, const Record&, void_uid, nullptr), \
       (D, const Record&, at, nullptr))                                                          \
    /* a bill as a whole: guests, note, discount (a right of the acting staff) and the */        \
    /* printed mark; closing a bill without live lines */                                        \
    OP(void, rs_set_order, ACC_FRONT_OFFICE, (R, const std::string&, oid),                       \
       (D, const Record&, guests, nullptr),                                                      \
       (D, const Record&, note, nullptr), (D, const Record&, discount_pct, nullptr),             \
       (D, const Record&, bill_printed, nullptr), (D, const Record&, at, nullptr),               \
       (D, const Record&, staff, nullptr))                                                       \
    OP(void, rs_close_empty, ACC_FRONT_OFFICE,                                                   \
       (R, const std::string&, oid), (R, const Record&, staff))                                  \
    /* paying a bill: one sale under the front-office shift (a terminal passes its own sale */ \
    /* id and time, and for a payment it took offline its shift and what it charged), and */  \
    /* the clashes of terminals' payments with the server, kept for the manager */            \
    OP(Record, rs_pay, ACC_FRONT_OFFICE, (R, const std::string&, oid), (R, const Record&, staff), \
       (R, const Record&, method), (D, const Record&, cash_part, nullptr),                       \
       (D, const Record&, card_part, nullptr), (D, const Record&, given, nullptr),               \
       (D, const Record&, sale_id, nullptr), (D, const Record&, at, nullptr),                    \
       (D, const Record&, shift_id, nullptr), (D, bool, offline, false),                         \
       (D, const Record&, charged, nullptr))                                                     \
    OP(Records, rs_pay_clashes, ACC_FRONT_OFFICE, (R, const Record&, staff))                    \
    /* moving a bill to another table (merging it into that table's open bill), merging one */ \
    /* bill into another, gathering a table's open bills, and splitting chosen quantities */    \
    /* off to a new bill on the same table; each checks the acting staff's right */            \
    OP(std::string, rs_move_order, ACC_FRONT_OFFICE, (R, const std::string&, oid),               \
       (R, const std::string&, table_id), (R, const Record&, staff))                             \
    OP(std::string, rs_merge_into, ACC_FRONT_OFFICE, (R, const std::string&, src),               \
       (R, const std::string&, dst), (D, bool, combine, false), (D, const Record&, staff, nullptr)) \
    OP(Record, rs_merge_table, ACC_FRONT_OFFICE, (R, const std::string&, table_id),              \
       (D, const Record&, staff, nullptr))                                                       \
    OP(std::string, rs_split_order, ACC_FRONT_OFFICE,                                                 \
       (R, const std::string&, oid), (R, const Record&, parts),                                       \
       (R, const Record&, staff))                                                                \
    VAROKAN_RESTAURANT_REPORT_OPERATIONS(OP, SOP)

// The restaurant's reports: stock movement and a product's history, sales, cash shifts and
// the home page figures. They only read, but what they show (takings, cash differences,
// costs) is for the users whose screens include the report: a waiter's or cashier's
// terminal is refused them. A product's history opens from the stock report and the
// stock list.
#define VAROKAN_RESTAURANT_REPORT_OPERATIONS(OP, SOP)                                            \
    OP(Records, rs_report_stock, ACC_SECTION("rep_stock"), (R, const Record&, start),            \
       (R, const Record&, end))                                                                  \
    OP(Records, rs_stock_history, ACC_SECTION("rep_stock", "stock"), (R, const std::string&, pid), \
       (R, const Record&, start), (R, const Record&, end))                                       \
    OP(Record, rs_report_sales, ACC_SECTION("rep_sales"), (R, const Record&, start),             \
       (R, const Record&, end))                                                                  \
    OP(Records, rs_report_cash, ACC_SECTION("rep_cash"), (R, const Record&, start),              \
       (R, const Record&, end))                                                                  \
    OP(Record, rs_overview, ACC_ANY)
