#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

using namespace varokan;
using varokan::testing::StoreTest;

namespace {

std::string refusal_of(StoreInterface& s, const std::string& name) {
    try {
        call_operation(s, name, Record::array(), nullptr);
    } catch (const PermissionError& e) {
        return e.what();
    }
    return "ran";
}

}  // namespace

TEST(Dispatch, TableHoldsParameterNamesAndDefaults) {
    struct Case {
        const char* op;
        std::vector<std::pair<std::string, Record>> params;  // name, default (discarded = none)
    };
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
        ASSERT_NE(entry, nullptr) << c.op;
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

TEST(Dispatch, BindingFillsDefaultsByNameAndRefusesBadCalls) {
    const ops::OpSpec& entry = *find_operation("get_meta");
    EXPECT_EQ(bind_arguments(entry, Record::array({"k"}), nullptr), (Records{"k", nullptr}));
    EXPECT_EQ(bind_arguments(entry, nullptr, {{"default", "0"}, {"key", "k"}}), (Records{"k", "0"}));
    EXPECT_THROW(bind_arguments(entry, nullptr, nullptr), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"a", "b", "c"}), nullptr), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"k"}), {{"key", "k"}}), CallError);
    EXPECT_THROW(bind_arguments(entry, Record::array({"k"}), {{"color", 1}}), CallError);
}

TEST_F(StoreTest, CallsByNameRunOnTheStore) {
    open("market");
    call_operation(*store, "set_meta", Record::array({"x", 5}), nullptr);
    EXPECT_EQ(call_operation(*store, "get_meta", nullptr, {{"key", "x"}}), "5");
    EXPECT_EQ(call_operation(*store, "get_meta", Record::array({"y"}), {{"default", "d"}}), "d");
    EXPECT_EQ(call_operation(*store, "category_key", Record::array({"SÜD-MƏHSULLARI"}), nullptr),
              "sud mehsullari");
    EXPECT_EQ(call_operation(*store, "scale_mode", nullptr, nullptr), "weight");
}

TEST_F(StoreTest, InternalServerOnlyAndUnknownNamesAreRefused) {
    open("market");
    for (const char* name : {"_reload_products", "_set_meta", "close", "restore_backup", "wipe",
                             "copy_backup_extra", "no_such_operation", ""}) {
        EXPECT_EQ(refusal_of(*store, name), std::string("Bu əməliyyat şəbəkədən icra olunmur: ") + name);
    }
    EXPECT_FALSE(store->external_change());  // the store is still open: close did not run
}

TEST_F(StoreTest, OnlyFourAttributesAreReadable) {
    open("restoran");
    EXPECT_EQ(read_attribute(*store, "mode"), "restoran");
    EXPECT_EQ(read_attribute(*store, "product_type"), "restaurant");
    EXPECT_EQ(read_attribute(*store, "db_ok"), true);
    EXPECT_TRUE(read_attribute(*store, "import_report").is_null());
    for (const char* name : {"db_path", "conn", "products", "sales", "_DB_KEY"}) {
        try {
            read_attribute(*store, name);
            ADD_FAILURE() << name;
        } catch (const PermissionError& e) {
            EXPECT_STREQ(e.what(), "İcazə yoxdur");
        }
    }
}

TEST(Dispatch, EveryServerOnlyNameThatExistsIsMarkedSo) {
    for (const auto& op : operation_table()) {
        bool listed = std::find(SERVER_ONLY.begin(), SERVER_ONLY.end(), op.name) != SERVER_ONLY.end();
        EXPECT_EQ(listed, op.access == Access::ServerOnly) << op.name;
        EXPECT_NE(op.name[0], '_') << op.name;
    }
}
