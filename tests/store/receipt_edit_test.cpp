/*
 * Checks what editing a goods receipt does to the receipt, the stock, the purchase cost and the
 * audit journal. An edit cancels the stored receipt and writes a fresh one in its place, so the
 * tests read both versions back and then look at the product's figures. They also cover refusals
 * that must leave the store untouched, the right needed by the signed-in user, and the wording of
 * the change lines that receipt_diff produces. Goods, receipt lines and a fake clock starting at
 * 10:00 on 2026-03-01 come from the shared fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/errors.h"
#include "store/meta_table.h"
#include "tests/store/receipt_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ReceiptEdit : public ReceiptStoreTest {
  protected:
    // Fills in the arguments most tests don't care about: no typed supplier name, a padded note,
    // and Leyla as the named user. It returns the new version of the receipt, whose id differs
    // from `rid`.
    Record edit(const std::string& rid, const Record& items, const Record& paid = 0,
                const Record& location = nullptr, const Record& invoice_no = "",
                const Record& supplier_id = nullptr) {
        return store->edit_receipt(rid, items, "", invoice_no, " düzəldildi ", "Leyla", "leyla",
                                   supplier_id, paid, location);
    }
};

TEST_F(ReceiptEdit, OldVersionStaysCancelledAndTheNewOneTakesItsPlace) {
    sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu', '2026-01-01T00:00:00')");
    const std::string a = goods("Çay", 10, 2.0), b = goods("Şəkər", 0, 0);
    const std::string rid = text_of(store->add_receipt(Record::array({line(a, 10, 3.0), line(b, 2, 1)}),
                                                       "", "Q-7", "", "Anar", "anar", "s1", 5)["id"]);
    // The payment is tied to the receipt's id, which the edit is about to retire, so the link has
    // to be carried over to the new version.
    sql("INSERT INTO supplier_payments(id, supplier_id, created_at, amount, method, receipt_id) "
        "VALUES ('p1', 's1', '2026-03-01T10:00:00', 4, 'Nəğd', ?)", {rid});
    // The hour separates the two stamps: the cancellation must read 11:00, while the new version
    // keeps the 10:00 of the receipt it replaces.
    later(3600);
    const Record fresh = store->edit_receipt(rid, Record::array({line(a, 12, 3.5)}), "", "999",
                                             " düzəldildi ", "Leyla", "leyla", "s1", 6);
    const Record old = store->get_receipt(rid);
    EXPECT_EQ(old["status"], "cancelled");
    EXPECT_EQ(old["cancelled_by"], "Leyla (düzəliş)");
    EXPECT_EQ(old["cancelled_at"], "2026-03-01T11:00:00");
    EXPECT_EQ(old["items"].size(), 2u);
    EXPECT_EQ(fresh["status"], "completed");
    EXPECT_EQ(fresh["created_at"], "2026-03-01T10:00:00");
    // The edit passed "999", but a receipt that already has a number keeps it.
    EXPECT_EQ(fresh["invoice_no"], "Q-7");
    EXPECT_EQ(fresh["supplier"], "Azərsu");
    EXPECT_EQ(fresh["note"], "düzəldildi");
    EXPECT_EQ(fresh["user"], "Leyla");
    EXPECT_DOUBLE_EQ(fresh["paid"].get<double>(), 6);
    EXPECT_DOUBLE_EQ(fresh["total"].get<double>(), 42);
    // Çay: 10 at 2.00 without the old receipt, then 12 at 3.50.
    EXPECT_DOUBLE_EQ(stock_of(a), 22);
    // (10 × 2.00 + 12 × 3.50) / 22 = 62 / 22 = 2.81818, kept to four decimals. Averaging on top of
    // the old receipt's 2.50 would give a different figure.
    EXPECT_DOUBLE_EQ(cost_of(a), 2.8182);
    EXPECT_DOUBLE_EQ(stock_of(b), 0);
    EXPECT_DOUBLE_EQ(cost_of(b), 0);
    EXPECT_EQ(store->conn().scalar("SELECT receipt_id FROM supplier_payments WHERE id = 'p1'"),
              fresh["id"]);
    EXPECT_EQ(store->list_receipts().size(), 1u);
    // The last argument brings in versions replaced by an edit, which the plain list leaves out.
    EXPECT_EQ(store->list_receipts(nullptr, nullptr, nullptr, 200, true).size(), 2u);
    EXPECT_EQ(audit_details("Qaimə düzəldildi"),
              (Texts{"№ Q-7: 32.00 → 42.00 ₼; ✎ Çay: say 10 → 12, alış 3.00 → 3.50; "
                     "✖ Şəkər: silindi (2)"}));
    EXPECT_EQ(refusal([&] { edit(rid, Record::array({line(a, 1, 1)})); }),
              "Bu qaimə artıq ləğv edilib / düzəldilib");
    // Unlike an edit, a restore reports its refusal as a returned message, not as an exception.
    // Reviving the old version next to the new one would count the goods twice.
    EXPECT_EQ(store->restore_receipt(rid, ""),
              "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.");
}

TEST_F(ReceiptEdit, RefusalsWriteNothing) {
    const std::string a = goods("Çay", 0, 2.0);
    const std::string rid = receive(Record::array({line(a, 10, 3.0)}));
    // The row is changed behind the store's back, so the product list has to be reloaded before
    // the edits below.
    sql("UPDATE products SET stock = 3 WHERE id = ?", {a});  // 7 sold
    store->reload_products();
    struct Case {
        std::string rid;
        Record items;
        Record paid;
        std::string message;
        Record supplier_id = nullptr;
    };
    // The stock case runs 3 − 10 + 2 = −5: the old receipt's ten units leave, the two corrected
    // ones come in, and seven were already sold.
    const Case cases[] = {
        {"yox", Record::array({line(a, 1, 1)}), 0, "Bu qaimə artıq ləğv edilib / düzəldilib"},
        {rid, Record::array(), 0, "Qaimə boşdur"},
        {rid, Record::array({line("yox", 1, 1)}), 0, "Məhsul tapılmadı: yox"},
        {rid, Record::array({line(a, 2, 3.0)}), 0,
         "Malın bir hissəsi artıq satılıb:\n• Çay: düzəlişdən sonra stok -5 olardı\n\n"
         "Sayı bu qədər azaltmaq olmaz."},
        {rid, Record::array({line(a, 10, 3.0)}), -1, "Ödənildi: Məbləğ mənfi ola bilməz"},
        {rid, Record::array({line(a, 10, 3.0)}), 0, "Firma tapılmadı", "yox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal([&] { edit(c.rid, c.items, c.paid, nullptr, "", c.supplier_id); }),
                  c.message);
    }
    // A half-done edit would show up here as a second receipt, a cancelled original, or a moved
    // stock or cost.
    EXPECT_EQ(count("receipts"), 1);
    EXPECT_EQ(store->get_receipt(rid)["status"], "completed");
    EXPECT_DOUBLE_EQ(stock_of(a), 3);
    EXPECT_DOUBLE_EQ(cost_of(a), 3.0);
    EXPECT_TRUE(audit_details("Qaimə düzəldildi").empty());

    // With this setting on, the edit refused above goes through and the stock really ends at −5.
    write_meta(store->conn(), "allow_negative_stock", "1");
    edit(rid, Record::array({line(a, 2, 3.0)}));
    EXPECT_DOUBLE_EQ(stock_of(a), -5);
}

TEST_F(ReceiptEdit, RightIsCheckedForTheSignedInUser) {
    const std::string a = goods("Çay", 0, 2.0);
    const std::string rid = receive(Record::array({line(a, 1, 1)}));
    store->add_user("kassir1", "Kassir", "Kassir1-şifrə", "Kassir");
    store->set_actor("kassir1", "Kassir");
    EXPECT_THROW(edit(rid, Record::array({line(a, 2, 1)})), PermissionError);
    EXPECT_EQ(store->get_receipt(rid)["status"], "completed");
    // The right is granted with no user signed in, then the cashier signs in again and repeats the
    // same edit.
    store->set_actor("", "");
    store->set_user_perms("kassir1", Record::array({"recv_edit"}));
    store->set_actor("kassir1", "Kassir");
    const Record fresh = edit(rid, Record::array({line(a, 2, 1)}));
    EXPECT_EQ(fresh["user"], "Kassir");  // not the name the caller passed
    EXPECT_EQ(fresh["username"], "kassir1");
}

// The edit puts the receipt's goods back in the warehouse part it took them from, and a
// later receipt of the product keeps its effect on the cost.
TEST_F(ReceiptEdit, WarehouseAndLaterReceipts) {
    const std::string a = goods("Çay", 0, 0);
    const std::string rid = receive(Record::array({line(a, 5, 2.0)}), "wh");
    // Two of the five units have left the warehouse part. Taking back five from a part holding
    // three must stop at 0, not go to −2.
    sql("UPDATE products SET wh_stock = 3 WHERE id = ?", {a});
    store->reload_products();
    const Record fresh = edit(rid, Record::array({line(a, 5, 2.0)}), 0, "store");
    EXPECT_EQ(fresh["location"], "");
    EXPECT_DOUBLE_EQ(stored(a)["wh_stock"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(stock_of(a), 5);

    later();
    const std::string next = receive(Record::array({line(a, 5, 4.0)}));  // 10 at 3
    EXPECT_DOUBLE_EQ(cost_of(a), 3.0);
    later();
    // Editing the earlier receipt while a later one stands on top of it: the average (5 × 2 + 5 ×
    // 4) / 10 = 3 must survive, and only the warehouse part grows by five.
    edit(text_of(fresh["id"]), Record::array({line(a, 5, 2.0)}), 0, "wh");
    EXPECT_DOUBLE_EQ(stock_of(a), 10);
    EXPECT_DOUBLE_EQ(cost_of(a), 3.0) << "the later receipt's average stays";
    EXPECT_DOUBLE_EQ(stored(a)["wh_stock"].get<double>(), 5);
    // The later receipt remembers the cost it started from, which is what lets the cancellation
    // below bring back 2.0.
    EXPECT_DOUBLE_EQ(store->get_receipt(next)["items"][0]["old_cost"].get<double>(), 2.0);
    // Taking the later receipt back now gives the edited receipt's own average.
    ASSERT_TRUE(store->cancel_receipt(next, "").is_null());
    EXPECT_DOUBLE_EQ(cost_of(a), 2.0);
    EXPECT_DOUBLE_EQ(stock_of(a), 5);
}

TEST_F(ReceiptEdit, ChangeLines) {
    const std::string tea = goods("Tea", 0, 0), gone = goods("Köhnə", 0, 0);
    const std::string rid = receive(Record::array(
        {line(tea, 5, 1.5), line(gone, 2.5, 1)}));
    // With its product row deleted, the line must still be comparable and still be reported under
    // its name.
    sql("DELETE FROM products WHERE id = ?", {gone});
    struct Case {
        Record items;
        Texts lines;
    };
    const std::string added = goods("Yeni", 0, 0);
    // Each case is a full new set of lines compared with the same stored receipt. In the last one
    // the two Tea lines add up to 5, so no quantity change is reported, and the cost shown is the
    // later line's 1.20, not the average 1.12.
    const Case cases[] = {
        {Record::array({line(tea, 7, 1.75), line(gone, 2.5, 1)}),
         {"✎ Tea: say 5 → 7, alış 1.50 → 1.75"}},
        {Record::array({line(tea, 5, 1.5)}), {"✖ Köhnə: silindi (2.5)"}},
        {Record::array({line(tea, 5, 1.5), line(gone, 2.5, 1), line(added, 3, 0.8)}),
         {"＋ Yeni: əlavə olundu (3 × 0.80)"}},
        {Record::array({line(tea, 5, 1.5001), line(gone, 2.5, 1)}), {"✎ Tea: alış 1.50 → 1.5001"}},
        // Every decimal the store keeps counts; the binary noise beyond them does not.
        {Record::array({line(tea, 5, 1.50004), line(gone, 2.5, 1)}), {"✎ Tea: alış 1.50 → 1.50004"}},
        {Record::array({line(tea, 5, 1.5 + 1e-13), line(gone, 2.5, 1)}), {}},
        {Record::array({line(tea, 2, 1.0), line(tea, 3, 1.2), line(gone, 2.5, 1)}),
         {"✎ Tea: alış 1.50 → 1.20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items.dump());
        EXPECT_EQ(store->receipt_diff(rid, c.items), c.lines);
    }
    // An unknown receipt counts as having no lines, so the posted line is an addition, and a
    // product that can't be found is named "?".
    EXPECT_EQ(store->receipt_diff("yox", Record::array({line("nə", 1, 1)})),
              (Texts{"＋ ?: əlavə olundu (1 × 1.00)"}));
    // 3000 units for 10.00: a cost cut to four decimals would take 0.10 off the receipt.
    const std::string many = receive(Record::array({line(tea, 3000, 0.003333)}));
    EXPECT_EQ(store->receipt_diff(many, Record::array({line(tea, 3000, 0.0033)})),
              (Texts{"✎ Tea: alış 0.003333 → 0.0033"}));
    EXPECT_EQ(store->receipt_diff(many, Record::array({line(tea, 3000, 0.003333)})), Texts{});
}

}  // namespace
