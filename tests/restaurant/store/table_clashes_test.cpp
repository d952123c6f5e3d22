// Two bills on one table: the opening a terminal made without the server, sent when the link
// returned, finds the table taken by another terminal's bill. Both bills stay and the clash is
// kept for the manager and in the audit log; an opening that finds its table free, a repeat
// of the same opening and a plain opening (which joins the table's bill) keep none.
#include <gtest/gtest.h>

#include "restaurant/store/table_clashes.h"
#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

using restaurant::TABLE_CLASH;

class TableClashes : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        const std::string main_hall = hall("Əsas zal");
        t1 = table(main_hall, "Masa 1");
        t2 = table(main_hall, "Masa 2");
        aysel = staff("Aysel", "waiter");
        nigar = staff("Nigar", "waiter");
        kamran = staff("Kamran", "manager");
    }
    // A terminal's opening replayed: its own id, time and offline number.
    std::string replayed(const std::string& table_id, const Record& who, const std::string& oid,
                         int number) {
        return rs().rs_open_order(table_id, who, 2, oid, "2025-03-01T12:10:00", number);
    }
    std::string t1, t2;
    Record aysel, nigar, kamran;
};

TEST_F(TableClashes, ASecondTerminalsBillOnATakenTableIsKeptForTheManager) {
    const std::string first = replayed(t1, nigar, "term0000000a", 901);
    const std::string second = replayed(t1, aysel, "term0000000b", 902);
    EXPECT_EQ(count("rs_orders WHERE table_id = ? AND status = 'open'", {t1}), 2)
        << "neither bill is dropped or joined behind anyone's back";
    const Records clashes = rs().rs_pay_clashes(kamran);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0]["kind"], TABLE_CLASH);
    EXPECT_EQ(clashes[0]["order_id"], second);
    EXPECT_EQ(clashes[0]["staff_name"], "Aysel");
    const std::string text =
        "Masa 1: oflayn açılan №902 (Aysel) — stolda artıq açıq hesab var: №901 (Nigar). "
        "Hesabları birləşdirin və ya ayrıca bağlayın.";
    EXPECT_EQ(clashes[0]["details"], text);
    EXPECT_EQ(audit_details(TABLE_CLASH), Texts{text});
    EXPECT_THROW(rs().rs_pay_clashes(aysel), PermissionError) << "the manager's list";
    (void)first;
}

TEST_F(TableClashes, OpeningsThatFindNoOtherBillKeepNoClash) {
    const std::string paid = bill({{"table_id", t2}, {"status", "paid"}, {"number", 3}});
    (void)paid;
    replayed(t2, aysel, "term0000000c", 901);        // a paid bill does not count
    replayed(t2, aysel, "term0000000c", 901);        // the same opening sent again
    EXPECT_EQ(rs().rs_open_order(t2, nigar), "term0000000c") << "a plain opening joins it";
    replayed(t1, nigar, "term0000000d", 902);        // a free table
    EXPECT_TRUE(rs().rs_pay_clashes(kamran).empty());
    EXPECT_TRUE(audit_details(TABLE_CLASH).empty());
}

}  // namespace
