/*
 * Checks what a call by operation name may do to a store: how its arguments are bound, which names
 * are refused outright, and which callers may run an operation or touch a meta key. Some tests
 * read the operation table and bind_arguments() directly, while the others open a store through
 * the fixture and send calls through call_operation(). Two helpers turn each call into a string,
 * so one table of cases can compare success, refusal for lack of rights and refusal of the name.
 * The hand-written list of administrators' operations is held against the table in both
 * directions, so changing an operation's access means changing the list too.
 */
#include "store/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "store/errors.h"
#include "store/operation_names.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

using varokan::testing::ADMIN;
// The name matches the user row that DispatchRights::SetUp inserts. The change_password cases
// depend on this, because there the caller's name is compared with the user being changed.
const Caller CASHIER{"kassir1", false};
const Caller NOBODY{};
// The administrator flag is set here but the login name is empty or blank. The rights tests expect
// such a caller to be refused even scale_mode, which an ordinary cashier may run.
const Caller NAMELESS_ADMIN{"", true};
const Caller BLANK_ADMIN{" \t ", true};
// Used with a change_password call whose username is the same blank text, to show that two equal
// blank names do not make the caller "himself".
const Caller BLANK_CASHIER{" ", false};

// Calls as an administrator, so a refusal cannot be put down to a missing administrator's right.
// Only PermissionError becomes text; a CallError would leave the function and fail the test.
std::string refusal_of(StoreInterface& s, const std::string& name) {
    try {
        call_operation(s, ADMIN, name, Record::array(), nullptr);
    } catch (const PermissionError& e) {
        return e.what();
    }
    return "ran";
}

// "ran", or the text of the PermissionError the call was refused with.
std::string outcome(StoreInterface& s, const Caller& caller, const std::string& name,
                    const Record& args, const Record& kwargs = nullptr) {
    try {
        call_operation(s, caller, name, args, kwargs);
    } catch (const PermissionError& e) {
        return e.what();
    } catch (const CallError& e) {
        // The prefix keeps a call with bad arguments apart from a refusal. ADMIN_ONLY names are
        // called without arguments and must give DENIED, so a rights check made after the binding
        // would show up here as "not called: ..." for an operation with a required parameter.
        return std::string("not called: ") + e.what();
    }
    return "ran";
}

// The text for a caller who lacks the right. A refused name gives a different text that ends with
// the name, so comparing with DENIED also proves that the operation was found in the table.
const std::string DENIED = "İcazə yoxdur";

// The operations only an administrator may call.
const std::string ADMIN_ONLY[] = {
    "admin_delete_sale", "delete_sale",     "counts",           "cabinet_payload",
    "save_settings",     "panel_apply_response", "set_logo",    "clear_logo",
    "set_admin_card",    "delete_receipt",  "update_payment",   "delete_payment",
    "delete_supplier",   "list_audit",      "audit_actions",    "save_role",
    "reset_role",        "delete_role",     "rename_user",      "add_user",
    "update_user",       "set_active",      "set_user_perms",   "set_user_terminal",
    "set_return_code",   "set_pos_code",    "new_admin_card",
    "archive_products",  "restore_products", "delete_unused_products", "set_cat_rule",
    "set_receipt_paid",  "import_supplier_debts", "get_supplier_payment", "add_supplier_opening_debt",
    "set_warehouse",     "edit_wh_move",    "cancel_stock_doc",  "restore_stock_doc", "edit_stock_doc",
    "apply_scale_format", "set_vat_eligible", "set_discount_eligible", "save_promo",
    "save_bonus_settings", "save_sellers",   "safe_delete",      "backup",
    "transfer_out",      "transfer_in",     "transfer_booked",   "receipt_external",
    "home_reminders",
    "edit_user",
    "gift_unsell",       "gift_void",
    "gift_create",
    "vr_debt",
    // a customer's account: limit, opening debt, bonus balance, deleting a payment
    "set_customer_credit_limit", "set_customer_opening_debt", "set_customer_bonus",
    "delete_customer_payment",
    // the phone till's paired phones and PINs, as a LAN client's settings page reaches them
    "mobile_devices", "mobile_remove_device", "mobile_rename_device", "set_mobile_pin", "mobile_pin_set",
};

}  // namespace

