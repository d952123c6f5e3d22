/*
 * Checks how a sent line is voided, in part or whole, and who may do it. A part is taken off the
 * line and kept as a void row of its own, while the full quantity marks the line itself, and each
 * void that is carried out adds one audit entry. Terminals pass their own id for the void part,
 * which lets a repeated or late call be recognised and dropped. The tests read the rows and the
 * audit to show what was written and what was not.
 */
#include <gtest/gtest.h>

#include "store/errors.h"
#include "tests/restaurant/store/order_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Each test starts with one open bill that holds a single sent line of three portions, and a
// manager who may void it.
class OrderVoids : public OrderTest {
  protected:
    void SetUp() override {
        OrderTest::SetUp();
        kamran = staff("Kamran", "manager");
        oid = bill({{"table_name", "Masa 1"}, {"number", 3}});
        plov = bill_line(oid, {{"qty", 3},
                               {"sent", 1},
                               {"sent_at", "2025-03-01T12:05:00"},
                               {"note", "acılı"},
                               {"station", "kitchen"},
                               {"added_by", "Aysel"},
                               {"created_at", "2025-03-01T12:01:00"},
                               {"product_id", "p1"}});
    }
    Records void_rows() {
        return store->conn().query("SELECT * FROM rs_order_items WHERE void = 1 ORDER BY id");
    }
    // Returns the message of a refused void, or an empty text on success. In that case the void
    // has really been written, and later checks must count with it.
    std::string refusal(const Record& qty, const Record& reason) {
        try {
            rs().rs_void_item(plov, qty, reason, kamran);
        } catch (const ValidationError& e) {
            return e.what();
        }
        return "";
    }

    Record kamran;
    std::string oid, plov;
};

TEST_F(OrderVoids, PartOfALineBecomesAVoidLineBesideIt) {
    // Without an id for the part, the uid of the source line is returned, not that of the new void
    // row. The reason is stored without the spaces around it.
    EXPECT_EQ(rs().rs_void_item(plov, 1, "  səhv sifariş ", kamran), plov);
    EXPECT_EQ(line_field(plov, "qty"), 2.0);
    EXPECT_EQ(line_field(plov, "void"), 0);
    const Records voided = void_rows();
    ASSERT_EQ(voided.size(), 1u);
    const Record& part = voided[0];
    EXPECT_EQ(part["qty"], 1.0);
    EXPECT_EQ(part["sent"], 1);
    // The void row repeats the line it came from, so it still shows what was ordered, by whom and
    // when it was sent.
    for (const char* column : {"order_id", "product_id", "name", "price", "station", "note",
                               "sent_at", "added_by", "created_at"})
        EXPECT_EQ(part[column], line_field(plov, column)) << column;
    EXPECT_EQ(part["void_reason"], "səhv sifariş");
    EXPECT_EQ(part["void_by"], "Kamran");
    EXPECT_EQ(part["void_at"], "2025-03-01T12:30:15");
    EXPECT_EQ(text_of(part["uid"]).size(), 12u);
    EXPECT_EQ(audit_details("Front office: ləğv"), (Texts{"Masa 1 №3: Plov × 1 — səhv sifariş"}));
    // The bill's live totals leave the void part out.
    EXPECT_EQ(rs().rs_order(oid)["subtotal"], 10.0);
}

TEST_F(OrderVoids, AllOfALineVoidsTheLineItself) {
    // 2.9996 rounds to 3 at three decimals, so it counts as the full line and does not leave a
    // remnant of 0.0004.
    for (const Record& qty : {Record(3), Record(2.9996)}) {
        // Makes the line live again for the second quantity; after the first pass it is void and
        // would be left alone.
        sql("UPDATE rs_order_items SET void = 0");
        rs().rs_void_item(plov, qty, "qonaq imtina etdi", kamran);
        EXPECT_EQ(line_field(plov, "void"), 1) << qty;
        // The quantity stays at 3 and no second row appears: only a partial void splits a line.
        EXPECT_EQ(line_field(plov, "qty"), 3.0);
        EXPECT_EQ(count("rs_order_items"), 1);
    }
    // A void line is final: voiding it again returns its uid and writes nothing.
    EXPECT_EQ(rs().rs_void_item(plov, 1, "yenə", kamran), plov);
    // The two entries come from the loop above; the repeated void added none.
    EXPECT_EQ(audit_details("Front office: ləğv").size(), 2u);
}

