#include <gtest/gtest.h>

#include <string>

#include "store/note_text.h"
#include "tests/store/receipt_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class ReceiptCancel : public ReceiptStoreTest {};

TEST_F(ReceiptCancel, TakesTheGoodsBackAndRestoresThem) {
    const std::string a = goods("Su", 2.5, 2.0);
    const std::string rid = receive(Record::array({line(a, 2.5, 4.0)}));
    EXPECT_DOUBLE_EQ(cost_of(a), 3.0);
    ASSERT_TRUE(store->add_user("anar", "Anar1-şifrə", "Admin", "Anar Məmmədov").is_null());
    store->set_actor("anar", "Anar Məmmədov");
    later();
    EXPECT_TRUE(store->cancel_receipt(rid, "başqası").is_null());
    Record rec = store->get_receipt(rid);
    EXPECT_EQ(rec["status"], "cancelled");
    EXPECT_EQ(rec["cancelled_by"], "Anar Məmmədov");
    EXPECT_EQ(rec["cancelled_at"], "2026-03-01T10:01:00");
    EXPECT_DOUBLE_EQ(stock_of(a), 2.5);
    EXPECT_DOUBLE_EQ(cost_of(a), 2.0);
    EXPECT_EQ(audit_details("Qaimə ləğv edildi"), (Texts{"Qaimə № " + rid.substr(0, 8) + " — Azərsu 10.00 ₼"}));

    EXPECT_TRUE(store->restore_receipt(rid, "").is_null());
    rec = store->get_receipt(rid);
    EXPECT_EQ(rec["status"], "completed");
    EXPECT_TRUE(rec["cancelled_at"].is_null());
    EXPECT_TRUE(rec["cancelled_by"].is_null());
    EXPECT_DOUBLE_EQ(stock_of(a), 5.0);
    EXPECT_DOUBLE_EQ(cost_of(a), 3.0);
    EXPECT_DOUBLE_EQ(store->product_by_id(a)->at("stock").get<double>(), 5.0);
    EXPECT_EQ(audit_details("Qaimə yenidən aktiv edildi"),
              (Texts{"№ " + upper_ascii(rid.substr(0, 8)) + " (10.00 ₼) — Anar Məmmədov"}));
}

TEST_F(ReceiptCancel, RefusesWrongStatesAndSoldGoods) {
    const std::string a = goods("Su", 0, 1.0), b = goods("Çörək", 0, 1.0, 0);
    const std::string rid = receive(Record::array({line(a, 4, 1), line(a, 6, 1), line(b, 5, 1)}), "wh");
    EXPECT_EQ(store->cancel_receipt("yox", ""), "Bu qaimə artıq ləğv edilib");
    EXPECT_EQ(store->restore_receipt("yox", ""), "Bu qaimə ləğv edilməyib");
    EXPECT_EQ(store->restore_receipt(rid, ""), "Bu qaimə ləğv edilməyib");
    sql("UPDATE products SET stock = 8 WHERE id = ?", {a});
    sql("UPDATE products SET stock = 20, wh_stock = 2 WHERE id = ?", {b});
    store->reload_products();
    EXPECT_EQ(store->cancel_receipt(rid, ""),
              "Bu qaimənin malının bir hissəsi artıq satılıb:\n• Su: qaimədə 10, stokda 8\n"
              "• Çörək: qaimədə 5, anbarda 2 (qalanı mağazaya keçib)\n\n"
              "Qaiməni ləğv etmək / silmək olmaz.");
    EXPECT_EQ(store->get_receipt(rid)["status"], "completed");
    sql("UPDATE products SET stock = 9.9999999995, wh_stock = 10 WHERE id = ?", {a});
    sql("UPDATE products SET wh_stock = 5 WHERE id = ?", {b});
    store->reload_products();
    EXPECT_TRUE(store->cancel_receipt(rid, "").is_null());
    EXPECT_EQ(store->cancel_receipt(rid, ""), "Bu qaimə artıq ləğv edilib");
    EXPECT_DOUBLE_EQ(stock_of(a), 0);
    EXPECT_DOUBLE_EQ(stored(b)["wh_stock"].get<double>(), 0);
    EXPECT_DOUBLE_EQ(stock_of(b), 15);
}

TEST_F(ReceiptCancel, SoldMessageNamesEightProductsWithFullQuantities) {
    Record items = Record::array();
    std::vector<std::string> ids;
    for (int i = 0; i < 12; ++i) {
        ids.push_back(goods("Mal " + std::to_string(i), 0, 1));
        items.push_back(line(ids.back(), 1234567.5, 1));
    }
    const std::string rid = receive(items);
    for (const std::string& id : ids) sql("UPDATE products SET stock = 0.125 WHERE id = ?", {id});
    store->reload_products();
    const std::string text = text_of(store->cancel_receipt(rid, ""));
    EXPECT_NE(text.find("• Mal 7: qaimədə 1234567.5, stokda 0.125"), std::string::npos) << text;
    EXPECT_EQ(text.find("Mal 8"), std::string::npos);
}