// Takes a sample of operations and compares their parameters by position, since positional
// arguments are bound in this order. Changing a name, an order or a default of these entries
// changes what callers by name get.
TEST(Dispatch, TableHoldsParameterNamesAndDefaults) {
    struct Case {
        const char* op;
        std::vector<std::pair<std::string, Record>> params;  // name, default (discarded = none)
    };
    // A discarded value marks a required parameter. Null cannot do that job, because it is a real
    // default here: get_meta has a null "default" and set_logo a null "path".
    const Record none = Record::value_t::discarded;
    Case cases[] = {
        {"get_meta", {{"key", none}, {"default", nullptr}}},
        {"set_meta", {{"key", none}, {"value", none}}},
        {"set_logo", {{"path", nullptr}, {"data", Record::binary({})}}},
        {"recent_received_ids", {{"days", 7.0}}},
        {"expiring_products", {{"days", 3}}},
        {"rename_category", {{"old", none}, {"new", none}}},
        {"backup", {{"force", false}}},
        {"set_actor", {{"username", ""}, {"full_name", ""}}},
        {"external_change", {}},
    };
    for (const Case& c : cases) {
        const ops::OpSpec* entry = find_operation(c.op);
        // An assertion that ends the test, because the lines below dereference the entry.
        ASSERT_NE(entry, nullptr) << c.op;
        // The lengths must agree before the loop reads both lists with one index; otherwise a
        // shorter parameter list in the table would be read past its end.
        ASSERT_EQ(entry->params.size(), c.params.size()) << c.op;
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(entry->params[i].name, c.params[i].first) << c.op;
            if (c.params[i].second.is_discarded())
                EXPECT_FALSE(entry->params[i].default_value) << c.op << " " << c.params[i].first;
            else
                EXPECT_EQ(entry->params[i].default_value, c.params[i].second) << c.op;
        }
    }
    EXPECT_TRUE(find_operation("category_key")->is_static);
    EXPECT_EQ(find_operation("close")->access, Access::ServerOnly);
}

// bind_arguments returns one value per parameter in the table's order, however the caller passed
// them. get_meta suits this well, having one required parameter, "key", and one optional,
// "default".
TEST(Dispatch, BindingFillsDefaultsByNameAndRefusesBadCalls) {
    const ops::OpSpec& entry = *find_operation("get_meta");
    // One positional argument fills "key", and the null for "default" comes from the table.
    EXPECT_EQ(bind_arguments(entry, Record::array({"k"}), nullptr), (Records{"k", nullptr}));
    // The keywords are given in the opposite order, yet "k" comes first in the result: the order
    // is that of the table, not of the call.
    EXPECT_EQ(bind_arguments(entry, nullptr, {{"default", "0"}, {"key", "k"}}),
              (Records{"k", "0"}));
    // Four ways to fail, one a line: the required "key" is missing, three values come for two
    // parameters, "key" is given both by position and by name, and "color" is no parameter of
    // get_meta.
    EXPECT_THROW(bind_arguments(entry, nullptr, nullptr), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"a", "b", "c"}), nullptr), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"k"}), {{"key", "k"}}), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"k"}), {{"color", 1}}), CallError);
}

TEST_F(StoreTest, CallsByNameRunOnTheStore) {
    open("market");
    call_operation(*store, CASHIER, "set_meta", Record::array({"x", 5}), nullptr);
    // The number 5 was written and the text "5" comes back, so a caller must not expect the type
    // of a meta value to survive.
    EXPECT_EQ(call_operation(*store, CASHIER, "get_meta", nullptr, {{"key", "x"}}), "5");
    // Nothing was written under "y", so the caller's own default is returned, here passed by name
    // beside a positional key.
    EXPECT_EQ(call_operation(*store, CASHIER, "get_meta", Record::array({"y"}), {{"default", "d"}}),
              "d");
    EXPECT_EQ(
        call_operation(*store, CASHIER, "category_key", Record::array({"SÜD-MƏHSULLARI"}), nullptr),
        "sud mehsullari");
    EXPECT_EQ(call_operation(*store, CASHIER, "scale_mode", nullptr, nullptr), "weight");
}

