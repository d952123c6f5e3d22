// The next free PLU a weighed product is offered: the smallest number no product of the
// shop holds, archived goods included, and the operation as another computer calls it.
#include <gtest/gtest.h>

#include "store/dispatch.h"
#include "tests/store/callers.h"
#include "tests/store/store_fixture.h"

using namespace varokan;

namespace {

class NextPlu : public varokan::testing::StoreTest {
  protected:
    std::string weighed(const std::string& name, const Record& plu) {
        return store->add_product(
            Record{{"name", name}, {"plu", plu}, {"weighed", 1}, {"price", 1.0}});
    }
};

TEST_F(NextPlu, SmallestFreeNumberOverEveryProduct) {
    open("market");
    EXPECT_EQ(store->next_plu(), "00001");
    weighed("Alma", "1");
    weighed("Armud", "00002");
    const std::string quince = weighed("Heyva", "4");
    store->archive_products(Record::array({quince}));
    EXPECT_EQ(store->next_plu(), "00003");
    weighed("Nar", "3");
    EXPECT_EQ(store->next_plu(), "00005") << "archived goods keep their PLU";
    store->add_product(Record{{"name", "Su"}, {"plu", ""}, {"price", 1.0}});
    EXPECT_EQ(store->next_plu(), "00005");
}

TEST_F(NextPlu, AnyUserMayAskFromAnotherComputer) {
    open("market");
    weighed("Alma", "1");
    const Record r =
        call_operation(*store, Caller{"kassir1", false}, "next_plu", Record::array(), nullptr);
    EXPECT_EQ(r, "00002");
}

}  // namespace
