// The product card's locks held by the store for its acting user, as a LAN server sets it
// from the caller's session: the cost for administrators, the sale and wholesale price and
// the unit for holders of `product_edit`, the discount flag for holders of `discount_edit`
// (administrators too). A field counts only when its value changes; a store nobody acts on
// is not held back.
#include "store/product_locks.h"

#include <gtest/gtest.h>

#include <string>

#include "store/data_store.h"
#include "store/dispatch.h"
#include "store/errors.h"
#include "tests/store/store_fixture.h"

namespace varokan {
namespace {

class ProductLocks : public testing::StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open();
        ASSERT_TRUE(store->add_user("boss", "pass11", "Admin", "Aysel").is_null());
        ASSERT_TRUE(store->add_user("kassa", "pass11", "Kassir", "Leyla").is_null());
        ASSERT_TRUE(store->add_user("editor", "pass11", "Kassir", "Rauf").is_null());
        ASSERT_TRUE(store->add_user("promo", "pass11", "Kassir", "Nigar").is_null());
        ASSERT_TRUE(store->add_user("bosspromo", "pass11", "Admin", "Samir").is_null());
        store->set_user_perms("editor", Record::array({"product_edit"}));
        store->set_user_perms("promo", Record::array({"discount_edit"}));
        store->set_user_perms("bosspromo", Record::array({"discount_edit"}));
        pid = store->add_product(Record{{"name", "Süd"}, {"price", 2.5}, {"cost", 1.5}, {"wholesale_price", 2.2},
                                        {"unit", "ədəd"}, {"discount_eligible", 0}});
    }
    // "ran" or the refusal's text, for the call made through the dispatch as `user`.
    std::string as(const std::string& user, const std::string& op, const Record& args) {
        store->set_actor(user, "");
        try {
            call_operation(*store, Caller{user, user == "boss" || user == "bosspromo"}, op, args, nullptr);
            return "ran";
        } catch (const PermissionError& e) {
            return e.what();
        }
    }
    std::string pid;
};

TEST_F(ProductLocks, EachUserAgainstEachLockedField) {
    struct Case {
        const char* user;
        Record patch;
        const char* outcome;
    };
    const Case cases[] = {
        {"kassa", {{"cost", 1.6}}, COST_LOCKED},
        {"editor", {{"cost", 1.6}}, COST_LOCKED},
        {"boss", {{"cost", 1.6}}, "ran"},
        {"kassa", {{"price", 2.6}}, PRICE_LOCKED},
        {"kassa", {{"wholesale_price", 2.3}}, PRICE_LOCKED},
        {"editor", {{"price", 2.7}, {"wholesale_price", 2.4}}, "ran"},
        {"boss", {{"price", 2.8}}, "ran"},
        {"kassa", {{"discount_eligible", 1}}, DISCOUNT_LOCKED},
        {"boss", {{"discount_eligible", 1}}, DISCOUNT_LOCKED},  // the right itself, not the role
        {"promo", {{"discount_eligible", 1}}, "ran"},
        {"bosspromo", {{"discount_eligible", 0}}, "ran"},
        // Unchanged values and unlocked fields pass for anybody.
        {"kassa", {{"name", "Süd 1L"}, {"cost", 1.6}, {"quick", 1}}, "ran"},
        {"kassa", {{"discount_eligible", 0}, {"price", "2.80"}}, "ran"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(as(c.user, "update_product", Record::array({pid, c.patch})), c.outcome)
            << c.user << " " << c.patch.dump();
    const Record* p = store->product_by_id(pid);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(text_of((*p)["name"]), "Süd 1L");
    EXPECT_DOUBLE_EQ(number_of((*p)["cost"]), 1.6);
    EXPECT_DOUBLE_EQ(number_of((*p)["price"]), 2.8);
    EXPECT_DOUBLE_EQ(number_of((*p)["wholesale_price"]), 2.4);
    EXPECT_FALSE(truth_of((*p)["discount_eligible"]));
}

TEST_F(ProductLocks, TheUnitFollowsTheRightOfThePrice) {
    // The unit is set on the product card, which these cashiers' role opens in this shop.
    store->save_role("Kassir", "Kassir", Record::array({"pos", "products"}), "Kassir");
    EXPECT_EQ(as("kassa", "set_product_unit", Record::array({pid, "kq"})), PRICE_LOCKED);
    EXPECT_EQ(text_of(store->product_by_id(pid)->at("unit")), "ədəd");
    EXPECT_EQ(as("editor", "set_product_unit", Record::array({pid, "kq"})), "ran");
    EXPECT_EQ(text_of(store->product_by_id(pid)->at("unit")), "kq");
    // The same unit again changes nothing and is not refused.
    EXPECT_EQ(as("kassa", "set_product_unit", Record::array({pid, "kq"})), "ran");
}

TEST_F(ProductLocks, AnArchivedProductIsLockedToo) {
    store->archive_products(Record::array({pid}));
    EXPECT_EQ(as("kassa", "update_product", Record::array({pid, Record{{"cost", 0.1}}})), COST_LOCKED);
    EXPECT_EQ(number_of(store->conn().scalar("SELECT cost FROM products WHERE id = ?", {pid})), 1.5);
}

TEST_F(ProductLocks, TheProgramsOwnWorkIsNotHeldBack) {
    store->set_actor("", "");
    store->update_product(pid, Record{{"cost", 9.0}, {"discount_eligible", 1}});
    EXPECT_DOUBLE_EQ(number_of(store->product_by_id(pid)->at("cost")), 9.0);
    // A refused patch writes none of its fields.
    store->set_actor("kassa", "");
    EXPECT_THROW(store->update_product(pid, Record{{"name", "Başqa"}, {"cost", 1.0}}), PermissionError);
    EXPECT_EQ(text_of(store->product_by_id(pid)->at("name")), "Süd");
}

}  // namespace
}  // namespace varokan