// The names are of several sorts: with a leading underscore, server-only such as close, and
// unknown, down to the empty name. They share one refusal text followed by the name as it was
// given, so the text does not tell whether such a name exists.
TEST_F(StoreTest, InternalServerOnlyAndUnknownNamesAreRefused) {
    open("market");
    for (const char* name :
         {"_reload_products", "reload_products", "_set_meta", "close", "restore_backup", "wipe",
          "copy_backup_extra", "set_actor", "no_such_operation", ""}) {
        EXPECT_EQ(refusal_of(*store, name),
                  std::string("Bu əməliyyat şəbəkədən icra olunmur: ") + name);
    }
    EXPECT_FALSE(store->external_change());  // the store is still open: close did not run
}

// read_attribute() is a way to the store apart from the operation table and takes no caller, so
// its short list of names is the whole protection. Names such as conn or db_path must throw rather
// than return null.
TEST_F(StoreTest, OnlyFourAttributesAreReadable) {
    open("restoran");
    EXPECT_EQ(read_attribute(*store, "mode"), "restoran");
    EXPECT_EQ(read_attribute(*store, "product_type"), "restaurant");
    EXPECT_EQ(read_attribute(*store, "db_ok"), true);
    EXPECT_TRUE(read_attribute(*store, "import_report").is_null());
    for (const char* name : {"db_path", "conn", "products", "sales", "_DB_KEY"}) {
        try {
            read_attribute(*store, name);
            // Reached only when the read did not throw. Without this line a readable attribute
            // would pass unnoticed, since the catch block would simply not run.
            ADD_FAILURE() << name;
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), "İcazə yoxdur");
        }
    }
}

// Goes through the table, not through SERVER_ONLY, so a name in that list with no entry in the
// table is no failure. An entry whose mark and listing disagree is one, whichever of the two is
// wrong.
TEST(Dispatch, EveryServerOnlyNameThatExistsIsMarkedSo) {
    for (const auto& op : operation_table()) {
        bool listed =
            std::find(SERVER_ONLY.begin(), SERVER_ONLY.end(), op.name) != SERVER_ONLY.end();
        EXPECT_EQ(listed, op.access == Access::ServerOnly) << op.name;
        // Callers are refused names with a leading underscore, so no entry of the table may have
        // one.
        EXPECT_NE(op.name[0], '_') << op.name;
    }
}

// The table is joined from one part per area of the list: every operation of a store
// object is in it exactly once, and no name comes twice.
TEST(Dispatch, TableHoldsEveryOperationOfTheListOnce) {
    std::vector<std::string> names;
    for (const auto& op : operation_table()) names.push_back(op.name);
    for (std::string_view name : STORE_OPERATION_NAMES) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
        const ops::OpSpec* entry = find_operation(std::string(name));
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_FALSE(entry->is_static) << name;
    }
    // Sorting brings equal names next to each other, which adjacent_find needs in order to see
    // them. This also covers the static operations, which the loop over STORE_OPERATION_NAMES does
    // not visit.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_GT(names.size(), std::size(STORE_OPERATION_NAMES));  // and the static ones
}

// ---- the caller's rights ----

namespace {

// Gives the rights tests a market store that has the cashier named by CASHIER. The administrator
// admin1 is not inserted here; the tests count on that user being there once the store is open.
class DispatchRights : public StoreTest {
  protected:
    // The order matters: the INSERT needs an open store with its users table.
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        // A cashier without a real password: nobody logs in with it here.
        sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
            "VALUES ('kassir1', '00', '00', 'Kassir', 'Kassir Bir')");
    }
    // Sorted by key, and added() keeps that order. The expected lists in the tests must therefore
    // be written alphabetically.
    Texts meta_keys() {
        Texts keys;
        for (const Record& key : store->conn().column("SELECT key FROM meta ORDER BY key"))
            keys.push_back(key);
        return keys;
    }
    // The keys in `after` that are not in `before`.
    static Texts added(const Texts& before, const Texts& after) {
        Texts out;
        for (const std::string& key : after)
            if (std::find(before.begin(), before.end(), key) == before.end()) out.push_back(key);
        return out;
    }
};

}  // namespace

