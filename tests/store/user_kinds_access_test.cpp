// Who may call which operation from another computer: each access kind asked through the
// dispatch for the kinds of users a shop has, and the rule that a writing operation chooses a
// kind narrower than "any logged-in user" unless it is one every till must be able to make.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store/dispatch.h"
#include "store/errors.h"
#include "store/screen_sections.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"
#include "tests/store/writing_operations.h"

using namespace varokan;
using varokan::testing::has_writing_word;
using varokan::testing::listed;
using varokan::testing::StoreTest;

namespace {

const std::string DENIED = "İcazə yoxdur";
const std::string NOT_ON_THE_LAN = "Bu əməliyyat şəbəkədən icra olunmur: ";

// The users a shop has, in the order of the answers in a case: a cashier, an operator, an
// administrator, a cashier granted the right to change products, and a cashier whose custom
// role opens the customers screen alone.
const Caller CASHIER{"kassir1", false};
const Caller OPERATOR{"oper1", false};
const Caller& ADMIN = varokan::testing::ADMIN;
const Caller WITH_RIGHT{"kassir2", false};
const Caller WITH_SECTION{"musteri1", false};
const Caller* const USERS[] = {&CASHIER, &OPERATOR, &ADMIN, &WITH_RIGHT, &WITH_SECTION};

// '+' the call passes the access check (it runs, or fails on its arguments or its data),
// '-' it is refused with "İcazə yoxdur", 'x' it never runs from another computer.
char answer(StoreInterface& s, const Caller& caller, const std::string& op, const Record& args) {
    try {
        call_operation(s, caller, op, args, nullptr);
    } catch (const PermissionError& e) {
        const std::string text = e.what();
        if (text == DENIED) return '-';
        if (text.rfind(NOT_ON_THE_LAN, 0) == 0) return 'x';
        return '+';  // refused by the operation itself, after the access check
    } catch (const std::exception&) {
        return '+';
    }
    return '+';
}

// "$me" in the arguments stands for the caller's own login name.
Record with_caller(const Record& args, const Caller& caller) {
    Record out = args;
    for (Record& a : out)
        if (a == "$me") a = caller.username;
    return out;
}

class LanRights : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        add_user("kassir1", "Kassir");
        add_user("oper1", "Operator");
        add_user("kassir2", "Kassir");
        add_user("musteri1", "Müştəri işi");
        store->set_meta("roles_config",
                        R"({"Müştəri işi": {"base": "Kassir", "views": ["customers"]}})");
        store->set_meta("user_perms", R"({"kassir2": ["product_edit"]})");
    }
    void add_user(const std::string& name, const std::string& role) {
        sql("INSERT INTO users(username, salt, password_hash, role, full_name) "
            "VALUES (?, '00', '00', ?, ?)",
            {name, role, name});
    }
    std::string answers(const std::string& op, const Record& args) {
        std::string out;
        for (const Caller* user : USERS) out += answer(*store, *user, op, with_caller(args, *user));
        return out;
    }
};

// One operation with its arguments and the answers of the users, in the order of USERS.
struct AccessCase {
    const char* op;
    Record args;
    const char* want;
};

TEST_F(LanRights, EachKindOfUserAgainstEachAccessKind) {
    const Record none = Record::array();
    const AccessCase cases[] = {
        // before logging in, and any logged-in user
        {"authenticate", Record::array({"nobody", "x"}), "+++++"},
        {"find_by_barcode", Record::array({"4760000000000"}), "+++++"},
        {"get_settings", none, "+++++"},
        {"audit", Record::array({"Yoxlama"}), "+++++"},
        // the user himself, or an administrator
        {"verify_user_password", Record::array({"$me", "yanlış"}), "+++++"},
        {"verify_user_password", Record::array({"admin1", "yanlış"}), "--+--"},
        {"open_shift", Record::array({"admin1", "Admin", 0}), "--+--"},
        // administrators
        {"save_promo", Record::array({false, 0}), "--+--"},
        {"save_bonus_settings", none, "--+--"},
        {"save_sellers", Record::array({none}), "--+--"},
        {"safe_delete", Record::array({999999}), "--+--"},
        {"set_vat_eligible", Record::array({none, true}), "--+--"},
        {"set_user_perms", Record::array({"kassir1", none}), "--+--"},
        {"apply_scale_format", none, "--+--"},
        // the return right, the stock documents and the warehouse moves
        {"refund_sale", Record::array({"yoxdur", "Kassir"}), "--+--"},
        {"add_stock_doc", Record::array({"supplier_return", none}), "-++--"},
        {"wh_move", Record::array({none, "to_shop"}), "-++--"},
        // deleting goods is the administrators'
        {"delete_unused_products", Record::array({none}), "--+--"},
        // a named extra right
        {"delete_product", Record::array({"yoxdur"}), "--++-"},
        {"cancel_receipt", Record::array({999999}), "--+--"},
        {"seller_bonus_pay", Record::array({"Heç kim"}), "--+--"},
        // screen sections
        {"update_product", Record::array({"yoxdur", Record::object()}), "++++-"},
        {"add_sale", Record::array({none, 0, "Nəğd"}), "++++-"},
        {"close_shift", Record::array({999999, 0}), "++++-"},
        {"add_customer", Record::array({"", ""}), "+++++"},
        {"set_customer_bonus", Record::array({999999, 5}), "--+--"},
        {"deactivate_customer", Record::array({999999}), "-++-+"},
        {"import_customer_rows", Record::array({Record::array()}), "-++-+"},
        // making gift cards is the administrators'
        {"gift_create", Record::array({0}), "--+--"},
        {"add_receipt", Record::array({none}), "-++--"},
        {"add_product", Record::array({Record::object()}), "-++--"},
        {"merge_categories", Record::array({"Süd", none}), "-++--"},
        {"add_supplier", Record::array({""}), "-++--"},
        {"update_supplier", Record::array({999999, ""}), "-++--"},
        {"add_supplier_payment", Record::array({999999, 0}), "++++-"},
        {"update_expense", Record::array({999999, "", 0}), "--+--"},
        {"safe_add", Record::array({"in", 0}), "--+--"},
        {"wish_delete", Record::array({none}), "--+--"},
        // never from another computer
        {"wipe", Record::array({"sales"}), "xxxxx"},
        {"set_actor", Record::array({"admin1", "Admin"}), "xxxxx"},
    };
    for (const AccessCase& c : cases) EXPECT_EQ(answers(c.op, c.args), c.want) << c.op;
    // The refused calls changed nothing.
    EXPECT_EQ(store->user_perms("kassir1"), Record::array());
    EXPECT_EQ(count("shifts WHERE username <> 'admin1'"), 0);
}