TEST_F(OrderVoids, QuantityAndReasonAreChecked) {
    // 3.5 is more than the line holds, and 0.0004 rounds to 0 and is refused like a plain zero.
    // Text that is no number gets the same message.
    for (const Record& qty : {Record(3.5), Record(0), Record(-1), Record(0.0004), Record("bir")})
        EXPECT_EQ(refusal(qty, "səbəb"), "Ləğv sayı düzgün deyil") << qty;
    for (const Record& reason : {Record("   "), Record(""), Record(nullptr)})
        EXPECT_EQ(refusal(1, reason), "Ləğvin səbəbini yazın") << reason;
    // The first valid call after the refusals goes through and lowers the line from 3 to 2, which
    // the amounts below build on.
    EXPECT_EQ(refusal(1, "səbəb"), "");
    EXPECT_EQ(audit_details("Front office: ləğv").size(), 1u);

    // A long reason is stored cut, the audit keeps it whole.
    const std::string long_reason(150, 'x');
    rs().rs_void_item(plov, 0.5, long_reason, kamran);
    // The newest void row is last because rows are read by row number. Of the 150 characters, 100
    // are stored.
    EXPECT_EQ(void_rows().back()["void_reason"], long_reason.substr(0, 100));
    EXPECT_EQ(audit_details("Front office: ləğv").back(), "Masa 1 №3: Plov × 0.5 — " + long_reason);
    // 2 − 0.5 leaves 1.5, so fractions of a portion can be voided.
    EXPECT_EQ(line_field(plov, "qty"), 1.5);
}

TEST_F(OrderVoids, ATerminalsRepeatedOrLateVoidIsDroppedQuietly) {
    // The given id becomes the uid of the void row and is returned. The time's fraction is cut and
    // not rounded, so 12:20:00.9 is stored as 12:20:00.
    EXPECT_EQ(rs().rs_void_item(plov, 1, "səhv", kamran, "void-part-01", "2025-03-01T12:20:00.9"),
              "void-part-01");
    EXPECT_EQ(line_field("void-part-01", "void_at"), "2025-03-01T12:20:00");
    // An id that already exists marks a repeat: it is returned again, while the quantity stays at
    // 2 and the audit at one entry. Without this check a resent call would take off a second
    // portion.
    EXPECT_EQ(rs().rs_void_item(plov, 1, "səhv", kamran, "void-part-01"), "void-part-01");
    EXPECT_EQ(line_field(plov, "qty"), 2.0);
    EXPECT_EQ(audit_details("Front office: ləğv").size(), 1u);
    sql("UPDATE rs_orders SET status = 'paid' WHERE id = ?", {oid});
    // On a closed bill a call with an id is answered as if done but writes no row, so the count
    // stays at the line and its first void part. The same call without an id is refused with an
    // error.
    EXPECT_EQ(rs().rs_void_item(plov, 1, "səhv", kamran, "void-part-02"), "void-part-02");
    EXPECT_EQ(count("rs_order_items"), 2);
    EXPECT_THROW(rs().rs_void_item(plov, 1, "səhv", kamran), ValidationError);
}

TEST_F(OrderVoids, OnlyAManagerVoidsWhateverTheRecordClaims) {
    const Record aysel = staff("Aysel", "waiter");
    Record forged = aysel;
    forged["role"] = "manager";
    // A cashier is refused here although the same role may split a bill. The forged role changes
    // nothing, as it is not read from the record.
    for (const Record& who : {aysel, forged, staff("Nigar", "cashier")})
        EXPECT_THROW(rs().rs_void_item(plov, 1, "səhv", who), PermissionError) << who.dump();
    // A record that holds a role but names no staff member is refused as well.
    EXPECT_THROW(rs().rs_void_item(plov, 1, "səhv", Record{{"role", "manager"}}), PermissionError);
    EXPECT_TRUE(void_rows().empty());
    EXPECT_TRUE(audit_details("Front office: ləğv").empty());
}

}  // namespace
