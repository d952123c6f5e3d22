// Cancelling and restoring stock documents: stock moves back and forth by the lines, unless
// the stock cannot bear it; old versions, moves and transfers are not restored.
#include <gtest/gtest.h>

#include "tests/store/stock_fixture.h"

namespace varokan {
namespace {

using testing::StockFixture;

// Posts stock documents, changes the stock behind them and checks what cancelling and restoring
// then do. Both operations return null when they went through and a text for the user when they
// refused, so the tests compare the result itself before looking at the stock columns, the
// document and the audit log. The usual path is to post with writeoff() or count_of(), shift the
// stock with set_stock() or SQL, then cancel or restore. SetUp provides tea with a stock of 10 at
// 2.00 each.
class StockCancelTest : public StockFixture {
  protected:
    void SetUp() override {
        StockFixture::SetUp();
        tea = goods("Çay", 10, 2);
    }
    std::string writeoff(const std::string& pid, double q) {
        return store->add_stock_doc(
            "writeoff", Record::array({{{"product_id", pid}, {"quantity", q}}}), nullptr, "", "x");
    }
    // A count stores the difference from the present stock: 15 counted against 10 makes a line of
    // +5. Passing \"wh\" as `at` compares with the warehouse part instead of the whole stock.
    std::string count_of(const std::string& pid, double counted, const std::string& at = "") {
        return store->add_stock_doc("inventory",
                                    Record::array({{{"product_id", pid}, {"counted", counted}}}),
                                    nullptr, "", "", "", "", at);
    }
    std::string tea;
};

// The stock goes 10, 5 after the write-off, 10 after the cancel, is set to 3, and ends at 3 - 5 =
// -2 once negative stock is allowed. The amount in the audit text is 5 pieces at 2.00.
TEST_F(StockCancelTest, AWriteOffGoesBackAndComesAgainAsFarAsTheStockAllows) {
    const std::string id = writeoff(tea, 5);
    EXPECT_TRUE(store->cancel_stock_doc(id, "Kamran").is_null());
    EXPECT_DOUBLE_EQ(column(tea), 10);
    Record d = store->get_stock_doc(id);
    EXPECT_EQ(d["status"], "cancelled");
    EXPECT_EQ(d["cancelled_by"], "Kamran");
    EXPECT_EQ(audit_details("Anbar sənədi ləğv edildi"),
              Texts{"Silinmə aktı № 1 — 10.00 ₼"});
    // A second cancel must change nothing, or the 5 pieces would come back twice. An id that does
    // not exist gets the same answer, as the last line of the test shows.
    EXPECT_EQ(store->cancel_stock_doc(id, "Kamran"), "Bu sənəd artıq ləğv edilib");
    set_stock(tea, 3);
    EXPECT_EQ(store->restore_stock_doc(id, "Kamran"),
              "Stok çatmır:\n• Çay: lazım 5, stokda 3\n\nParametrlərdə «Stok bitəndə satışa "
              "icazə ver» açıqdırsa, bərpa etmək olar.");
    // The refused restore leaves the document cancelled, so it can be tried again after the
    // setting is changed.
    EXPECT_EQ(store->get_stock_doc(id)["status"], "cancelled");
    store->set_meta("allow_negative_stock", "1");
    EXPECT_TRUE(store->restore_stock_doc(id, "Kamran").is_null());
    EXPECT_DOUBLE_EQ(column(tea), -2);
    d = store->get_stock_doc(id);
    EXPECT_EQ(d["status"], "completed");
    // Restoring clears who cancelled and when, so the document reads as one that was never
    // cancelled; the audit log still keeps the restore.
    EXPECT_TRUE(d["cancelled_at"].is_null());
    EXPECT_TRUE(d["cancelled_by"].is_null());
    EXPECT_EQ(audit_details("Sənəd yenidən aktiv edildi"),
              Texts{"Silinmə aktı № 1 (10.00 ₼) — Kamran"});
    EXPECT_EQ(store->restore_stock_doc(id, "Kamran"), "Bu sənəd ləğv edilməyib");
    EXPECT_EQ(store->restore_stock_doc("yoxdur", "Kamran"), "Bu sənəd ləğv edilməyib");
    EXPECT_EQ(store->cancel_stock_doc("yoxdur", "Kamran"), "Bu sənəd artıq ləğv edilib");
}

// Cancelling a surplus takes goods out, so the stock must still hold them. With 3 left of the 5
// added the cancel is refused, and neither the stock nor the audit log changes.
TEST_F(StockCancelTest, ASurplusThatWasSoldCannotBeCancelled) {
    const std::string id = count_of(tea, 15);  // +5
    set_stock(tea, 3);
    EXPECT_EQ(store->cancel_stock_doc(id, "A"),
              "Artıq çıxan malın bir hissəsi satılıb:\n• Çay: artıq 5, stokda 3\n\nSənədi ləğv "
              "etmək olmaz.");
    EXPECT_DOUBLE_EQ(column(tea), 3);
    EXPECT_TRUE(audit_details("Anbar sənədi ləğv edildi").empty());
    // The boundary: exactly 5 in stock is enough, and the cancel brings it down to 0.
    set_stock(tea, 5);
    EXPECT_TRUE(store->cancel_stock_doc(id, "A").is_null());
    EXPECT_DOUBLE_EQ(column(tea), 0);
}

// The count finds 6 where the warehouse had 4, which raises the whole stock from 10 to 12 as well.
// Cancelling takes 2 from both, but with only 1 left in the warehouse that part stops at 0.
// Restoring adds the full 2 again, so the warehouse ends at 2 and not at the earlier 1.
TEST_F(StockCancelTest, AWarehouseCountMovesTheWarehousePartTooNeverBelowZero) {
    store->set_meta("warehouse_on", "1");
    const std::string rice = goods("Düyü", 10, 1, 4);
    const std::string id = count_of(rice, 6, "wh");  // +2 in the warehouse
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 6);
    sql("UPDATE products SET wh_stock = 1 WHERE id = ?", {rice});  // moved out since
    // The row was changed by SQL behind the store, so the products are read again before the
    // cancel relies on them.
    store->reload_products();
    EXPECT_TRUE(store->cancel_stock_doc(id, "A").is_null());
    EXPECT_DOUBLE_EQ(column(rice), 10);
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 0);
    EXPECT_TRUE(store->restore_stock_doc(id, "A").is_null());
    EXPECT_DOUBLE_EQ(column(rice), 12);
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 2);
}

