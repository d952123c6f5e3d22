#include "store/guarded_meta.h"

#include <array>
#include <string_view>

namespace varokan {
namespace {

constexpr std::string_view CODE_HASH_END = "_code_hash";
constexpr std::string_view FAIL_COUNT_END = "_fail_count";
constexpr std::string_view LOCK_UNTIL_END = "_lock_until";
constexpr std::string_view PHONE_PIN_START = "mpin:";
// The branch network's keys: its configuration holds the network key and the device key
// (the network key opens every branch's cloud copy), the pending join a private exponent.
constexpr std::string_view BRANCH_NETWORK_START = "br_";

// Secrets of the shop as a whole: the LAN join code, the bonus web service's key, the
// fiscal register's password, token and merchant id, and the support chat's token.
constexpr std::array<std::string_view, 6> SECRET_KEYS = {
    "net_token", "bonus_web_key", "fiscal_pass", "fiscal_token", "fiscal_merchant", "chat_token"};

// Written only by operations that are for administrators (or by the store itself): the
// rights and switches, the update notice the login panel opens in the browser, and the
// restaurant's service charge, what its waiters may do, its station tickets and stations.
constexpr std::array<std::string_view, 13> ADMIN_WRITTEN_KEYS = {
    "user_perms",        "roles_config",   "service_off",   "mobile_devices",
    "backups_encrypted", "schema_version", "update_info",   "update_info_app",
    "rs_service_pct",    "rs_waiter_pay",  "rs_waiter_own", "rs_tickets",
    "rs_stations"};

// The shop's settings that loosen what a till lets its user do, which only the administrators'
// settings pages and operations change: returns without a code, the cashiers' discount limits,
// the quantity from which removing cart lines asks for a code, credit sales, selling below
// zero stock, costs shown at the till, the warehouse switch and each user's till.
constexpr std::array<std::string_view, 9> TILL_RULE_KEYS = {
    "cashier_return",       "cashier_return_code", "disc_limits",  "cartdel_qty",   "pos_credit",
    "allow_negative_stock", "pos_show_cost",       "warehouse_on", "user_terminals"};

// The shop's look and forms, which the settings window's pages write for every computer of
// the shop: the colour design, the cart and goods grid colours, the product pictures of
// the till, the dashboard's switches ("dash_" and the name), the product form's fields
// ("pf_" and the name), the percent columns and extra buttons of the goods screens, and
// the logo of the login screen.
constexpr std::array<std::string_view, 9> SHOP_LOOK_KEYS = {
    "ui_design",   "cart_theme",       "grid_theme",     "prod_images", "show_markup",
    "recv_show_margin", "hide_scale_btn", "hide_sup_btn", "shop_logo"};
constexpr std::array<std::string_view, 2> SHOP_LOOK_PREFIXES = {"dash_", "pf_"};

// The rest of what the sale rules, bonus and technician pages set for every till of the
// shop: the sale screen's chips and cart tools, the gift key, the wholesale price shown and
// charged, price editing at the till, the bonus web page with its message, and the
// gift-card section.
constexpr std::array<std::string_view, 9> SHOP_PAGE_KEYS = {
    "pos_cats",       "pos_cart_tools", "pos_gift_key",  "pos_show_wholesale", "ws_last_price",
    "pos_price_edit", "bonus_web",      "bonus_web_msg", "gift_cards"};

// The restaurant's target food cost and the technician's switches of label printing and
// loading scales from goods receiving.
constexpr std::array<std::string_view, 3> RS_ADMIN_KEYS = {"rs_target_fc", "rs_svc_labels",
                                                           "rs_svc_scale"};

// How long gift cards sold from now on stay valid: the gift cards screen's administrators'
// menu sets it.
constexpr std::array<std::string_view, 1> GIFT_ADMIN_KEYS = {"gift_expiry_months"};

// The sales race's settings (which races run, the till line, the month's prize): the
// administrators' settings card writes them for every till of the shop.
constexpr std::array<std::string_view, 1> RACE_ADMIN_KEYS = {"race_cfg"};

// Customer messaging: whether WhatsApp is used and how, the birthday greeting with its code's
// percent and validity, and the win-back coupon's percent, validity and texts; the
// administrators' settings write them, and the percents hand out discounts at the till.
constexpr std::array<std::string_view, 14> MESSAGING_ADMIN_KEYS = {
    "wa_enabled", "wa_mode",      "bday_enabled", "bday_pos",       "bday_kind",   "bday_pct",
    "bday_days",  "bday_advance", "bday_text",    "bday_text_gift", "winback_pct", "winback_days",
    "winback_tpl", "bonus_tpl"};

// The phone till's receipts by the phones' own invoice ids, written only where the phone till
// runs: a client that wrote one could make a phone's next invoice answer as already posted.
constexpr std::string_view PHONE_RECEIPTS_KEY = "mrecv_ids";
constexpr std::string_view PHONE_RECEIPT_START = "mrecv:";

// The phone bridge: its paired phones, their keys and the shop's relay login stay on the
// computer that runs it; its waiting counts, their handled ids, the relay's address and the
// switch are written by administrators only.
constexpr std::array<std::string_view, 3> BRIDGE_SERVER_KEYS = {"mb_devs", "mb_keys", "mb_relay"};
constexpr std::array<std::string_view, 4> BRIDGE_ADMIN_KEYS = {"mb_counts", "mb_cids", "mb_url", "mb_on"};
// The phone till's switches and addresses: whether it serves, its HTTPS address and the phone
// printer's character set; the administrators' page writes them.
constexpr std::array<std::string_view, 3> PHONE_TILL_ADMIN_KEYS = {"mobile_on", "mobile_https", "mobile_charset"};

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

template <size_t N>
bool listed(std::string_view key, const std::array<std::string_view, N>& keys) {
    for (std::string_view k : keys)
        if (key == k) return true;
    return false;
}

}  // namespace

std::string code_hash_key(const std::string& kind) { return kind + std::string(CODE_HASH_END); }

std::string code_fail_count_key(const std::string& kind) {
    return kind + std::string(FAIL_COUNT_END);
}

std::string code_lock_until_key(const std::string& kind) {
    return kind + std::string(LOCK_UNTIL_END);
}

bool is_secret_meta_key(const std::string& key) {
    return key == LOGIN_LOCKS_KEY || key == ADMIN_CARD_KEY || listed(key, SECRET_KEYS) ||
           ends_with(key, CODE_HASH_END) || ends_with(key, FAIL_COUNT_END) ||
           ends_with(key, LOCK_UNTIL_END) || key.rfind(PHONE_PIN_START, 0) == 0 ||
           key.rfind(BRANCH_NETWORK_START, 0) == 0 || is_server_only_meta_key(key);
}

bool is_server_only_meta_key(const std::string& key) { return listed(key, BRIDGE_SERVER_KEYS); }

bool is_shop_look_meta_key(const std::string& key) {
    if (listed(key, SHOP_LOOK_KEYS)) return true;
    for (std::string_view start : SHOP_LOOK_PREFIXES)
        if (key.size() > start.size() && key.rfind(start, 0) == 0) return true;
    return false;
}

bool is_admin_written_meta_key(const std::string& key) {
    return is_secret_meta_key(key) || listed(key, ADMIN_WRITTEN_KEYS) ||
           listed(key, TILL_RULE_KEYS) || is_shop_look_meta_key(key) ||
           listed(key, SHOP_PAGE_KEYS) || listed(key, RS_ADMIN_KEYS) ||
           listed(key, GIFT_ADMIN_KEYS) || listed(key, RACE_ADMIN_KEYS) ||
           listed(key, MESSAGING_ADMIN_KEYS) || key == PHONE_RECEIPTS_KEY ||
           key.rfind(PHONE_RECEIPT_START, 0) == 0 || listed(key, BRIDGE_ADMIN_KEYS) ||
           listed(key, PHONE_TILL_ADMIN_KEYS);
}

}  // namespace varokan