// Each row is one call with one caller, and `runs` tells whether it gets past the rights check.
// The same operation appears with several callers, as counts does, so that a row differs from its
// neighbour in the caller alone.
TEST_F(DispatchRights, EachAccessKindAgainstTheCaller) {
    struct Case {
        const char* op;
        Record args;
        Record kwargs;
        // A reference to one of the callers at the top of the file, which outlive this table.
        const Caller& caller;
        bool runs;
    };
    const Case cases[] = {
        {"authenticate", Record::array({"nobody", "x"}), nullptr, NOBODY, true},
        {"scale_mode", nullptr, nullptr, NOBODY, false},
        {"category_key", Record::array({"Süd"}), nullptr, NOBODY, false},
        {"scale_mode", nullptr, nullptr, CASHIER, true},
        {"counts", nullptr, nullptr, CASHIER, false},
        {"counts", nullptr, nullptr, ADMIN, true},
        {"set_return_code", Record::array({"1234"}), nullptr, CASHIER, false},
        {"user_perms", Record::array({"admin1"}), nullptr, CASHIER, true},
        {"set_cat_rule", Record::array({"Süd", 10, 0}), nullptr, CASHIER, false},
        {"set_cat_rule", Record::array({"Süd", 10, 0}), nullptr, ADMIN, true},
        {"set_user_perms", Record::array({"kassir1", Record::array({"recv_edit"})}), nullptr,
         CASHIER, false},
        // Without a real login name nobody is an administrator, whatever the flag says.
        {"counts", nullptr, nullptr, NAMELESS_ADMIN, false},
        {"counts", nullptr, nullptr, BLANK_ADMIN, false},
        {"set_return_code", Record::array({"1234"}), nullptr, BLANK_ADMIN, false},
        {"scale_mode", nullptr, nullptr, BLANK_ADMIN, false},
        {"get_meta", Record::array({"login_locks"}), nullptr, NAMELESS_ADMIN, false},
    };
    // "ran" says only that nothing was refused, because outcome() drops the returned value. The
    // authenticate row therefore shows that a caller who is not logged in may try a login, not
    // that the login succeeded.
    for (const Case& c : cases)
        EXPECT_EQ(outcome(*store, c.caller, c.op, c.args, c.kwargs), c.runs ? "ran" : DENIED)
            << c.op << " " << c.caller.username;
    // Every administrators' operation refuses a cashier before it looks at its arguments, and
    // the table marks exactly these so.
    for (const std::string& name : ADMIN_ONLY)
        EXPECT_EQ(outcome(*store, CASHIER, name, nullptr), DENIED) << name;
    // The loop above finds a listed name that lacks the mark, or that is not in the table at all,
    // since its refusal text would differ from DENIED. This one finds the opposite: an operation
    // marked for administrators but missing from the list.
    for (const auto& op : operation_table()) {
        const bool listed = std::find(std::begin(ADMIN_ONLY), std::end(ADMIN_ONLY), op.name) !=
                            std::end(ADMIN_ONLY);
        EXPECT_EQ(listed, op.access == Access::Admin) << op.name;
    }
    // The technician's switches are the service login's alone, not every administrator's.
    EXPECT_EQ(find_operation("set_service_toggles")->access, Access::Service);
    EXPECT_EQ(outcome(*store, ADMIN, "set_service_toggles", Record::array({Record::array(), Record::array()})),
              DENIED);
    // The two values give the name and the administrator flag; the service flag is separate and
    // has to be set on its own. ADMIN, without it, was refused the same operation just above.
    Caller service{"SV", true};
    service.service = true;
    EXPECT_EQ(outcome(*store, service, "set_service_toggles",
                      Record::array({Record::array({"expenses"}), Record::array()})),
              "ran");
    // The first argument of set_service_toggles is read back under "views", so the accepted call
    // really reached the store.
    EXPECT_EQ(store->service_toggles()["views"], Record::array({"expenses"}));
    // The refused calls changed nothing.
    EXPECT_EQ(store->pos_code_set("return"), false);
    // Still empty, so the "recv_edit" from the cashier's refused set_user_perms call was not
    // stored.
    EXPECT_EQ(store->user_perms("kassir1"), Record::array());
}