// A section the service page switched off is shut for everybody but administrators, as the
// menus shut it; a custom role with an empty list has the till alone.
TEST_F(LanRights, SwitchedOffSectionsAndEmptyRolesFollowTheMenus) {
    const Record customer = Record::array({999999});
    store->set_service_toggles(Record::array({"customers"}), Record::array());
    EXPECT_EQ(answers("deactivate_customer", customer), "--+--");
    EXPECT_EQ(user_sections(*store, "musteri1"), Texts{"pos"});
    store->set_service_toggles(Record::array(), Record::array());
    store->set_meta("roles_config", R"({"Müştəri işi": {"base": "Kassir", "views": []}})");
    EXPECT_EQ(user_sections(*store, "musteri1"), Texts{"pos"});
    EXPECT_EQ(answers("deactivate_customer", customer), "-++--");
    EXPECT_EQ(answers("add_sale", Record::array({Record::array(), 0, "Nəğd"})), "+++++");
    // An administrators' section stays shut to a custom role built on another base role.
    store->set_meta("roles_config",
                    R"({"Müştəri işi": {"base": "Operator", "views": ["audit", "safe"]}})");
    EXPECT_EQ(user_sections(*store, "musteri1"), Texts{"safe"});
    EXPECT_TRUE(user_sections(*store, "nobody").empty());
}

// The shop's switches that loosen a till's rules are written by administrators only; the
// keys a till keeps for itself are written by anyone logged in; secrets are not read back.
TEST_F(LanRights, TillRulesInTheMetaTableAreForAdministrators) {
    const AccessCase cases[] = {
        {"set_meta", Record::array({"cashier_return", "1"}), "--+--"},
        {"set_meta", Record::array({"cashier_return_code", "0"}), "--+--"},
        {"set_meta", Record::array({"disc_limits", "{}"}), "--+--"},
        {"set_meta", Record::array({"cartdel_qty", "99"}), "--+--"},
        {"set_meta", Record::array({"pos_credit", "1"}), "--+--"},
        {"set_meta", Record::array({"user_terminals", "{}"}), "--+--"},
        {"set_meta", Record::array({"user_perms", "{}"}), "--+--"},
        {"set_meta", Record::array({"quick_order", "[]"}), "+++++"},
        {"get_meta", Record::array({"cashier_return"}), "+++++"},
        {"get_meta", Record::array({"return_code_hash"}), "--+--"},
        {"get_meta", Record::array({"net_token"}), "--+--"},
    };
    for (const AccessCase& c : cases)
        EXPECT_EQ(answers(c.op, c.args), c.want) << c.op << " " << c.args[0].dump();
}

// The branch network's keys hold the network key, the device key and a pending join's
// private exponent: a till of another user reads and writes none of them.
TEST_F(LanRights, BranchNetworkKeysAreForAdministrators) {
    store->set_meta("br_cfg", R"({"gid":"1","key":"network-key","bid":"b1"})");
    const AccessCase cases[] = {
        {"get_meta", Record::array({"br_cfg"}), "--+--"},
        {"get_meta", Record::array({"br_join_pending"}), "--+--"},
        {"get_meta", Record::array({"br_offers"}), "--+--"},
        {"set_meta", Record::array({"br_cfg", "{}"}), "--+--"},
        {"set_meta", Record::array({"br_queue", "[]"}), "--+--"},
    };
    for (const AccessCase& c : cases)
        EXPECT_EQ(answers(c.op, c.args), c.want) << c.op << " " << c.args[0].dump();
}