// Cancelling or restoring a receipt while a later receipt of the product stands keeps that
// receipt's effect on the average: the later receipt's cost before it moves instead.
TEST_F(ReceiptCancel, LaterReceiptKeepsItsCost) {
    const std::string a = goods("Su", 10, 4.0);
    const std::string first = receive(Record::array({line(a, 10, 6.0)}));    // 20 at 5
    later();
    const std::string second = receive(Record::array({line(a, 20, 7.0)}));   // 40 at 6
    EXPECT_DOUBLE_EQ(cost_of(a), 6.0);
    EXPECT_TRUE(store->cancel_receipt(first, "").is_null());
    EXPECT_DOUBLE_EQ(stock_of(a), 30);
    EXPECT_DOUBLE_EQ(cost_of(a), 6.0);
    EXPECT_DOUBLE_EQ(store->get_receipt(second)["items"][0]["old_cost"].get<double>(), 4.0);
    EXPECT_TRUE(store->cancel_receipt(second, "").is_null());
    EXPECT_DOUBLE_EQ(stock_of(a), 10);
    EXPECT_DOUBLE_EQ(cost_of(a), 4.0);
    EXPECT_TRUE(store->restore_receipt(first, "").is_null());
    EXPECT_DOUBLE_EQ(cost_of(a), 5.0);
    EXPECT_TRUE(store->restore_receipt(second, "").is_null());
    EXPECT_DOUBLE_EQ(cost_of(a), 6.0);  // its own average again: it is the last receipt
    EXPECT_DOUBLE_EQ(stock_of(a), 40);
}

TEST_F(ReceiptCancel, RestoreRefusesAVersionReplacedByAnEdit) {
    const std::string a = goods("Su", 0, 1.0);
    const std::string rid = receive(Record::array({line(a, 1, 1)}));
    sql("UPDATE receipts SET status = 'cancelled', cancelled_by = 'Anar (düzəliş)' WHERE id = ?", {rid});
    EXPECT_EQ(store->restore_receipt(rid, ""),
              "Bu, düzəlişdən qalan köhnə versiyadır — yeni versiyası artıq aktivdir.");
    sql("UPDATE receipts SET cancelled_by = 'Anar' WHERE id = ?", {rid});
    EXPECT_TRUE(store->restore_receipt(rid, "").is_null());
}

TEST_F(ReceiptCancel, ReceiptWithoutLinesOnlyChangesStatus) {
    sql("INSERT INTO receipts(id, created_at, supplier, invoice_no, total) "
        "VALUES ('borc', '2026-02-01T00:00:00', 'Azərsu', 'İLKİN-BORC', 50)");
    EXPECT_TRUE(store->cancel_receipt("borc", "").is_null());
    EXPECT_EQ(store->get_receipt("borc")["status"], "cancelled");
    EXPECT_TRUE(store->restore_receipt("borc", "").is_null());
    EXPECT_EQ(store->get_receipt("borc")["status"], "completed");
}

// A month of one product: three receipts, sales, a price correction of the middle receipt,
// the last one cancelled and restored. Stock and average cost stay those of the history
// replayed with the corrected price.
TEST_F(ReceiptCancel, MonthOfReceiptsEditsCancelsAndRestores) {
    const std::string p = goods("Un", 0, 0);
    const std::string r1 = receive(Record::array({line(p, 10, 2.0)}));
    later(86400);
    sql("UPDATE products SET stock = 6 WHERE id = ?", {p});  // 4 sold
    store->reload_products();
    const std::string r2 = receive(Record::array({line(p, 6, 3.0)}));
    EXPECT_DOUBLE_EQ(cost_of(p), 2.5);
    later(86400);
    const std::string r3 = receive(Record::array({line(p, 8, 4.0)}));
    EXPECT_DOUBLE_EQ(cost_of(p), 3.1);
    later(86400);
    store->edit_receipt(r2, Record::array({line(p, 6, 3.5)}));
    EXPECT_DOUBLE_EQ(stock_of(p), 20);
    EXPECT_DOUBLE_EQ(cost_of(p), 3.1);  // the later receipt's average is not undone
    ASSERT_TRUE(store->cancel_receipt(r3, "").is_null());
    EXPECT_DOUBLE_EQ(stock_of(p), 12);
    EXPECT_DOUBLE_EQ(cost_of(p), 2.75);  // 10 at 2.00, 4 sold, 6 at 3.50
    ASSERT_TRUE(store->restore_receipt(r3, "").is_null());
    EXPECT_DOUBLE_EQ(stock_of(p), 20);
    EXPECT_DOUBLE_EQ(cost_of(p), 3.25);  // and 8 at 4.00 on top
    EXPECT_EQ(store->get_receipt(r1)["status"], "completed");
}

}  // namespace
