// A goods receipt sent from another shop's computer (products and the supplier found or
// made here, the free part counted), the invoice number taken as a receipt is written, and
// the right to change sale prices through a receipt.
#include <gtest/gtest.h>

#include "store/data_store.h"
#include "store/errors.h"
#include "store/money.h"
#include "tests/store/receipt_fixture.h"

namespace varokan::testing {
namespace {

class ReceiptExternalTest : public ReceiptStoreTest {
  protected:
    // A posted line: the product's own fields and the figures of the item.
    static Record posted(const std::string& name, const std::string& barcode, const Record& figures) {
        Record line = DataStore::product_snapshot(Record{{"name", name}, {"barcode", barcode}, {"price", 2.5},
                                                         {"cost", 1.0}, {"unit", "ədəd"}});
        // A null figure is copied too, so a test can post a field that is present but empty.
        for (auto it = figures.begin(); it != figures.end(); ++it) line[it.key()] = it.value();
        return line;
    }
    Record supplier_row(const Record& id) { return store->get_supplier(id); }
};

TEST_F(ReceiptExternalTest, KnownGoodsAreFoundNewOnesMadeAndTheGiftCounts) {
    // The card's name differs from the posted "Başqa ad" while the barcode agrees, so only a match
    // by barcode can find this product.
    Record milk_card = product("Süd Atena 1L", 1.9);
    milk_card["barcode"] = "4760001000011";
    const std::string milk = add_product_with(*store, milk_card, {{"stock", 4}, {"cost", 1.0}});
    // This one has no barcode in the posted line, and the posted name differs in letter case, so
    // it must be found by name.
    const std::string bread = add_product_with(*store, product("Çörək Bakı", 0.7), {{"stock", 0}});
    store->add_supplier("Azərsun MMC");
    const Record lines = Record::array(
        {posted("Başqa ad", "4760001000011", {{"quantity", 10}, {"cost", 1.5}, {"sale_price", nullptr}, {"gift", 2}}),
         posted("çörək bakı", "", {{"quantity", 5}, {"cost", 0.4}, {"sale_price", 0.8}}),
         posted("Şəkər 1 kq", "4760001000035", {{"quantity", 3}, {"cost", 12345.678}, {"sale_price", nullptr}})});
    // The supplier's name comes padded and in lower case, and the empty invoice number leaves the
    // numbering to this store.
    const Record row = store->receipt_external(lines, "  azərsun mmc ", "", "filialdan", "Anar", "anar", 10);

    // 8 paid units of milk at 1.5, bread 5 × 0.4, sugar 3 × 12345.678 (to the cent).
    EXPECT_DOUBLE_EQ(number_of(row["total"]), money(12 + 2 + 37037.03));
    EXPECT_EQ(text_of(row["invoice_no"]), "1") << "numbered here";
    EXPECT_EQ(count("suppliers"), 1) << "found in any letter case";
    EXPECT_EQ(text_of(row["supplier"]), "Azərsun MMC");
    const Record& items = row["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(text_of(items[0]["product_id"]), milk) << "by barcode";
    EXPECT_DOUBLE_EQ(number_of(items[0]["gift"]), 2);
    EXPECT_EQ(text_of(items[1]["product_id"]), bread) << "by name";
    EXPECT_DOUBLE_EQ(number_of(stored(milk)["price"]), 1.9) << "no sale price given: kept";
    EXPECT_DOUBLE_EQ(number_of(stored(bread)["price"]), 0.8);
    const std::string sugar = text_of(items[2]["product_id"]);
    EXPECT_EQ(text_of(store->conn().scalar("SELECT barcode FROM products WHERE id = ?", {sugar})), "4760001000035");
    EXPECT_DOUBLE_EQ(cost_of(sugar), 12345.678) << "the cost is not cut";
    // The gift is part of the posted quantity, so the stock grows by 10 and not by 12.
    EXPECT_DOUBLE_EQ(stock_of(milk), 14);
    // The 10 paid on receipt comes off the total, which leaves a debt of 37041.03.
    EXPECT_DOUBLE_EQ(number_of(store->supplier_balance(row["supplier_id"])["debt"]), money(12 + 2 + 37037.03 - 10));
}

// The good line stands first on purpose: a product made for it before the second line is refused
// would be left behind.
TEST_F(ReceiptExternalTest, ARefusedLineLeavesNoNewProductOrSupplier) {
    const int64_t products = count("products");
    const Record lines = Record::array({posted("Yeni mal", "111", {{"quantity", 1}, {"cost", 1}}),
                                        posted("Pis mal", "222", {{"quantity", 0}, {"cost", 1}})});
    EXPECT_EQ(refusal([&] { store->receipt_external(lines, "Yeni Firma"); }),
              "Pis mal: say 0-dan böyük olmalıdır");
    EXPECT_EQ(count("products"), products);
    EXPECT_EQ(count("suppliers"), 0);
    // The product list held by the store must agree with the table, or a product that was never
    // written would still be offered.
    EXPECT_EQ(store->products()->size(), static_cast<size_t>(products));
    EXPECT_EQ(refusal([&] { store->receipt_external(Record::array()); }), "Qaimə boşdur");
}

TEST_F(ReceiptExternalTest, ANumberedReceiptTakesTheNextNumberAsItIsWritten) {
    const std::string pid = goods("Su", 0, 1);
    // Two tills proposed the same number; the second to confirm gets the next one.
    const std::string proposed = store->next_invoice_no();
    // The last argument asks for numbering at the moment of writing. The proposed number is used
    // if it is still free, otherwise the next one is taken.
    const Record first = store->add_receipt(Record::array({line(pid, 1, 1)}), "", proposed, "", "", "", nullptr, 0,
                                            "", true);
    const Record second = store->add_receipt(Record::array({line(pid, 1, 1)}), "", proposed, "", "", "", nullptr, 0,
                                             "", true);
    EXPECT_EQ(text_of(first["invoice_no"]), proposed);
    EXPECT_NE(text_of(second["invoice_no"]), proposed);
    EXPECT_EQ(text_of(second["invoice_no"]), std::to_string(std::stoi(proposed) + 1));
    // Without numbering the given number stays, as a supplier's own number does.
    const Record given = store->add_receipt(Record::array({line(pid, 1, 1)}), "", "QA-7");
    EXPECT_EQ(text_of(given["invoice_no"]), "QA-7");
}

TEST_F(ReceiptExternalTest, ChangingASalePriceThroughAReceiptNeedsThePriceRight) {
    const std::string pid = goods("Su", 0, 1);  // sale price 5.00
    ASSERT_TRUE(store->add_user("kassir1", "pass11", "Kassir", "Leyla").is_null());
    store->set_actor("kassir1", "Leyla");
    struct Case {
        Record sale_price;
        bool refused;
    };
    // A price counts as changed only after rounding to the cent: 5.003 is still 5.00 and passes,
    // 5.01 does not. A null price asks for no change.
    const Case cases[] = {{nullptr, false}, {5.0, false}, {5.003, false}, {5.01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale_price.dump());
        const int64_t before = count("receipts");
        bool refused = false;
        // The refusal helper catches ValidationError, so the permission error is caught here to
        // compare its text.
        try {
            store->add_receipt(Record::array({line(pid, 1, 1, {{"sale_price", c.sale_price}})}));
        } catch (const PermissionError& e) {
            refused = true;
            EXPECT_EQ(std::string(e.what()), "\"Su\": satış qiymətini dəyişməyə hüququnuz yoxdur");
        }
        EXPECT_EQ(refused, c.refused);
        // A refused line must not leave a receipt behind, and an accepted one adds exactly one.
        EXPECT_EQ(count("receipts"), before + (c.refused ? 0 : 1));
    }
    // The right to correct receipts is not the right to change prices through them.
    store->set_actor("", "");
    store->set_user_perms("kassir1", Record::array({"recv_edit"}));
    // Written with no user signed in, so the receipt exists before the cashier tries to edit it.
    const std::string rid = text_of(store->add_receipt(Record::array({line(pid, 1, 1)}))["id"]);
    store->set_actor("kassir1", "Leyla");
    // The quantity change alone would be allowed by recv_edit; it is the sale price of 7.00
    // against 5.00 that stops the whole edit.
    EXPECT_THROW(store->edit_receipt(rid, Record::array({line(pid, 2, 1, {{"sale_price", 7.0}})})), PermissionError);
    EXPECT_EQ(text_of(store->get_receipt(rid)["status"]), "completed");
    store->set_actor("", "");
    store->set_user_perms("kassir1", Record::array({"product_edit"}));
    store->set_actor("kassir1", "Leyla");
    store->add_receipt(Record::array({line(pid, 1, 1, {{"sale_price", 6.0}})}));
    EXPECT_DOUBLE_EQ(number_of(stored(pid)["price"]), 6.0);
}

TEST_F(ReceiptExternalTest, AReferenceWritesTheReceiptOnceAndTheJournalKeepsIt) {
    const std::string milk = goods("Süd", 4, 1);
    // The second and third lines name one new product with different spacing and case. The second
    // line makes it and the third must find it, so its stock ends at 2 + 3 = 5.
    const Record lines = Record::array({posted("Süd", "", {{"quantity", 10}, {"cost", 1.5}}),
                                        posted("Qatıq", "", {{"quantity", 2}, {"cost", 1}}),
                                        posted(" qatıq ", "", {{"quantity", 3}, {"cost", 1}})});
    const Record first = store->receipt_external(lines, "Şərq", "QA-1", "Təcili", "", "", 0, "9f8e7d6c5b4a");
    // The reference is kept in the note, after the sender's own text.
    EXPECT_EQ(text_of(first["note"]), "Təcili [#9f8e7d6c5b4a]");
    // The same delivery sent again, as after a lost answer: it must add no receipt, no stock and
    // no second journal entry.
    const Record again = store->receipt_external(lines, "Şərq", "QA-1", "Təcili", "", "", 0, "9f8e7d6c5b4a");
    EXPECT_EQ(again["id"], first["id"]) << "a repeated delivery is answered with the first receipt";
    EXPECT_EQ(count("receipts"), 1);
    EXPECT_DOUBLE_EQ(stock_of(milk), 14);
    EXPECT_EQ(count("products WHERE name = 'Qatıq'"), 1) << "two lines of one new product";
    EXPECT_DOUBLE_EQ(stock_of(text_of(first["items"][1]["product_id"])), 5);
    EXPECT_EQ(first["items"][1]["product_id"], first["items"][2]["product_id"]);
    // The total is 10 × 1.5 + 2 + 3 = 20.00. Exactly one entry is expected although the delivery
    // was sent twice.
    EXPECT_EQ(audit_details("Başqa mağazadan qaimə yazıldı"),
              (Texts{"Qaimə № QA-1 — Şərq 20.00 ₼, 3 sətir"}));

    // Without a reference every delivery is a receipt of its own.
    store->receipt_external(lines, "Şərq");
    store->receipt_external(lines, "Şərq");
    EXPECT_EQ(count("receipts"), 3);
    // A cancelled receipt no longer answers for its reference.
    ASSERT_TRUE(store->cancel_receipt(first["id"]).is_null());
    const Record booked = store->receipt_external(lines, "Şərq", "QA-1", "", "", "", 0, "9f8e7d6c5b4a");
    EXPECT_NE(booked["id"], first["id"]);
}

TEST_F(ReceiptExternalTest, TheSupplierIsFoundInAnyLetterCaseOrMadeOrLeftOut) {
    store->add_supplier("Şərq");
    const Record lines = Record::array({posted("Su", "", {{"quantity", 1}, {"cost", 1}})});
    // The name has letters outside ASCII, so folding only A to Z would miss the match and make a
    // second supplier.
    const Record found = store->receipt_external(lines, "  ŞƏRQ ");
    EXPECT_EQ(count("suppliers"), 1);
    EXPECT_EQ(text_of(found["supplier"]), "Şərq");
    // A name of blanks alone means no supplier, not a supplier with an empty name.
    const Record none = store->receipt_external(lines, "   ");
    EXPECT_TRUE(none["supplier_id"].is_null());
    const Record made = store->receipt_external(lines, "Yeni Firma");
    EXPECT_EQ(count("suppliers"), 2);
    EXPECT_EQ(text_of(store->get_supplier(made["supplier_id"])["name"]), "Yeni Firma");
}

TEST_F(ReceiptExternalTest, EveryLineIsCheckedBeforeAnythingIsMade) {
    const int64_t products = count("products");
    const Record fine = posted("Yeni mal", "111", {{"quantity", 1}, {"cost", 1}});
    // `bad` is posted as the second line, after a good one. Where `bad` is itself a good line, the
    // fault lies in the supplier, the amount paid or the reference.
    struct Case {
        Record bad;
        std::string supplier;
        Record paid;
        Record ref;
        std::string refusal;
    };
    // The quantity "4760001000011" stands for a barcode read into the wrong field; it is stopped
    // by the limit of 1000000000. The gift of 3 fails because it exceeds the 2 units received.
    const Case cases[] = {
        {posted("Pis", "2", {{"quantity", 0}, {"cost", 1}}), "Yeni Firma", 0, "", "Pis: say 0-dan böyük olmalıdır"},
        {posted("Pis", "2", {{"quantity", 1}, {"cost", -1}}), "Yeni Firma", 0, "",
         "Pis: alış qiyməti mənfi ola bilməz"},
        {posted("Pis", "2", {{"quantity", 2}, {"cost", 1}, {"gift", 3}}), "Yeni Firma", 0, "",
         "Pis: hədiyyə sayı 0 ilə 2 arasında olmalıdır"},
        {posted("Pis", "2", {{"quantity", "4760001000011"}, {"cost", 1}}), "Yeni Firma", 0, "",
         "Say düzgün deyil: ən çoxu 1000000000 ola bilər"},
        {posted("Pis", "2", {{"quantity", 1}, {"cost", nullptr}}), "Yeni Firma", 0, "", "Pis: alış qiyməti rəqəmlə yazılmalıdır"},
        {posted("", "", {{"quantity", 1}, {"cost", 1}}), "Yeni Firma", 0, "", "Malın adı yoxdur"},
        {fine, "Y", 0, "", "Firmanın adı ən azı 2 simvol olmalıdır"},
        {fine, "Yeni Firma", "çox", "", "Ödənildi: Məbləğ düzgün deyil"},
        {fine, "Yeni Firma", 0, "a b",
         "Köçürmənin istinad kodu yanlışdır: yalnız hərf, rəqəm, «-» və «_» ola bilər"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        const Record lines = Record::array({fine, c.bad});
        EXPECT_EQ(refusal([&] { store->receipt_external(lines, c.supplier, "", "", "", "", c.paid, c.ref); }),
                  c.refusal);
        // The supplier, the new products and the receipt are all checked after each case, since
        // any of them could be written before the fault is noticed.
        EXPECT_EQ(count("products"), products);
        EXPECT_EQ(count("suppliers"), 0);
        EXPECT_EQ(count("receipts"), 0);
        EXPECT_EQ(store->products()->size(), static_cast<size_t>(products));
        // The store outlives the refusal, so a flag left set here would carry over into whatever
        // is done next.
        EXPECT_FALSE(store->_bulk);
    }
    EXPECT_TRUE(audit_details("Başqa mağazadan qaimə yazıldı").empty());
}

}  // namespace
}  // namespace varokan::testing
