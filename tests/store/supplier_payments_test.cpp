// Supplier payments from the drawer, the safe or by transfer, their list, a receipt's paid
// amount corrected, and opening debts: amounts read and rounded as money, refusals that
// write nothing, and the user acting on the store recorded as who did it.
#include <gtest/gtest.h>

#include <string>

#include "store/clock.h"
#include "store/errors.h"
#include "store/safe_book.h"
#include "tests/store/store_fixture.h"
#include "tests/store/supplier_rows.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

// Runs the store's payments to suppliers, corrections of a receipt's paid amount and opening debts
// against one supplier, Alfa, then reads the tables back to see what was written. Adding a payment
// or an opening debt refuses by throwing, while changing or deleting a payment and correcting a
// receipt return the refusal as text and null when done; a missing right throws PermissionError.
// The clock is fixed so that times can be compared exactly, and set_actor decides whose name is
// recorded. This refusal text is shared by the tests of payments, receipts and opening debts,
// which go one cent over the largest amount.
const char* const TOO_BIG =
    "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən ödəniş xanasına "
    "oxunub. "
    "Məbləği yoxlayın.";

class SupplierPayments : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        open("market");
        set_fake_now(local_time(2024, 5, 10, 9, 30, 0));
        // Written straight into the table so that its id is the known text "alfa" and not one the
        // store generates.
        insert_supplier(*store, "alfa", "Alfa");
    }
    // Puts money into the safe through a move of kind "in", dated before the fixed clock so that
    // it precedes the payments made in the tests.
    void fill_safe(double amount) {
        SafeMove in("in", amount);
        in.created_at = "2024-05-01T08:00:00";
        store->conn().transaction([&] { SafeBook(store->conn()).insert(in); });
    }
    // Reads the stored row itself, so the tests check the columns as written and not as the
    // store's own list presents them.
    Record payment(const Record& id) {
        return store->conn().query_one("SELECT * FROM supplier_payments WHERE id = ?", {id});
    }
};

TEST_F(SupplierPayments, RefusedPaymentsWriteNothing) {
    fill_safe(100);
    // The id and the amount are Records because some cases pass null or text. 0.004 is refused as
    // not above zero since it rounds to 0.00, and 100.01 is one cent more than the safe holds.
    struct Case {
        Record sid;
        Record amount;
        bool from_safe;
        std::string refusal;
    };
    const Case cases[] = {
        {"alfa", 0.004, false, "Ödəniş məbləği 0-dan böyük olmalıdır"},
        {"alfa", 0, false, "Ödəniş məbləği 0-dan böyük olmalıdır"},
        {"alfa", -5, false, "Ödəniş məbləği 0-dan böyük olmalıdır"},
        {"alfa", "abc", false, "Məbləğ rəqəmlə yazılmalıdır"},
        {"alfa", nullptr, false, "Məbləğ rəqəmlə yazılmalıdır"},
        {"alfa", 10000000.01, false, TOO_BIG},
        {"nope", 5, false, "Firma tapılmadı"},
        {nullptr, 5, false, "Firma tapılmadı"},
        {"alfa", 100.01, true, "Seyfdə kifayət qədər pul yoxdur (qalıq 100.00 ₼)"},
    };
    // The snapshot is taken after the safe is filled, so that move is part of it. One comparison
    // after the loop is enough, as a write by any of the cases would still show.
    const Record before = all_rows(*store);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.dump());
        expect_refused(
            [&] {
                store->add_supplier_payment(c.sid, c.amount, "Nəğd", "", "", "", nullptr, nullptr,
                                            c.from_safe);
            },
            c.refusal);
    }
    EXPECT_EQ(all_rows(*store), before);
}

TEST_F(SupplierPayments, PaymentIsStoredRoundedWithItsNoteTrimmed) {
    // The amount comes as text, as a user types it. No receipt "r1" is inserted in this test, and
    // the id is stored as passed.
    const std::string id =
        text_of(store->add_supplier_payment("alfa", "2.675", "Köçürmə", "  bank  ", "", "", "r1"));
    const Record row = payment(id);
    EXPECT_EQ(row["amount"], 2.68);  // rounded as money, not as the binary value 2.67499...
    EXPECT_EQ(row["method"], "Köçürmə");
    EXPECT_EQ(row["note"], "bank");
    EXPECT_EQ(row["receipt_id"], "r1");
    EXPECT_EQ(row["created_at"], "2024-05-10T09:30:00");
    // No shift was passed, so none is recorded, and without the from-safe flag no safe move is
    // written.
    EXPECT_TRUE(row["shift_id"].is_null());
    EXPECT_EQ(count("safe_moves"), 0);
    // The largest amount passes.
    EXPECT_NO_THROW(store->add_supplier_payment("alfa", 10000000));
}

