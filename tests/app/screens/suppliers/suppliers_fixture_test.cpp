// The fixture's own helpers make what the suppliers tests stand on.
#include "tests/app/screens/suppliers/suppliers_fixture.h"

namespace varokan::app::suppliers_test {

TEST_F(SuppliersTest, TheFixtureMakesSuppliersReceiptsAndPayments) {
    const std::string sid = supplier("Alfa MMC");
    receipt(sid, 10, 2.5, 5);
    payment(sid, 7);
    EXPECT_DOUBLE_EQ(number_of(store().supplier_balance(sid)["debt"]), 13.0);
    EXPECT_EQ(toplevel_titled("Yoxdur"), "");
}

}  // namespace varokan::app::suppliers_test
