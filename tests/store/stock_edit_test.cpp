// Editing posted returns, write-offs and stocktakes: the old version stays cancelled with the
// edit mark, the new one keeps the number and date, and stock ends corrected by the
// difference; a stocktake's edit measures against the stock at counting time.
#include <gtest/gtest.h>

#include "tests/store/stock_fixture.h"

namespace varokan {
namespace {

using testing::StockFixture;

// Posts a document with add_stock_doc, often shifts the stock as later sales would, then edits it
// with edit_stock_doc and reads the result back from the product columns, both document versions,
// the supplier balance and the audit log. An edit returns a new id; the stock ends as if the old
// lines had been taken back and the new ones applied. SetUp gives tests tea at stock 10 and cost
// 2, a supplier, and an acting administrator whose name ends up on the documents. Refusal messages
// are compared in full, and the stock is read again after refused edits.
class StockEditTest : public StockFixture {
  protected:
    void SetUp() override {
        StockFixture::SetUp();
        tea = goods("Çay", 10, 2);
        supplier = text_of(store->add_supplier("Çay Evi")[0]);
        store->set_actor("admin1", "Admin Bir");
    }
    // Builds a one-line item list. The field is "quantity" for returns and write-offs and
    // "counted" for stocktakes; v is a Record so that a case can also pass text where a number
    // belongs.
    static Record one(const std::string& pid, const char* field, const Record& v) {
        return Record::array({{{"product_id", pid}, {field, v}}});
    }
    std::string tea, supplier;
};

TEST_F(StockEditTest, AReturnCanGrowUpToTheStockPlusWhatItTookOut) {
    const std::string id =
        store->add_stock_doc("supplier_return", one(tea, "quantity", 5), supplier, "", "");
    // The return of 5 left 5 in stock, so setting 2 stands for 3 sold between posting and editing.
    set_stock(tea, 2);  // 3 sold since
    // The edit may use the present stock plus what the old version took: 2 + 5 = 7, so 8 is one
    // too many.
    EXPECT_EQ(refusal_of([&] { store->edit_stock_doc(id, one(tea, "quantity", 8), supplier); }),
              "Çay: stokda cəmi 7 ədəd var");
    // Read before the edit, so that the number and date compared below come from the original
    // posting.
    const Record old = store->get_stock_doc(id);
    const std::string fresh = store->edit_stock_doc(id, one(tea, "quantity", 7), supplier, "yeni");
    EXPECT_NE(fresh, id);
    // 2 left, 5 given back, 7 taken out: 0.
    EXPECT_DOUBLE_EQ(column(tea), 0);
    const Record d = store->get_stock_doc(fresh);
    EXPECT_EQ(d["doc_no"], old["doc_no"]);
    EXPECT_EQ(d["created_at"], old["created_at"]);
    EXPECT_EQ(d["supplier_id"], supplier);
    EXPECT_EQ(d["supplier"], "Çay Evi");
    EXPECT_EQ(d["user"], "Admin Bir");
    // The line's starting stock is the one with the old version undone, 7, not the 2 on the shelf.
    EXPECT_DOUBLE_EQ(d["items"][0]["old_stock"].get<double>(), 7);
    EXPECT_DOUBLE_EQ(d["total"].get<double>(), 14);
    const Record was = store->get_stock_doc(id);
    EXPECT_EQ(was["status"], "cancelled");
    EXPECT_EQ(was["cancelled_by"], "Admin Bir (düzəliş)");
    // The cancelled version must drop out of the balance; counting both would give 10 + 14 = 24.
    EXPECT_DOUBLE_EQ(store->supplier_balance(supplier)["returns"].get<double>(), 14);
    EXPECT_EQ(audit_details("Sənəd düzəldildi"),
              Texts{"Firmaya qaytarma № 1: 10.00 → 14.00 ₼"});
    // The old version is final.
    EXPECT_EQ(refusal_of([&] { store->edit_stock_doc(id, one(tea, "quantity", 1), supplier); }),
              "Bu sənəd artıq ləğv edilib / düzəldilib");
    // Restoring it would take the goods out a second time beside the new version. This refusal
    // comes back as a returned text, not as an exception.
    EXPECT_EQ(store->restore_stock_doc(id, "A"),
              "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.");
}

TEST_F(StockEditTest, AProductLeftOutGetsItsChangeBackAndANewOneIsTakenOut) {
    const std::string cup = goods("Fincan", 4, 1);
    const std::string id =
        store->add_stock_doc("writeoff", one(tea, "quantity", 3), nullptr, "", "sınıb");
    // Tea stood at 7 after the write-off and regains its 3; the cup, absent from the old version,
    // goes from 4 to 3.
    store->edit_stock_doc(id, one(cup, "quantity", 1), nullptr, "sınıb");
    EXPECT_DOUBLE_EQ(column(tea), 10);
    EXPECT_DOUBLE_EQ(column(cup), 3);
}

TEST_F(StockEditTest, ACountIsEditedAgainstTheStockAtCountingTime) {
    set_stock(tea, 8);
    // Counting 10 against 8 posts a delta of +2 and brings the stock to 10, from which the next
    // line takes the 3 sold.
    const std::string id = store->add_stock_doc("inventory", one(tea, "counted", 10));  // +2
    set_stock(tea, 7);  // 3 sold since
    // The new count is compared with the 8 of the original count, so its delta is +1. Measured
    // against today's 7 it would be +2 and the sales would be lost.
    const std::string fresh = store->edit_stock_doc(id, one(tea, "counted", 9));
    EXPECT_DOUBLE_EQ(column(tea), 6);  // 7 - 2 + 1
    const Record d = store->get_stock_doc(fresh);
    EXPECT_DOUBLE_EQ(d["items"][0]["old_stock"].get<double>(), 8);
    EXPECT_DOUBLE_EQ(d["items"][0]["delta"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(d["items"][0]["cost"].get<double>(), 2);
    // Totals of a count carry their sign: 2 × 2 = +4.00 before, 1 × 2 = +2.00 after.
    EXPECT_EQ(audit_details("Sənəd düzəldildi"),
              Texts{"İnventarizasiya № 1: +4.00 → +2.00 ₼"});
    // The starting stock of 8 carries over to the edited version too, so counting 8 now leaves no
    // difference and no line to write.
    EXPECT_EQ(refusal_of([&] { store->edit_stock_doc(fresh, one(tea, "counted", 8)); }),
              "Heç bir məhsulda fərq yoxdur — sənəd yazılmadı (köhnəsini ləğv edin)");
    // The refused edit must not have taken back the +1 already applied, which would leave 5.
    EXPECT_DOUBLE_EQ(column(tea), 6);
}

TEST_F(StockEditTest, AWarehouseCountKeepsItsPlaceAndMeasuresNewGoodsThere) {
    store->set_meta("warehouse_on", "1");
    const std::string rice = goods("Düyü", 10, 1, 4);
    const std::string salt = goods("Duz", 10, 1, 6);
    // Counting 5 against the 4 in the warehouse adds 1 to both figures: rice becomes 11 in all, 5
    // of it in the warehouse.
    const std::string id = store->add_stock_doc("inventory", one(rice, "counted", 5), nullptr, "",
                                                "", "", "", "wh");  // +1
    // Salt was not in the first count, so there is no counting-time stock for it and its present
    // warehouse part is used.
    Record items = Record::array(
        {{{"product_id", rice}, {"counted", 3}}, {{"product_id", salt}, {"counted", 8}}});
    // No place is passed here; the new version takes it from the old one.
    const std::string fresh = store->edit_stock_doc(id, items);
    const Record d = store->get_stock_doc(fresh);
    EXPECT_EQ(d["location"], "wh");
    EXPECT_DOUBLE_EQ(d["items"][0]["delta"].get<double>(), -1);  // 3 against 4 at counting
    EXPECT_DOUBLE_EQ(d["items"][1]["delta"].get<double>(), 2);   // 8 against 6 in the warehouse
    // The old +1 is undone and -1 applied to both figures: 11 - 1 - 1 = 9 in all and 5 - 1 - 1 = 3
    // in the warehouse.
    EXPECT_DOUBLE_EQ(column(rice), 9);
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 3);
    EXPECT_DOUBLE_EQ(column(salt), 12);
    EXPECT_DOUBLE_EQ(column(salt, "wh_stock"), 8);
}

TEST_F(StockEditTest, RefusalsChangeNothing) {
    // Three valid documents to edit. Tea goes 10, 9, 8, and the count of 10 then brings it back to
    // 10, the figure checked at the end.
    const std::string ret =
        store->add_stock_doc("supplier_return", one(tea, "quantity", 1), supplier, "", "");
    const std::string wo =
        store->add_stock_doc("writeoff", one(tea, "quantity", 1), nullptr, "", "x");
    const std::string inv = store->add_stock_doc("inventory", one(tea, "counted", 10));
    // Inserted directly because add_stock_doc does not post this kind; the edit has to refuse it
    // by its kind.
    sql("INSERT INTO stock_docs(id, kind, doc_no, created_at) "
        "VALUES ('tr', 'transfer_out', '1', '2025-01-01T10:00:00')");
    struct Case {
        std::string did;
        Record items, supplier_id, note;
        std::string message;
    };
    // Each case is meant to break one rule, so the write-off cases with other faults carry the
    // note "x" to get past the check for a reason.
    const Case cases[] = {
        {"yoxdur", one(tea, "quantity", 1), nullptr, "x",
         "Bu sənəd artıq ləğv edilib / düzəldilib"},
        {"tr", one(tea, "quantity", 1), nullptr, "x",
         "Bu sənəd növünü düzəltmək olmaz — ləğv edib yenisini yazın"},
        {wo, Record::array(), nullptr, "x", "Sənəd boşdur"},
        {inv, Record::array(), nullptr, "", "Sənəd boşdur"},
        {ret, one(tea, "quantity", 1), nullptr, "", "Firmaya qaytarma üçün firmanı seçin"},
        {ret, one(tea, "quantity", 1), "yoxdur", "", "Firmaya qaytarma üçün firmanı seçin"},
        {wo, one(tea, "quantity", 1), nullptr, "  ", "Silinmə aktında səbəbi (qeyd) yazın"},
        {inv, one(tea, "counted", -1), nullptr, "", "Çay: sayılan miqdar mənfi ola bilməz"},
        {inv, one("nope", "counted", 1), nullptr, "", "Məhsul tapılmadı: nope"},
        {inv,
         Record::array(
             {{{"product_id", tea}, {"counted", 1}}, {{"product_id", tea}, {"counted", 2}}}),
         nullptr, "", "Çay: sənəddə iki dəfə var"},
        {inv, one(tea, "counted", "çox"), nullptr, "", "Çay: sayılan miqdar rəqəmlə yazılmalıdır"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusal_of([&] { store->edit_stock_doc(c.did, c.items, c.supplier_id, c.note); }),
                  c.message)
            << c.message;
    // An edit cancels the old version as part of its work, so a cancelled row here would mean a
    // refusal came too late.
    EXPECT_EQ(count("stock_docs WHERE status = 'cancelled'"), 0);
    // The three posted documents and the inserted one, with no new version added.
    EXPECT_EQ(count("stock_docs"), 4);
    EXPECT_DOUBLE_EQ(column(tea), 10);
}

}  // namespace
}  // namespace varokan