TEST_F(SupplierPayments, FromTheSafeItIsCashOfNoShiftWithItsSafeMove) {
    fill_safe(100);
    // Asks for "Kart" and a shift, yet the checks expect cash and no shift, because payment from
    // the safe overrides both. 100.004 is rounded to 100.00 before it is held against the balance
    // of 100, or it would be refused.
    const std::string id = text_of(store->add_supplier_payment("alfa", 100.004, "Kart", "  borc ",
                                                               "", "", nullptr, "shift-1", true));
    const Record row = payment(id);
    EXPECT_EQ(row["amount"], 100.0);
    EXPECT_EQ(row["method"], "Nəğd");
    EXPECT_TRUE(row["shift_id"].is_null());
    // The safe move carries the payment's id in ref, which is what ties the two rows together.
    const Record move = store->conn().query_one("SELECT * FROM safe_moves WHERE ref = ?", {id});
    ASSERT_FALSE(move.is_null());
    EXPECT_EQ(move["kind"], "supplier");
    EXPECT_EQ(move["amount"], 100.0);
    EXPECT_EQ(move["created_at"], row["created_at"]);
    EXPECT_EQ(move["note"], "Firmaya ödəniş: Alfa • borc");
    EXPECT_EQ(safe_balance_now(*store), 0.0);

    // The first payment emptied the safe, so it needs money again before the next one can pass.
    fill_safe(10);
    const Record blank =
        store->add_supplier_payment("alfa", 5, "Nəğd", "   ", "", "", nullptr, nullptr, true);
    // A note of spaces is trimmed to nothing, and then the bullet that would join it to the
    // supplier's name is left out too.
    EXPECT_EQ(store->conn().scalar("SELECT note FROM safe_moves WHERE ref = ?", {blank}),
              "Firmaya ödəniş: Alfa");
}

TEST_F(SupplierPayments, WhoPaidIsTheActingUserNotTheNamesPassed) {
    fill_safe(50);
    // Paying from the safe is for the safe's users: an administrator here.
    store->set_actor("admin1", "Admin Bir");
    // The cashier's names are passed on purpose: the checks below expect the acting administrator
    // in both the payment and the safe move.
    const Record id = store->add_supplier_payment("alfa", 20, "Nəğd", "", "Kassir Bir", "kassir1",
                                                  nullptr, nullptr, true);
    EXPECT_EQ(payment(id)["user"], "Admin Bir");
    EXPECT_EQ(payment(id)["username"], "admin1");
    EXPECT_EQ(store->conn().scalar("SELECT username FROM safe_moves WHERE ref = ?", {id}),
              "admin1");
    // Nobody acting: the program's own work keeps the names it passes.
    store->set_actor("", "");
    const Record own = store->add_supplier_payment("alfa", 1, "Nəğd", "", "İdxal", "import");
    EXPECT_EQ(payment(own)["username"], "import");
}

TEST_F(SupplierPayments, OnlyTheShiftsCashierOrAnAdministratorPaysFromItsDrawer) {
    insert_shift(*store, "shift-k");  // kassir1's
    struct Case {
        const char* actor;
        bool pays;
    };
    // The shift's own cashier, an administrator and a user who is neither.
    for (const Case& c : {Case{"kassir1", true}, Case{"admin1", true}, Case{"operator1", false}}) {
        SCOPED_TRACE(c.actor);
        store->set_actor(c.actor, "");
        // Counted anew for each actor, because the two allowed payments add rows: when the
        // operator is refused, the count must stay at 2.
        const int64_t before = count("supplier_payments");
        if (c.pays) {
            const Record id =
                store->add_supplier_payment("alfa", 3, "Nəğd", "", "", "", nullptr, "shift-k");
            EXPECT_EQ(payment(id)["shift_id"], "shift-k");
        } else {
            EXPECT_THROW(
                store->add_supplier_payment("alfa", 3, "Nəğd", "", "", "", nullptr, "shift-k"),
                PermissionError);
            EXPECT_EQ(count("supplier_payments"), before);
        }
    }
}

TEST_F(SupplierPayments, ListIsNewestFirstWithinSupplierAndPeriodEndExcluded) {
    insert_supplier(*store, "beta", "Beta");
    insert_supplier_payment(*store, "p1", "2024-05-01T10:00:00", "alfa", 1);
    // Falls exactly on the end of the period asked for below, to show that the end is excluded.
    insert_supplier_payment(*store, "p2", "2024-05-02T00:00:00", "alfa", 2);
    insert_supplier_payment(*store, "p3", "2024-05-01T12:00:00", "beta", 3);
    // One second before the period's start, so it must be left out as well.
    insert_supplier_payment(*store, "p4", "2024-04-30T23:59:59", "alfa", 4);
    auto ids = [](const Records& rows) {
        std::string out;
        for (const Record& r : rows) out += text_of(r["id"]) + " ";
        return out;
    };
    EXPECT_EQ(ids(store->list_supplier_payments()), "p2 p3 p1 p4 ");
    // Of the four, p2 is at the end, p3 is Beta's and p4 is too early, which leaves p1.
    EXPECT_EQ(
        ids(store->list_supplier_payments("alfa", "2024-05-01T00:00:00", "2024-05-02T00:00:00")),
        "p1 ");
    // The limit is applied after sorting, so two rows means the two newest.
    EXPECT_EQ(ids(store->list_supplier_payments(nullptr, nullptr, nullptr, 2)), "p2 p3 ");
    const Record first = store->list_supplier_payments("beta")[0];
    EXPECT_EQ(first["supplier"], "Beta");
    EXPECT_EQ(first["amount"], 3.0);
}