// Ten counts add 4 each and the stocks are then set to 1, so each good still present is a problem.
// Mal 1 is deleted and gives none; Mal 2 to Mal 9 fill the eight places and Mal 10 is left out.
TEST_F(StockCancelTest, OnlyTheFirstEightProblemsAndNoneForDeletedGoods) {
    Record items = Record::array();
    Texts ids;
    for (int i = 1; i <= 10; ++i) {
        ids.push_back(goods("Mal " + std::to_string(i), 0, 1));
        items.push_back({{"product_id", ids.back()}, {"counted", 4}});
    }
    const std::string id = store->add_stock_doc("inventory", items);
    for (const std::string& pid : ids) set_stock(pid, 1);
    sql("DELETE FROM products WHERE id = ?", {ids[0]});
    const std::string text = text_of(store->cancel_stock_doc(id, "A"));
    // The colon keeps this search from matching \"Mal 10\". The blank line required after Mal 9
    // below shows that it is the last one listed.
    EXPECT_EQ(text.find("Mal 1:"), std::string::npos) << text;
    EXPECT_NE(text.find("• Mal 9: artıq 4, stokda 1\n\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Mal 10"), std::string::npos) << text;
}

// The rows go in by SQL to set kind and cancelled_by directly. The first is a write-off, a kind
// that can otherwise be restored, and is refused for the mark in its cancelled_by; the other two
// are refused for their kind.
TEST_F(StockCancelTest, OldVersionsMovesAndTransfersAreNotRestored) {
    sql("INSERT INTO stock_docs(id, kind, doc_no, created_at, status, cancelled_by) VALUES "
        "('old', 'writeoff', '1', '2025-01-01T10:00:00', 'cancelled', 'Admin (düzəliş)'), "
        "('mv', 'wh_in', '1', '2025-01-01T10:00:00', 'cancelled', 'Admin'), "
        "('tr', 'transfer_out', '1', '2025-01-01T10:00:00', 'cancelled', 'Admin')");
    EXPECT_EQ(store->restore_stock_doc("old", "A"),
              "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.");
    EXPECT_EQ(store->restore_stock_doc("mv", "A"),
              "Anbar köçürməsini bərpa etmək olmur — yenisini yazın.");
    EXPECT_EQ(store->restore_stock_doc("tr", "A"),
              "Mağazalar arası köçürməni bərpa etmək olmur — yenisini yazın.");
    EXPECT_EQ(count("stock_docs WHERE status = 'completed'"), 0);
}

// Moving 4 out leaves 6 in the warehouse, and the cancel returns it to 10.
TEST_F(StockCancelTest, AMoveIsCancelledByTakingItBackAndTheActorIsWhoCancelled) {
    store->set_meta("warehouse_on", "1");
    const std::string rice = goods("Düyü", 10, 1, 10);
    const std::string id =
        store->wh_move(Record::array({{{"product_id", rice}, {"quantity", 4}}}), "out");
    // With an actor set on the store, the actor's name is recorded and the name passed to
    // cancel_stock_doc is ignored.
    store->set_actor("admin1", "Admin Bir");
    EXPECT_TRUE(store->cancel_stock_doc(id, "Başqa").is_null());
    EXPECT_DOUBLE_EQ(column(rice, "wh_stock"), 10);
    EXPECT_EQ(store->get_stock_doc(id)["cancelled_by"], "Admin Bir");
    EXPECT_EQ(audit_details("Anbar sənədi ləğv edildi"),
              Texts{"Anbardan mağazaya № 1 — 4.00 ₼"});
}

}  // namespace
}  // namespace varokan
