// What the offline forms share: arguments found by position or by name, the till's product
// list moved by sale lines, and answer hooks of one operation all run.
#include "net/offline_call.h"
#include "tests/net/offline_side_fake.h"

namespace varokan::testing {
namespace {

using OfflineCallTest = OfflineSideTest;

TEST_F(OfflineCallTest, AnArgumentIsFoundByItsPositionElseByItsName) {
    const net::OfflineCall call{"refund_sale", Record::array({"s1", "Admin"}), {{"shift_id", "sh"}}};
    EXPECT_EQ(net::call_arg(call, 0, "sale_id"), "s1");
    EXPECT_EQ(net::call_arg(call, 3, "shift_id"), "sh");
    EXPECT_EQ(net::call_arg(call, 2, "reason", ""), "");
    EXPECT_TRUE(net::call_arg({"x", nullptr, nullptr}, 0, "a").is_null());
}

TEST_F(OfflineCallTest, SaleLinesMoveTheStockOfTheTillsList) {
    side->set_products({{{"id", "a"}, {"stock", 1.0}},
                        {{"id", "b"}, {"stock", 10.0}},
                        {{"id", "b"}, {"stock", 4.0}},
                        {{"id", "c"}}});
    const ProductList before = side->products();
    net::move_stock(*side,
                    Record::array({{{"product_id", "a"}, {"quantity", 0.3333}},
                                   {{"product_id", "b"}, {"quantity", "1.5"}},
                                   {{"product_id", "c"}, {"quantity", 2}},
                                   {{"product_id", "gone"}, {"quantity", 5}}}),
                    -1);
    const Records& after = *side->products();
    EXPECT_EQ(after[0]["stock"], 0.667);
    EXPECT_EQ(after[1]["stock"], 10.0);  // of two products with one id the later is moved
    EXPECT_EQ(after[2]["stock"], 2.5);
    EXPECT_EQ(after[3]["stock"], -2.0);  // stock may go below zero
    EXPECT_EQ((*before)[0]["stock"], 1.0);  // the list in use was replaced, not changed
}

TEST_F(OfflineCallTest, EveryAnswerHookOfAnOperationRuns) {
    net::OfflinePaths paths;
    Texts ran;
    net::also_answered(paths, "x", [&](net::OfflineSide&, const net::OfflineCall&, const Record&) {
        ran.push_back("first");
    });
    net::add_forms(paths, {},
                   {{"x", [&](net::OfflineSide&, const net::OfflineCall&, const Record& r) {
                         ran.push_back(text_of(r));
                     }}});
    paths.answered.at("x")(*side, {"x", Record::array(), Record::object()}, "second");
    EXPECT_EQ(ran, Texts({"first", "second"}));
}

}  // namespace
}  // namespace varokan::testing