TEST_F(SupplierPayments, OnePaymentIsReadByItsIdWhateverItsAge) {
    insert_supplier_payment(*store, "old", "2001-01-01T00:00:00", "alfa", 7);
    // Newer payments, so that a lookup going through a short newest-first list would stand a
    // chance of missing the old one.
    for (int i = 0; i < 3; ++i)
        insert_supplier_payment(*store, "n" + std::to_string(i), "2024-05-01T10:00:00", "alfa", 1);
    const Record one = store->get_supplier_payment("old");
    EXPECT_EQ(one["id"], "old");
    EXPECT_EQ(one["supplier"], "Alfa");
    EXPECT_EQ(one["amount"], 7.0);
    // A single payment has as many fields as a row of the list.
    EXPECT_EQ(one.size(), store->list_supplier_payments("alfa")[0].size());
    EXPECT_TRUE(store->get_supplier_payment("nope").is_null());
    EXPECT_TRUE(store->get_supplier_payment(nullptr).is_null());
}

TEST_F(SupplierPayments, CorrectedAndDeletedPaymentsAreAuditedToTheCent) {
    insert_supplier_payment(*store, "p1", "2024-05-01T10:00:00", "alfa", 100);
    EXPECT_TRUE(store->update_payment("p1", 1234567.891, nullptr, nullptr).is_null());
    // A null amount leaves the stored one as it is: the next audit line still starts from
    // 1234567.89 and shows a dash as the new value.
    EXPECT_TRUE(store->update_payment("p1", nullptr, "Kart", nullptr).is_null());
    EXPECT_EQ(store->update_payment("p1", 0, nullptr, nullptr), "Məbləğ 0-dan böyük olmalıdır");
    EXPECT_TRUE(store->delete_payment("p1").is_null());
    // The row is already gone, so a second delete is refused and adds no audit line.
    EXPECT_EQ(store->delete_payment("p1"), "Ödəniş tapılmadı");
    Texts rows;
    for (const Record& r : store->conn().query("SELECT action, details FROM audit_log ORDER BY id"))
        rows.push_back(text_of(r["action"]) + "|" + text_of(r["details"]));
    // Five calls, two of them refused, leave three lines. The amounts appear rounded, 1234567.891
    // as 1234567.89.
    EXPECT_EQ(rows, (Texts{"Firmaya ödəniş dəyişdirildi|məbləğ 100.00 → 1234567.89",
                           "Firmaya ödəniş dəyişdirildi|məbləğ 1234567.89 → —",
                           "Firmaya ödəniş silindi|1234567.89 ₼"}));
}

TEST_F(SupplierPayments, ReceiptPaidAmountIsCorrectedAndAudited) {
    insert_receipt(*store, "r1", "2024-05-02T10:00:00", "alfa", 2000, 1250, {{"invoice_no", "12"}});
    // A cancelled receipt is answered in the same words as an id that does not exist.
    insert_receipt(*store, "r2", "2024-05-03T10:00:00", "alfa", 10, 5, {{"status", "cancelled"}});
    EXPECT_EQ(store->set_receipt_paid("r2", 1), "Qaimə tapılmadı");
    EXPECT_EQ(store->set_receipt_paid("nope", 1), "Qaimə tapılmadı");
    EXPECT_EQ(store->set_receipt_paid("r1", -1), "Məbləğ mənfi ola bilməz");
    EXPECT_EQ(store->set_receipt_paid("r1", "abc"), "Məbləğ düzgün deyil");
    EXPECT_EQ(store->set_receipt_paid("r1", 10000000.01), TOO_BIG);
    // Read after all the refusals, so the original 1250 proves that none of them wrote.
    EXPECT_EQ(store->conn().scalar("SELECT paid FROM receipts WHERE id = 'r1'"), 1250.0);
    EXPECT_TRUE(audit_details("Qaimə ödənişi düzəldildi").empty());

    // Zero is accepted here, unlike in a payment: a receipt may turn out to be unpaid.
    EXPECT_TRUE(store->set_receipt_paid("r1", 0).is_null());
    EXPECT_EQ(store->conn().scalar("SELECT paid FROM receipts WHERE id = 'r1'"), 0.0);
    // Half a cent rounds up, so the text 1000.005 is stored as 1000.01.
    EXPECT_TRUE(store->set_receipt_paid("r1", "1000.005").is_null());
    EXPECT_EQ(store->conn().scalar("SELECT paid FROM receipts WHERE id = 'r1'"), 1000.01);
    EXPECT_EQ(audit_details("Qaimə ödənişi düzəldildi"),
              (Texts{"Alfa qaimə № 12: 1,250.00 → 0.00 ₼",
                     "Alfa qaimə № 12: 0.00 → 1,000.01 ₼"}));
}

