// Two bills on one table: the opening a terminal made without the server, sent when the link
// returned, finds the table taken by another terminal's bill (or its payment finds a bill
// opened there meanwhile). Both bills stay and the clash is
// kept for the manager and in the audit log; an opening that finds its table free, a repeat
// of the same opening and a plain opening (which joins the table's bill) keep none.
#include <gtest/gtest.h>

#include "restaurant/store/table_clashes.h"
#include "store/editions.h"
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

// The other terminal's bill reached the server already paid: whether it still held the
// table when this opening was made (12:10) decides the clash.
TEST_F(TableClashes, ABillPaidBeforeTheOpeningArrivedClashesWhenItHeldTheTableThen) {
    struct Case {
        const char* opened_at;
        const char* closed_at;
        bool clash;
    };
    const Case cases[] = {
        {"2025-03-01T12:05:00", "2025-03-01T12:20:00", true},   // open at 12:10, paid later
        {"2025-03-01T12:00:00", "2025-03-01T12:09:59", false},  // paid before 12:10
    };
    int number = 901;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened_at);
        store->conn().run("DELETE FROM rs_orders");
        store->conn().run("DELETE FROM rs_pay_clashes");
        bill({{"table_id", t1}, {"status", "paid"}, {"number", number++},
              {"opened_at", c.opened_at}, {"closed_at", c.closed_at}, {"waiter_name", "Nigar"}});
        replayed(t1, aysel, uid(), number++);
        const Records clashes = rs().rs_pay_clashes(kamran);
        ASSERT_EQ(clashes.size(), c.clash ? 1u : 0u);
        if (c.clash) {
            EXPECT_NE(text_of(clashes[0]["details"]).find("№901 (Nigar)"), std::string::npos)
                << clashes[0]["details"];
        }
    }
}

// The other way round: the other terminal's bill (opened at 12:15) reached the server first,
// so this terminal's opening of 12:10 found the table free. Its offline payment says whether
// the table was still this bill's at 12:15.
TEST_F(TableClashes, AnOfflinePaymentFindsABillOpenedOnItsTableWhileItWasOpen) {
    rs().rs_open_fo_shift(kamran, 50);
    struct Case {
        const char* paid_at;
        bool offline;
        bool split_off;  // the other bill was split off this one
        bool clash;
    };
    const Case cases[] = {
        {"2025-03-01T12:20:00", true, false, true},
        {"2025-03-01T12:14:00", true, false, false},  // paid before the other was opened
        {"2025-03-01T12:20:00", true, true, false},
        {"2025-03-01T12:20:00", false, false, false},  // paid at the till: no replay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.paid_at) + (c.split_off ? " split" : "") +
                     (c.offline ? " offline" : " online"));
        store->conn().run("DELETE FROM rs_orders");
        store->conn().run("DELETE FROM rs_pay_clashes");
        store->conn().run("DELETE FROM audit_log");
        const std::string mine = replayed(t1, aysel, uid(), 901);
        bill_line(mine, {{"name", "Çay"}, {"price", 2.0}, {"qty", 1}});
        bill({{"table_id", t1}, {"status", "paid"}, {"number", 5}, {"waiter_name", "Nigar"},
              {"opened_at", "2025-03-01T12:15:00"}, {"closed_at", "2025-03-01T12:40:00"},
              {"note", c.split_off ? "№901-dən ayrılıb" : ""}});
        rs().rs_pay(mine, kamran, "Nağd", nullptr, nullptr, nullptr, uid(), c.paid_at, nullptr,
                    c.offline, nullptr);
        const Records clashes = rs().rs_pay_clashes(kamran);
        ASSERT_EQ(clashes.size(), c.clash ? 1u : 0u);
        if (!c.clash) continue;
        const std::string text =
            "Masa 1: oflayn ödənən №901 (Aysel) açıq ikən stolda başqa hesab açılıb: "
            "№5 (Nigar). Hesabları birləşdirin və ya ayrıca bağlayın.";
        EXPECT_EQ(clashes[0]["details"], text);
        EXPECT_EQ(clashes[0]["order_id"], mine);
        EXPECT_EQ(audit_details(TABLE_CLASH), Texts{text});
    }
}

}  // namespace
