// What both ends of the shop's LAN link agree on: the ports, the network file's name, the
// discovery word, the request kinds and the sets of operation names that decide how each
// store operation travels. Fixed when the program is built; the sets are only ever asked
// whether they hold a name (exactly, case included), and no name stands in two of them.
//
// Threads: any thread; fixed tables.
#pragma once

#include <set>
#include <string>

#include "net/network_config.h"
#include "store/dispatch.h"

namespace varokan::net {

inline constexpr const char* CONFIG_NAME = "network.json";
// The first word of every discovery request.
inline constexpr const char* DISC_MAGIC = "VRDISC1";
// The discovery answers on the UDP port after the LAN service's TCP port.
constexpr int disc_port(int port) { return port + 1; }

// The request kinds of the LAN protocol. Any other kind, or none, is an operation call.
namespace kinds {
inline constexpr const char* CALL = "call";
inline constexpr const char* HELLO = "hello";
inline constexpr const char* PRODUCTS = "products";
inline constexpr const char* PDELTA = "pdelta";
inline constexpr const char* ATTR = "attr";
inline constexpr const char* STOCKQ = "stockq";
inline constexpr const char* BRANCHQ = "branchq";
// Pairing a computer with the join code, and a user's log-in and log-out on a paired one.
inline constexpr const char* PAIR = "pair";
inline constexpr const char* LOGIN = "login";
inline constexpr const char* LOGOUT = "logout";
}  // namespace kinds

// The reply bodies of the LAN service are compressed when the client accepts gzip and the
// plain body is longer than this many bytes.
inline constexpr size_t GZIP_THRESHOLD = 2048;
inline constexpr int GZIP_LEVEL = 5;

using NameSet = std::set<std::string, std::less<>>;

// The fields of the shop settings record that each computer keeps for itself.
inline const NameSet LOCAL_SETTINGS = {"cash_drawer", "receipt_charset", "receipt_print_mode",
                                       "receipt_printer"};

// The meta keys that belong to one computer: on a client they stay in its network file.
inline const NameSet LOCAL_META = {
    "fiscal_ip",        "fiscal_merchant", "fiscal_on",        "fiscal_own_receipt",
    "fiscal_pass",      "fiscal_port",     "fiscal_tax",       "fiscal_token",
    "fiscal_type",      "fiscal_user",     "fiscal_vat",       "label_gap",
    "label_h",          "label_kind",      "label_lang",       "label_printer",
    "label_w",          "scale_brand",     "scale_export_dir", "scale_ip",
    "scale_sdk_dir",    "scale_sent",      "scale_work_dir",   "backup_extra_dir",
    "backup_extra_last", "chat_token",     "chat_unread",      "vr_news_seen",
    "vr_upd_seen",      "update_shown",    "ui_theme",         "pos_cart_width",
    "last_username",
    "a4_printer",       "a4_tag_size",
    "scale_digi_dir"};

// Operations that write or read a file: the file travels as bytes in the request or the
// reply, never as a path of the other computer.
inline const NameSet EXPORT_METHODS = {"export_products_xlsx", "export_report_xlsx",
                                       "export_scale_file"};
inline const NameSet IMPORT_METHODS = {"import_products_xlsx", "import_supplier_debts",
                                       "import_customers_xlsx", "set_logo"};

// Reads a client answers from its read cache while the server cannot be reached.
inline const NameSet OFFLINE_READS = {
    "all_roles",       "allow_negative_stock", "bonus_settings",    "cat_rules",
    "expense_categories", "feature",           "get_customer",      "get_meta",
    "get_user",        "is_configured",        "list_users",        "open_shift_for",
    "product_categories", "promo_pct",         "promo_settings",    "receipt_template",
    "receipt_templates", "return_enabled",     "role_base",         "role_views",
    "seller_bonus_items", "sellers",           "service_toggles",   "update_available",
    "user_terminal"};

// Computations a client can make itself on its cached products and settings; the static
// ones always run on the client.
inline const NameSet OFFLINE_LOCAL = {
    "_calc_bonuses_lines", "barcode_owner",  "bonus_base",         "bonus_lines",
    "calc_bonuses",        "cashier_bonus_pct", "check_pos_code",  "check_return_code",
    "customer_bonus_pct",  "find_by_barcode", "find_by_plu",       "find_by_scale_code",
    "plu_conflict",        "pos_code_set",   "product_snapshot",   "resolve_barcode",
    "scale_mode",          "weighted_cost"};
inline const NameSet OFFLINE_LOCAL_STATIC = {"bonus_lines", "product_snapshot", "weighted_cost"};

// Writes a client queues while the server cannot be reached, to send later in order.
inline const NameSet OFFLINE_QUEUE = {"audit", "safe_from_shift"};

// The writes a till's offline forms queue under the user logged in on it (offline_call.h
// `queue`): the sale, refunds and returns, the till's own shift, and a restaurant
// terminal's bill writes. With OFFLINE_QUEUE these are the only operations the server
// replays as a queued row's user (replay_user.h).
inline const NameSet QUEUED_AS_USER = {
    "add_sale",        "refund_sale",     "partial_return",  "open_shift",
    "close_shift",     "rs_open_order",   "rs_add_item",     "rs_set_item_qty",
    "rs_set_item_note", "rs_void_item",   "rs_send",         "rs_set_order",
    "rs_close_empty",  "rs_pay",          "rs_staff_logout"};

// The meta keys a client reads into its read cache while online, in this order.
inline const char* const PREFETCH_META[] = {
    "return_code_hash", "return_card_hash", "cashier_return", "cashier_return_code",
    "business_name",    "pos_pay_key",      "pos_cats",       "allow_negative_stock",
    "cartdel_code_hash", "cartdel_qty",     "credit_code_hash", "shop_logo"};

// True for an operation that never runs for a LAN client (the store's own list).
bool is_server_only(const std::string& name);
// True for a store value a LAN client may read with the kind "attr".
bool is_remote_attr(const std::string& name);

}  // namespace varokan::net