TEST_F(SupplierPayments, CorrectingAReceiptsPaidAmountNeedsTheRightToCorrectReceipts) {
    insert_receipt(*store, "r1", "2024-05-02T10:00:00", "alfa", 100, 50);
    store->set_actor("kassir1", "Kassir Bir");
    // A missing right is thrown, while a bad amount or id is returned as text.
    EXPECT_THROW(store->set_receipt_paid("r1", 0), PermissionError);
    EXPECT_EQ(store->conn().scalar("SELECT paid FROM receipts WHERE id = 'r1'"), 50.0);
    // The right is granted by the administrator, and then the actor is switched back so that the
    // same cashier repeats the same call.
    store->set_actor("admin1", "Administrator");
    ASSERT_TRUE(store->set_user_perms("kassir1", Record::array({"recv_edit"})).is_null());
    store->set_actor("kassir1", "Kassir Bir");
    EXPECT_TRUE(store->set_receipt_paid("r1", 0).is_null());
    EXPECT_EQ(store->conn().scalar("SELECT paid FROM receipts WHERE id = 'r1'"), 0.0);
}

TEST_F(SupplierPayments, OpeningDebtsAreReceiptsWithoutGoods) {
    store->set_actor("operator1", "Operator Bir");
    EXPECT_TRUE(store->add_supplier_opening_debt("alfa", "500", "X", "x").is_null());
    // A negative opening debt is allowed, though a negative payment is not. The amount rounds to
    // -30.00, and a note of spaces gives way to the default text, as a missing one does.
    EXPECT_TRUE(store->add_supplier_opening_debt("alfa", -30.004, "", "", "  ").is_null());
    EXPECT_TRUE(
        store->add_supplier_opening_debt("alfa", 7, "", "", "Qaimə üzrə əvvəlki borc").is_null());
    // The clock does not move, so the three receipts share one time and only rowid gives their
    // order of insertion.
    const Records rows = store->conn().query("SELECT * FROM receipts ORDER BY rowid");
    ASSERT_EQ(rows.size(), 3u);
    for (const Record& r : rows) {
        EXPECT_EQ(r["invoice_no"], "İLKİN-BORC");
        // Nothing is marked as paid, so the whole total stands as debt.
        EXPECT_EQ(r["paid"], 0.0);
        EXPECT_EQ(r["status"], "completed");
        EXPECT_EQ(r["location"], "");
        EXPECT_EQ(r["supplier"], "Alfa");
        EXPECT_EQ(r["supplier_id"], "alfa");
        // The names "X" and "x" passed with the first debt are not used, since a user is acting.
        EXPECT_EQ(r["username"], "operator1");
        EXPECT_EQ(r["user"], "Operator Bir");
    }
    EXPECT_EQ(rows[0]["total"], 500.0);
    EXPECT_EQ(rows[0]["note"], "Keçmiş proqramdan köçürülən borc");
    EXPECT_EQ(rows[1]["total"], -30.0);
    EXPECT_EQ(rows[1]["note"], "Keçmiş proqramdan köçürülən borc");
    EXPECT_EQ(rows[2]["note"], "Qaimə üzrə əvvəlki borc");
    EXPECT_EQ(count("receipt_items"), 0);
    EXPECT_EQ(audit_details("İlkin borc"),
              (Texts{"Alfa: 500.00 ₼", "Alfa: -30.00 ₼", "Alfa: 7.00 ₼"}));
}

TEST_F(SupplierPayments, RefusedOpeningDebtsWriteNothing) {
    const Record before = all_rows(*store);
    expect_refused([&] { store->add_supplier_opening_debt("nope", 5); }, "Firma tapılmadı");
    expect_refused([&] { store->add_supplier_opening_debt("alfa", "beş"); },
                   "Məbləğ rəqəmlə yazılmalıdır");
    // The limit looks at the size without the sign, so the text is the same as for a positive
    // amount.
    expect_refused([&] { store->add_supplier_opening_debt("alfa", -10000000.01); }, TOO_BIG);
    EXPECT_EQ(all_rows(*store), before);
}

}  // namespace