TEST_F(DispatchRights, ACashierNeitherArchivesNorRestoresGoods) {
    const std::string kept = store->add_product(Record{{"name", "Süd"}});
    const std::string old = store->add_product(Record{{"name", "Köhnə çay"}});
    // Called on the store directly, past the rights check, to start with one product on sale and
    // one archived.
    store->archive_products(Record::array({old}));
    // The outer array is the list of positional arguments and the inner one is the single
    // argument, a list of ids. With one array only, the id itself would be bound as the argument.
    EXPECT_EQ(outcome(*store, CASHIER, "archive_products", Record::array({Record::array({kept})})), DENIED);
    EXPECT_EQ(outcome(*store, CASHIER, "restore_products", Record::array({Record::array({old})})), DENIED);
    // One and one, as before the two refused calls. The administrator's restore then brings the
    // products to two.
    EXPECT_EQ(store->products()->size(), 1u);
    EXPECT_EQ(store->archived_products().size(), 1u);
    EXPECT_EQ(outcome(*store, ADMIN, "restore_products", Record::array({Record::array({old})})), "ran");
    EXPECT_EQ(store->products()->size(), 2u);
}

TEST_F(DispatchRights, ChangePasswordIsForTheUserHimselfOrAnAdministrator) {
    EXPECT_EQ(find_operation("change_password")->access, Access::SelfOrAdmin);
    struct Case {
        Record args;
        Record kwargs;
        const Caller& caller;
        bool runs;
    };
    // The check has to find the username both as the first positional argument and as a keyword in
    // any place. Names are compared exactly, so "KASSIR1" is not the cashier "kassir1".
    const Case cases[] = {
        {Record::array({"kassir1", "yeni1"}), nullptr, CASHIER, true},
        {nullptr, {{"new_password", "yeni2"}, {"username", "kassir1"}}, CASHIER, true},
        {Record::array({"admin1", "oğru"}), nullptr, CASHIER, false},
        {nullptr, {{"username", "admin1"}, {"new_password", "oğru"}}, CASHIER, false},
        {Record::array({"KASSIR1", "oğru"}), nullptr, CASHIER, false},  // another login name
        {Record::array({"", "oğru"}), nullptr, NOBODY, false},          // nobody is not "" himself
        {Record::array({" ", "oğru"}), nullptr, BLANK_CASHIER, false},  // nor is a blank name
        {Record::array({"kassir1", "sıfır", true}), nullptr, ADMIN, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcome(*store, c.caller, "change_password", c.args, c.kwargs),
                  c.runs ? "ran" : DENIED)
            << c.args.dump() << c.kwargs.dump() << " " << c.caller.username;
    // The refused calls left the administrator's password alone. For the cashier the password of
    // the last case counts, because the cases run in order and each accepted one replaces the
    // password before it.
    EXPECT_EQ(store->verify_user_password("admin1", "123"), true);
    EXPECT_EQ(store->verify_user_password("kassir1", "sıfır"), true);
}

// Keys fall into three groups for a cashier: neither read nor written (false, false), read but not
// written (true, false), and open (true, true). An administrator reaches all the keys listed here,
// and a caller who is not logged in reaches none.
TEST_F(DispatchRights, GuardedMetaKeysStayWithAdministrators) {
    struct Case {
        std::string key;
        bool others_read;
        bool others_write;
    };
    // Some rows sit just beside a guarded key to fix where the guard ends. "login_locks_seen" is
    // open although "login_locks" is secret, the bare prefix "pf_" is open although "pf_box" is
    // guarded, and "mrecvx" is open although "mrecv:inv0001" is guarded.
    std::vector<Case> cases = {
        {"login_locks", false, false},    {"return_card_hash", false, false},
        {"ui_theme", true, true},         {"business_name", true, true},
        {"user_perms", true, false},      {"roles_config", true, false},
        {"service_off", true, false},     {"backups_encrypted", true, false},
        {"schema_version", true, false},  {"mobile_devices", true, false},
        {"net_token", false, false},      {"bonus_web_key", false, false},
        {"fiscal_pass", false, false},    {"fiscal_token", false, false},
        {"fiscal_merchant", false, false}, {"chat_token", false, false},
        {"mpin:kassir1", false, false},
        {"login_locks_seen", true, true}, {"code_hash", true, true},
        {"LOGIN_LOCKS", true, true},  // keys are compared exactly, as the table stores them
        {"update_info", true, false},     {"update_info_app", true, false},
        {"rs_service_pct", true, false},  {"rs_waiter_pay", true, false},
        {"rs_waiter_own", true, false},   {"rs_tickets", true, false},
        {"rs_stations", true, false},
        // the shop's look and forms, written by the administrators' settings pages
        {"ui_design", true, false},       {"cart_theme", true, false},
        {"grid_theme", true, false},      {"prod_images", true, false},
        {"dash_auto", true, false},       {"dash_refresh_btn", true, false},
        {"pf_box", true, false},          {"pf_keep_price", true, false},
        {"show_markup", true, false},     {"recv_show_margin", true, false},
        {"hide_scale_btn", true, false},  {"hide_sup_btn", true, false},
        {"shop_logo", true, false},
        {"gift_expiry_months", true, false},
        // the sales race's settings, written by the administrators' settings card
        {"race_cfg", true, false},
        // customer messaging: WhatsApp, the birthday greeting and the win-back coupon
        {"wa_enabled", true, false},      {"wa_mode", true, false},
        {"bday_enabled", true, false},    {"bday_pct", true, false},
        {"bday_text_gift", true, false},  {"winback_pct", true, false},
        {"winback_days", true, false},    {"bonus_tpl", true, false},
        {"winback_period", true, true},  // the win-back panel keeps its own period
        {"dashboard_note", true, true},   {"pf_", true, true},  // only names after the prefix
        // the phone till's receipts by the phones' invoice ids
        {"mrecv_ids", true, false},       {"mrecv:inv0001", true, false},
        {"mrecvx", true, true},
    };
    // Three kinds with three endings add nine secret keys, for example "cartdel_fail_count".
    for (const char* kind : {"return", "cartdel", "credit"})
        for (const char* end : {"_code_hash", "_fail_count", "_lock_until"})
            cases.push_back({std::string(kind) + end, false, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Read straight from the store, past the guard, so there is a true value to compare with
        // after the refused write and to put back at the end.
        const Record stored = store->get_meta(c.key, "");
        EXPECT_EQ(outcome(*store, CASHIER, "get_meta", Record::array({c.key})),
                  c.others_read ? "ran" : DENIED);
        // The same key once more as a keyword, and in the write below as the second keyword. A
        // guard that looked only at the first positional argument would let these through.
        EXPECT_EQ(outcome(*store, CASHIER, "get_meta", nullptr, {{"key", c.key}}),
                  c.others_read ? "ran" : DENIED);
        EXPECT_EQ(outcome(*store, CASHIER, "set_meta", nullptr, {{"value", "0"}, {"key", c.key}}),
                  c.others_write ? "ran" : DENIED);
        // Where the cashier may write, the store now holds his "0", so only the guarded keys can
        // be compared with the earlier value.
        if (!c.others_write) {
            EXPECT_EQ(store->get_meta(c.key, ""), stored);
        }
        // Refused for the open keys too: without a login, get_meta itself is closed.
        EXPECT_EQ(outcome(*store, NOBODY, "get_meta", Record::array({c.key})), DENIED);
        // An administrator reaches every key; the value from before goes back in.
        EXPECT_EQ(call_operation(*store, ADMIN, "get_meta", Record::array({c.key, ""}), nullptr),
                  store->get_meta(c.key, ""));
        EXPECT_EQ(outcome(*store, ADMIN, "set_meta", Record::array({c.key, stored})), "ran");
    }
}

// The keys the login and the till codes write are all guarded, so a renamed or new key
// cannot slip past the list.
TEST_F(DispatchRights, EveryKeyOfLocksAndCodesIsSecret) {
    const Texts before = meta_keys();
    // The wrong tries make the store write its counters and locks, so that those keys exist when
    // the snapshots are compared. The list below expects them for the return code, "cartdel",
    // "credit" and the login.
    for (int i = 0; i < 5; ++i) {
        store->authenticate("kassir1", "səhv");
        store->check_return_attempt("0000");
        for (const char* kind : {"cartdel", "credit"}) store->check_pos_code(kind, "0000");
    }
    // The codes are set after the wrong tries, and the list below still expects the counter and
    // lock keys beside the hashes.
    store->set_return_code("1234");
    store->set_pos_code("cartdel", "11");
    store->set_pos_code("credit", "22");
    store->new_admin_card();
    // Only keys that were not there before the calls. If one of these operations starts writing a
    // new key, the comparison fails until the key is listed here, and the loop then checks that it
    // is guarded.
    const Texts secret = added(before, meta_keys());
    EXPECT_EQ(secret, (Texts{"cartdel_code_hash", "cartdel_fail_count", "cartdel_lock_until",
                             "credit_code_hash", "credit_fail_count", "credit_lock_until",
                             "login_locks", "return_card_hash", "return_code_hash",
                             "return_fail_count", "return_lock_until"}));
    for (const std::string& key : secret) {
        EXPECT_EQ(outcome(*store, CASHIER, "get_meta", Record::array({key})), DENIED) << key;
        EXPECT_EQ(outcome(*store, CASHIER, "set_meta", Record::array({key, ""})), DENIED) << key;
    }

    // The rights and switches that administrators' operations keep: readable, not writable.
    const Texts plain = meta_keys();
    // A second snapshot was taken just above, so the secret keys written earlier do not show up
    // among the keys of these three calls.
    store->set_user_perms("kassir1", Record::array({"recv_edit"}));
    store->save_role("Baş kassir", "Admin", Record::array({"pos"}));
    store->set_service_toggles(Record::array({"audit"}), Record::array());
    const Texts rights = added(plain, meta_keys());
    EXPECT_EQ(rights, (Texts{"roles_config", "service_off", "user_perms"}));
    for (const std::string& key : rights) {
        EXPECT_EQ(outcome(*store, CASHIER, "get_meta", Record::array({key})), "ran") << key;
        EXPECT_EQ(outcome(*store, CASHIER, "set_meta", Record::array({key, "{}"})), DENIED) << key;
    }
    // The rights granted above are still there, so the refused "{}" did not overwrite them.
    EXPECT_EQ(store->user_perms("kassir1"), Record::array({"recv_edit"}));
}

// caller_of_login() turns the record of a login into the Caller that the rights checks use. These
// cases fix which records give a name, which give the administrator flag, and which give an empty
// caller.
TEST_F(DispatchRights, TheCallerOfALogin) {
    struct Case {
        Record login;
        std::string username;
        bool admin;
        bool service = false;
    };
    ASSERT_TRUE(store->save_role("Baş kassir", "Admin", Record::array()).is_null());
    // The flag follows "role" and not the shown "role_name": "bas" has a role named by the shop
    // and is an administrator through "Admin". Records with an empty, blank, numeric or absent
    // username lose the flag as well, even with the role "Super".
    const Case cases[] = {
        {store->authenticate("admin1", "123"), "admin1", true},
        {store->authenticate("SV", "24681357"), "SV", true, true},  // the service login
        {{{"username", "bas"}, {"role", "Admin"}, {"role_name", "Baş kassir"}}, "bas", true},
        {{{"username", "kassir1"}, {"role", "Kassir"}}, "kassir1", false},
        {{{"username", "operator1"}, {"role", "Operator"}}, "operator1", false},
        {nullptr, "", false},  // a wrong password logs nobody in
        // A login record without a real name logs nobody in, administrator or not.
        {{{"username", ""}, {"role", "Admin"}}, "", false},
        {{{"username", "   "}, {"role", "Super"}}, "", false},
        {{{"username", " "}, {"service", true}}, "", false},
        {{{"username", 7}, {"role", "Admin"}}, "", false},
        {{{"role", "Admin"}}, "", false},
    };
    for (const Case& c : cases) {
        const Caller caller = caller_of_login(c.login);
        EXPECT_EQ(caller.username, c.username) << c.login.dump();
        EXPECT_EQ(caller.admin, c.admin) << c.login.dump();
        EXPECT_EQ(caller.service, c.service) << c.login.dump();
        // Blank names come back as empty text, so being logged in can be told from the name alone.
        EXPECT_EQ(caller.logged_in(), !c.username.empty());
    }
}

// NOBODY is included to fix the order of the checks: a refused name must give its own text and not
// DENIED, even for a caller who has no rights at all.
TEST_F(DispatchRights, RefusalsOfNamesComeFirstWhoeverCalls) {
    for (const Caller* caller : {&NOBODY, &CASHIER, &ADMIN})
        for (const char* name : {"wipe", "_set_meta", "no_such_operation"})
            EXPECT_EQ(outcome(*store, *caller, name, Record::array({"sales"})),
                      std::string("Bu əməliyyat şəbəkədən icra olunmur: ") + name);
    EXPECT_EQ(store->counts()["sales"], 0);
}

// The label scales: this computer's brand is any user's read; the weighed goods for a scale
// and the export file are for the screens that keep the catalogue.
TEST_F(DispatchRights, ScaleListsAndExportsAreForTheCatalogueScreens) {
    store->add_product(Record{{"name", "Alma"}, {"plu", "00012"}, {"weighed", 1}, {"price", 2.0}});
    EXPECT_EQ(outcome(*store, CASHIER, "scale_brand", Record::array()), "ran");
    const std::string file = dir.file("plu.csv");
    for (const char* name : {"scale_items", "scale_direct_items"})
        EXPECT_EQ(outcome(*store, CASHIER, name, Record::array()), DENIED) << name;
    EXPECT_EQ(outcome(*store, CASHIER, "export_scale_file", Record::array({file, "cas"})), DENIED);
    // The operation writes to a path chosen by the caller, so the refusal must come before the
    // file is created. The administrator's call below shows that the same arguments do write it.
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(outcome(*store, ADMIN, "export_scale_file", Record::array({file, "cas"})), "ran");
    EXPECT_TRUE(std::filesystem::exists(file));
}

// The phone bridge's paired phones, their keys and the shop's relay login never cross the
// LAN, not even to an administrator; its waiting counts and settings are administrators' to
// write.
TEST_F(DispatchRights, PhoneBridgeSecretsStayOnTheComputerThatHoldsThem) {
    struct Case {
        // admin_reaches covers both reading and writing, while others_read covers the cashier's
        // reading only. The cashier's write is expected to be refused for each key here, so it has
        // no field.
        std::string key;
        bool admin_reaches, others_read;
    };
    const std::vector<Case> cases = {
        {"mb_devs", false, false},  {"mb_keys", false, false}, {"mb_relay", false, false},
        {"mb_counts", true, true},  {"mb_cids", true, true},   {"mb_url", true, true},
        {"mb_on", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Set directly on the store, so every key has a value before the guarded calls begin.
        store->set_meta(c.key, "{}");
        EXPECT_EQ(outcome(*store, ADMIN, "get_meta", Record::array({c.key})), c.admin_reaches ? "ran" : DENIED);
        EXPECT_EQ(outcome(*store, ADMIN, "set_meta", Record::array({c.key, "x"})), c.admin_reaches ? "ran" : DENIED);
        EXPECT_EQ(outcome(*store, CASHIER, "get_meta", Record::array({c.key})), c.others_read ? "ran" : DENIED);
        EXPECT_EQ(outcome(*store, CASHIER, "set_meta", Record::array({c.key, "y"})), DENIED);
        // Compared with "y" because the right value differs by row: "x" where the administrator
        // could write, "{}" where he could not.
        EXPECT_NE(store->get_meta(c.key, ""), "y");
    }
}
