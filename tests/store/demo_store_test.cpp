// The demo shop's database: a file of its own under the data folder's "demo" folder,
// never backed up, built with sample goods and one shared password.
#include "store/demo_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "store/editions.h"
#include "store/installation.h"
#include "tests/store/store_fixture.h"

namespace fs = std::filesystem;

namespace varokan::testing {
namespace {

class DemoStoreTest : public StoreTest {};

TEST_F(DemoStoreTest, LivesApartAndKeepsNoCopies) {
    EXPECT_EQ(demo_db_path("restoran"), (dir.path() / "demo" / "varokan_restoran.db").string());
    DataStore& own = open("market");
    own.set_meta("business_name", "Günəş");
    {
        DemoStore demo("market", std::string());  // "" is the edition's demo file
        EXPECT_TRUE(fs::exists(demo_db_path("market")));
        EXPECT_EQ(demo.backup(true), "");
        EXPECT_EQ(text_of(demo.get_meta("business_name", "")), "");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "demo" / "backups"));
    EXPECT_EQ(text_of(own.get_meta("business_name", "")), "Günəş");

    fs::remove_all(dir.path() / "demo");  // the folder is made again
    DemoStore again("market");
    EXPECT_TRUE(fs::exists(demo_db_path("market")));
}

TEST_F(DemoStoreTest, TheBuildGivesASampleShopWithTheSharedPassword) {
    std::vector<double> steps;
    auto demo = build_demo_db("market", demo_db_path("market"),
                              [&](double f, const std::string&) { steps.push_back(f); });
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 1.0);
    EXPECT_FALSE(demo->products()->empty());
    EXPECT_EQ(text_of(demo->get_meta("business_name", "")), "Demo mağaza");
    EXPECT_FALSE(text_of(demo->get_meta("demo_built", "")).empty());
    const Record admin = demo->authenticate("admin1", DEMO_PASSWORD());
    ASSERT_TRUE(admin.is_object());
    EXPECT_FALSE(truth_of(admin.value("must_change", Record(false))));
    // A second build starts again from nothing.
    demo->set_meta("business_name", "Dəyişdi");
    demo.reset();
    demo = build_demo_db("market", demo_db_path("market"));
    EXPECT_EQ(text_of(demo->get_meta("business_name", "")), "Demo mağaza");
}

TEST_F(DemoStoreTest, EachStoreTellsWhetherItIsTheDemoAndOfThisComputer) {
    DataStore& own = open("market");
    EXPECT_TRUE(own.is_local());
    EXPECT_FALSE(own.is_demo());
    DemoStore demo("market");
    const StoreInterface& asked = demo;
    EXPECT_TRUE(asked.is_local());
    EXPECT_TRUE(asked.is_demo());
}

}  // namespace
}  // namespace varokan::testing