// ---- every operation chooses its kind ----

// Reads whose names carry such a word.
const std::vector<std::string> READS_NAMED_LIKE_WRITES = {
    "open_shift_for", "pos_code_set", "wish_list",  "wish_count",         "safe_balance",
    "safe_report",    "shifts_not_in_safe", "gift_get", "gift_list",      "gift_moves",
    "gift_stats",     "gift_expiry_months", "external_change", "extra_backup_dir"};

// The writes every logged-in user may make, whatever the screens of their role.
const std::vector<std::string> WRITES_FOR_EVERY_USER = {
    // every screen writes its own journal rows; the actor is the session's user
    "audit",
    // the keys a till keeps (its quick list, full screen, last login); the keys of secrets,
    // rights and till rules are refused to non-administrators by key
    "set_meta",
    // a wrong return code is counted against the lock wherever it was typed
    "check_return_attempt",
    // the notes card of the start screen, which every signed-in user opens
    "note_save", "note_delete",
};

TEST(LanRightsList, NoWritingOperationIsLeftToAnyLoggedInUserUnlessListed) {
    for (const auto& op : operation_table()) {
        if (op.access != Access::Any || op.is_static) continue;
        if (!has_writing_word(op.name) || listed(READS_NAMED_LIKE_WRITES, op.name)) continue;
        EXPECT_TRUE(listed(WRITES_FOR_EVERY_USER, op.name))
            << op.name << " writes and any logged-in user may call it: give it its right, "
                          "section or role";
    }
    // The lists name operations that are there with the kind they say.
    for (const std::string& name : WRITES_FOR_EVERY_USER) {
        const ops::OpSpec* entry = find_operation(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->access, Access::Any) << name;
    }
    EXPECT_EQ(find_operation("delete_product")->access.text(), "right(product_edit)");
    EXPECT_EQ(find_operation("delete_unused_products")->access, Access::Admin);
}

// Every right and section an operation names is one that exists, so that no operation is
// shut to everybody but administrators by a misspelt key.
TEST(LanRightsList, EveryKeyNamesARightOrASectionThatExists) {
    Texts sections;
    for (const RoleSections* table : {&RETAIL_ROLE_SECTIONS(), &RESTAURANT_ROLE_SECTIONS()})
        for (const auto& [role, list] : *table) sections.insert(sections.end(), list.begin(), list.end());
    const Texts rights = {"recv_edit", "product_edit", "discount_edit", "seller_bonus_pay"};
    for (const auto& op : operation_table()) {
        for (const std::string& key : op.access.key_list()) {
            if (op.access.kind == AccessKind::Right)
                EXPECT_TRUE(std::find(rights.begin(), rights.end(), key) != rights.end()) << op.name;
            else
                EXPECT_TRUE(std::find(sections.begin(), sections.end(), key) != sections.end())
                    << op.name << " " << key;
        }
    }
}

}  // namespace

namespace {

// What the server decides from the session and never from the call: whose sales a user who
// is no administrator reads, and whose refund a return code accepted a moment ago lets through.
TEST_F(LanRights, OwnSalesAndAnAcceptedReturnCodeBelongToTheSessionsUser) {
    const std::string pid = store->add_product(Record{{"name", "Çörək"}, {"price", 0.7}});
    const Record items =
        Record::array({Record{{"product_id", pid}, {"name", "Çörək"}, {"price", 0.7}, {"quantity", 1}}});
    const std::string mine = store->add_sale(items, 0.7, "Nəğd", "Kassir", "kassir1")["id"];
    store->add_sale(items, 0.7, "Nəğd", "Operator", "oper1");
    for (const Record& named : {Record("oper1"), Record(nullptr)}) {
        const Record kwargs = {{"username", named}};
        const Record sales = call_operation(*store, CASHIER, "query_sales", nullptr, kwargs);
        ASSERT_EQ(sales.size(), 1u) << named.dump();
        EXPECT_EQ(sales[0]["id"], mine);
        EXPECT_EQ(call_operation(*store, CASHIER, "sales_stats", nullptr, kwargs),
                  store->sales_stats(nullptr, nullptr, nullptr, nullptr, "kassir1"));
    }
    EXPECT_EQ(call_operation(*store, ADMIN, "query_sales", nullptr, nullptr).size(), 2u);

    // The server acts for the session's user while it runs the call, so the code is that
    // user's: another cashier's refund is refused before it runs.
    store->set_return_code("4321");
    store->set_actor("kassir1", "Kassir");
    EXPECT_EQ(call_operation(*store, CASHIER, "check_return_attempt", Record::array({"4321"}),
                             nullptr)[0],
              true);
    store->set_actor("", "");
    const Record refund = Record::array({mine, "Kassir"});
    EXPECT_EQ(answer(*store, WITH_RIGHT, "refund_sale", refund), '-');
    EXPECT_EQ(answer(*store, CASHIER, "refund_sale", refund), '+');
}

}  // namespace
