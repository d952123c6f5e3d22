/*
 * Checks how a goods receipt is written and read back. Each received line moves the product's
 * stock and its weighted purchase cost, and the tests compare the receipt's own lines, the product
 * row and the store's product list after it. Further tests cover refused receipts, the header
 * fields, the warehouse part, invoice numbering, searching and supplier payments. The two checks
 * of amounts and of the cost formula call static functions and need no store; the others start
 * from the fixture's market store and its fake clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/receipt_fixture.h"

using namespace varokan;
using namespace varokan::testing;

namespace {

class Receiving : public ReceiptStoreTest {};

// One line received on a product standing at (stock, cost): what the line and the product
// end with.
struct CostCase {
    const char* what;
    double stock, cost;
    // Held as Record so that a case can give a number or the text a form would send; a null gift
    // means the field is left out.
    Record quantity, price, gift;
    // The line total is the money charged, rounded to the cent, while the new cost is per unit and
    // kept to four decimals.
    double line_total, new_cost, new_stock;
};

TEST_F(Receiving, LineMovesStockAndWeightedCost) {
    // The new cost is (old stock × old cost + amount paid) / (old stock + quantity). With 10 at
    // 2.00 and 10 at 3.00 that is 50 / 20 = 2.5. Free units add quantity but no money: 10 at 5.00
    // with 2 free is 40 / 10 = 4.0, and 5 units all free on top of 10 at 2.00 give 20 / 15 =
    // 1.3333. A stock of −2 weighs nothing in the cost, yet still counts in the stock: −2 + 5 = 3.
    const CostCase cases[] = {
        {"plain average", 10, 2.0, 10, 3.0, nullptr, 30.0, 2.5, 20},
        {"negative stock counts as none", -2, 5.0, 5, 3.0, nullptr, 15.0, 3.0, 3},
        {"free units spread the paid amount", 0, 0, 10, 5.0, 2, 40.0, 4.0, 10},
        {"all units free", 10, 2.0, 5, 3.0, 5, 0.0, 1.3333, 15},
        {"weighed goods keep fractions", 1.5, 2.0, "0.25", "4", nullptr, 1.0, 2.2857, 1.75},
        {"cost to four decimals", 0, 0, 2, 1.23456, nullptr, 2.47, 1.2346, 2},
        {"money rounding of the line", 0, 0, 3, 0.35, nullptr, 1.05, 0.35, 3},
        // 10.00 ₼ for 3000 units: the line keeps the invoice's total, not 3000 × 0.0033.
        {"a unit cost finer than four decimals", 0, 0, 3000, "0.003333", nullptr, 10.0, 0.0033, 3000},
    };
    for (const CostCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pid = goods(c.what, c.stock, c.cost);
        Record extra = Record::object();
        // The key is added only when the case has a gift, so the other cases also show that a line
        // without the field is accepted.
        if (!c.gift.is_null()) extra["gift"] = c.gift;
        const Record rec = store->get_receipt(receive(Record::array({line(pid, c.quantity, c.price, extra)})));
        const Record& row = rec["items"][0];
        EXPECT_DOUBLE_EQ(row["total"].get<double>(), c.line_total);
        EXPECT_DOUBLE_EQ(row["new_cost"].get<double>(), c.new_cost);
        EXPECT_DOUBLE_EQ(row["old_stock"].get<double>(), c.stock);
        EXPECT_DOUBLE_EQ(row["new_stock"].get<double>(), c.new_stock);
        EXPECT_DOUBLE_EQ(row["old_cost"].get<double>(), c.cost);
        EXPECT_DOUBLE_EQ(rec["total"].get<double>(), c.line_total);
        EXPECT_DOUBLE_EQ(stock_of(pid), c.new_stock);
        EXPECT_DOUBLE_EQ(cost_of(pid), c.new_cost);
        // The store's product list must follow the table without a reload.
        EXPECT_DOUBLE_EQ(store->product_by_id(pid)->at("stock").get<double>(), c.new_stock);
    }
}

TEST_F(Receiving, RepeatedProductContinuesFromItsEarlierLine) {
    const std::string pid = goods("Çay", 0, 0);
    // The second line has to start from what the first one left, 4 units at 1.0, and not from the
    // empty product: (4 × 1 + 6 × 2) / 10 = 1.6. Starting both from the stored row would lose the
    // first line's units.
    const Record rec = store->get_receipt(receive(Record::array(
        {line(pid, 4, 1.0, {{"sale_price", 2.0}}), line(pid, 6, 2.0, {{"sale_price", 3.0}})})));
    ASSERT_EQ(rec["items"].size(), 2u);
    EXPECT_DOUBLE_EQ(rec["items"][1]["old_stock"].get<double>(), 4);
    EXPECT_DOUBLE_EQ(rec["items"][1]["old_cost"].get<double>(), 1.0);
    EXPECT_DOUBLE_EQ(stock_of(pid), 10);
    EXPECT_DOUBLE_EQ(cost_of(pid), 1.6);
    EXPECT_DOUBLE_EQ(stored(pid)["price"].get<double>(), 3.0);  // the later line's price wins
    EXPECT_DOUBLE_EQ(rec["total"].get<double>(), 16.0);
}

TEST_F(Receiving, RefusedReceiptWritesNothing) {
    const std::string tea = goods("Çay", 3, 2.0);
    const std::string old = goods("Köhnə", 3, 2.0);
    // An archived product still has its row, but receiving it is refused with the same message as
    // an unknown id.
    sql("UPDATE products SET archived = 1 WHERE id = ?", {old});
    store->reload_products();
    struct Case {
        Record items;
        Record paid;
        std::string message;
        Record supplier_id = nullptr;
    };
    // A quantity of 0.0004 is above zero as typed yet is refused as if it were zero. In the case
    // with two lines the first is valid, so it shows that a later bad line also keeps the earlier
    // one from moving any stock.
    const Case cases[] = {
        {Record::array(), 0, "Qaimə boşdur"},
        {Record::array({line("yox", 1, 1)}), 0, "Məhsul tapılmadı: yox"},
        {Record::array({line(old, 1, 1)}), 0, "Məhsul tapılmadı: " + old},
        {Record::array({line(tea, 0.0004, 1)}), 0, "Çay: say 0-dan böyük olmalıdır"},
        {Record::array({line(tea, 1, -1)}), 0, "Çay: alış qiyməti mənfi ola bilməz"},
        {Record::array({line(tea, 10, 1, {{"gift", 11}})}), 0,
         "Çay: hədiyyə sayı 0 ilə 10 arasında olmalıdır"},
        {Record::array({line(tea, 2.5, 1, {{"gift", -1}})}), 0,
         "Çay: hədiyyə sayı 0 ilə 2.5 arasında olmalıdır"},
        {Record::array({line(tea, "beş", 1)}), 0, "Çay: say rəqəmlə yazılmalıdır"},
        {Record::array({line(tea, 1, 1), line("yox", 1, 1)}), 0, "Məhsul tapılmadı: yox"},
        {Record::array({line(tea, 1, 1)}), -5, "Ödənildi: Məbləğ mənfi ola bilməz"},
        {Record::array({line(tea, 1, 1)}), "12,5", "Ödənildi: Məbləğ düzgün deyil"},
        {Record::array({line(tea, 1, 1)}), 0, "Firma tapılmadı", "yox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(refusal([&] { receive(c.items, "", c.supplier_id, c.paid); }), c.message);
    }
    // Both tables are counted, since lines could be left behind without their header.
    EXPECT_EQ(count("receipts"), 0);
    EXPECT_EQ(count("receipt_items"), 0);
    EXPECT_DOUBLE_EQ(stock_of(tea), 3);
    EXPECT_DOUBLE_EQ(cost_of(tea), 2.0);
}

TEST_F(Receiving, HeaderSalePriceAndWarehouse) {
    sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu MMC', '2026-01-01T00:00:00')");
    const std::string a = goods("Su", 2, 1.0, 1);
    const std::string b = goods("Çörək", 0, 0);
    // The supplier's id wins over the typed name, the number and the note lose their outer blanks,
    // and an empty amount paid is taken as 0.
    const Record rec = store->add_receipt(
        Record::array({line(a, 3, 1.0, {{"sale_price", 0}}), line(b, 2, 0.5, {{"sale_price", 0.994}})}),
        "  yazılan ad ", " 17 ", " qeyd ", "Anar", "anar", "s1", "", "wh");
    EXPECT_EQ(rec["supplier"], "Azərsu MMC");
    EXPECT_EQ(rec["supplier_id"], "s1");
    EXPECT_EQ(rec["invoice_no"], "17");
    EXPECT_EQ(rec["note"], "qeyd");
    EXPECT_DOUBLE_EQ(rec["paid"].get<double>(), 0);
    EXPECT_EQ(rec["status"], "completed");
    EXPECT_EQ(rec["location"], "wh");
    EXPECT_EQ(rec["created_at"], "2026-03-01T10:00:00");
    EXPECT_DOUBLE_EQ(stored(a)["price"].get<double>(), 5.0);   // a price of 0 sets none
    EXPECT_DOUBLE_EQ(stored(b)["price"].get<double>(), 0.99);
    // The receipt line keeps the 0 that was typed, although the product's price was left alone; a
    // line without a sale price reads back as null, as shown further down.
    EXPECT_EQ(rec["items"][0]["sale_price"], 0.0);
    // The product had 1 unit in the warehouse part and the receipt adds 3 to it.
    EXPECT_DOUBLE_EQ(stored(a)["wh_stock"].get<double>(), 4);
    EXPECT_DOUBLE_EQ(stored(b)["wh_stock"].get<double>(), 2);

    const Record other = store->add_receipt(Record::array({line(a, 1, 1.0)}), "Təzə firma", "",
                                            "", "", "", nullptr, 12.345, "store");
    EXPECT_EQ(other["supplier"], "Təzə firma");  // no supplier chosen: the typed name stays
    EXPECT_TRUE(other["supplier_id"].is_null());
    EXPECT_DOUBLE_EQ(other["paid"].get<double>(), 12.35);
    // "store" is stored as an empty location, and goods received there leave the warehouse part at
    // 4.
    EXPECT_EQ(other["location"], "");
    EXPECT_TRUE(other["items"][0]["sale_price"].is_null());
    EXPECT_DOUBLE_EQ(stored(a)["wh_stock"].get<double>(), 4);
}

TEST_F(Receiving, RecordsTheSignedInUserNotTheNamePassed) {
    const std::string a = goods("Su", 0, 0);
    // The signed-in user takes precedence over both the name and the login passed with the
    // receipt.
    store->set_actor("admin", "Baş İnzibatçı");
    const Record rec = store->add_receipt(Record::array({line(a, 1, 1.0)}), "", "", "", "Başqası",
                                          "baskasi");
    EXPECT_EQ(rec["user"], "Baş İnzibatçı");
    EXPECT_EQ(rec["username"], "admin");
}

// A null result means the amount is accepted; otherwise the result is the message to show.
TEST(ReceiptAmountCheck, AcceptsAndRefusesAmounts) {
    struct Case {
        Record amount;
        bool zero_ok;
        Record message;
    };
    const std::string big = "Məbləğ çox böyükdür (10,000,000.01 ₼) — yəqin ki, barkod səhvən "
                            "ödəniş xanasına oxunub. Məbləği yoxlayın.";
    // Empty and null count as zero, so `zero_ok` decides whether they pass, and it also picks the
    // wording for a negative amount. The limit itself, 10000000, is accepted and one cent more is
    // refused. A decimal comma and "inf" are no amounts.
    const Case cases[] = {
        {"", true, nullptr},
        {nullptr, true, nullptr},
        {"", false, "Məbləğ 0-dan böyük olmalıdır"},
        {-5, true, "Məbləğ mənfi ola bilməz"},
        {-5, false, "Məbləğ 0-dan böyük olmalıdır"},
        {"12,5", true, "Məbləğ düzgün deyil"},
        {"on", true, "Məbləğ düzgün deyil"},
        {"inf", true, "Məbləğ düzgün deyil"},
        {10000000, true, nullptr},
        {"12.5", false, nullptr},
        {10000000.01, true, big},
        {4690000000012.0, true,
         "Məbləğ çox böyükdür (4,690,000,000,012.00 ₼) — yəqin ki, barkod səhvən ödəniş "
         "xanasına oxunub. Məbləği yoxlayın."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount.dump());
        EXPECT_EQ(DataStore::check_pay_amount(c.amount, c.zero_ok), c.message);
    }
}

TEST(ReceiptWeightedCost, IsPureArithmetic) {
    EXPECT_DOUBLE_EQ(DataStore::weighted_cost(10, 2.0, 10, 3.0), 2.5);
    // A null stock or cost counts as zero, so the incoming price is simply rounded to four
    // decimals.
    EXPECT_DOUBLE_EQ(DataStore::weighted_cost(nullptr, nullptr, 4, 1.23456), 1.2346);
    EXPECT_DOUBLE_EQ(DataStore::weighted_cost(-3, 9.0, 2, 1.5), 1.5);
    // With no units on either side there is nothing to divide by, and the incoming price is
    // returned.
    EXPECT_DOUBLE_EQ(DataStore::weighted_cost(0, 0, 0, 1.5), 1.5);
}

TEST_F(Receiving, NextInvoiceNumberReadsTheDigitsOfEveryNumber) {
    EXPECT_EQ(store->next_invoice_no(), "1");
    const std::string a = goods("Su", 0, 0);
    struct Case {
        const char* number;
        const char* next;
    };
    // The cases build on each other in one store: the next number is one above the highest so far,
    // so "007" after "A-20" still gives 21. The digits of a number are joined across other signs,
    // which makes "2024/7" count as 20247. Arabic-Indic digits are read as well, and the last case
    // is too long for a 64-bit integer.
    const Case cases[] = {
        {"15", "16"},   {"A-20", "21"},    {"007", "21"},      {"İLKİN-QALIQ", "21"},
        {"", "21"},     {"2024/7", "20248"}, {"٣٠٠٠٠", "30001"},
        {"2025-000000000000000000099", "2025000000000000000000100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        store->add_receipt(Record::array({line(a, 1, 1)}), "", c.number);
        EXPECT_EQ(store->next_invoice_no(), c.next);
    }
    const std::string rid = text_of(store->list_receipts()[0]["id"]);
    ASSERT_TRUE(store->cancel_receipt(rid, "Anar").is_null());
    // Cancelling a receipt doesn't give its number back.
    EXPECT_EQ(store->next_invoice_no(), "2025000000000000000000100");
}

TEST_F(Receiving, ReceiptIsReadBackWithItsLinesInOrder) {
    const std::string a = goods("Su", 0, 0), b = goods("Çörək", 0, 0);
    // The same product stands on both sides of another one, so sorting or grouping the lines by
    // product would break the expected order.
    const std::string rid = receive(Record::array({line(b, 1, 1), line(a, 2, 1), line(b, 3, 1)}));
    const Record rec = store->get_receipt(rid);
    ASSERT_EQ(rec["items"].size(), 3u);
    EXPECT_EQ(rec["items"][0]["name"], "Çörək");
    EXPECT_EQ(rec["items"][1]["name"], "Su");
    EXPECT_DOUBLE_EQ(rec["items"][2]["quantity"].get<double>(), 3);
    EXPECT_TRUE(store->get_receipt("yox").is_null());
}

TEST_F(Receiving, ListFindsByPeriodAndLiteralSearchText) {
    const std::string milk = goods("Süd 1 L", 0, 0), salt = goods("Duz", 0, 0);
    // The three receipts differ in where the searched text sits: "süd" is in the supplier's name
    // here and in the product's name in the next one.
    store->add_receipt(Record::array({line(salt, 1, 1)}), "SÜD MMC", "5");
    later(86400);
    store->add_receipt(Record::array({line(milk, 1, 1)}), "Bakı", "6");
    later(60);
    store->add_receipt(Record::array({line(salt, 1, 1)}), "50%_endirim", "7");
    auto numbers = [](const Records& rows) {
        std::vector<std::string> out;
        for (const Record& r : rows) out.push_back(text_of(r["invoice_no"]));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(numbers(store->list_receipts()), (V{"7", "6", "5"}));
    EXPECT_EQ(numbers(store->list_receipts(nullptr, nullptr, "süd")), (V{"6", "5"}));
    // In an SQL LIKE pattern "_" and "%" match any text; taken literally they are found only in
    // "50%_endirim".
    EXPECT_EQ(numbers(store->list_receipts(nullptr, nullptr, "_")), (V{"7"}));
    EXPECT_EQ(numbers(store->list_receipts(nullptr, nullptr, "%")), (V{"7"}));
    EXPECT_EQ(numbers(store->list_receipts(nullptr, nullptr, "' OR 1=1 --")), V{});
    // The bounds use a blank and no seconds while receipts are stamped with a "T", and both forms
    // must compare correctly. The second receipt is from 10:00 on 2 March and falls outside.
    EXPECT_EQ(numbers(store->list_receipts("2026-03-01 00:00", "2026-03-02 00:00")), (V{"5"}));
    EXPECT_EQ(numbers(store->list_receipts(nullptr, nullptr, nullptr, 2)), (V{"7", "6"}));
    EXPECT_EQ(store->list_receipts()[0]["lines"], 1);
}

TEST_F(Receiving, ReceiptPaymentsListStandingReceiptsPaidOn) {
    sql("INSERT INTO suppliers(id, name, created_at) VALUES ('s1', 'Azərsu', '2026-01-01T00:00:00')");
    const std::string a = goods("Su", 0, 0);
    // Nothing was paid on this receipt, so it must be missing from the payments; the third is
    // missing because it is cancelled.
    receive(Record::array({line(a, 1, 10)}), "", "s1", 0);
    later();
    const std::string paid = receive(Record::array({line(a, 1, 10)}), "", "s1", 4);
    later();
    const std::string cancelled = receive(Record::array({line(a, 1, 10)}), "", "s1", 3);
    ASSERT_TRUE(store->cancel_receipt(cancelled, "").is_null());
    const Records rows = store->receipt_payments("s1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["id"], paid);
    EXPECT_DOUBLE_EQ(rows[0]["paid"].get<double>(), 4);
    EXPECT_TRUE(store->receipt_payments("yox").empty());
}

// A receipt of more goods than the product list refreshes at once still leaves every one of
// them current in the list, with a new version for the tills that follow it.
TEST_F(Receiving, ProductListSeesEveryReceivedProduct) {
    Record items = Record::array();
    for (int i = 0; i < 230; ++i) items.push_back(line(goods("Mal " + std::to_string(i), 1, 1), 2, 3));
    // Read after the goods are made, so that only the receipt itself can account for the higher
    // version.
    const int64_t before = store->products_ver();
    receive(items);
    EXPECT_GT(store->products_ver(), before);
    for (const Record& item : items) {
        const Record* p = store->product_by_id(text_of(item["product_id"]));
        ASSERT_NE(p, nullptr);
        EXPECT_DOUBLE_EQ(p->at("stock").get<double>(), 3);
        // Each product had 1 unit at 1.00 and gets 2 at 3.00: (1 + 6) / 3 = 2.3333.
        EXPECT_DOUBLE_EQ(p->at("cost").get<double>(), 2.3333);
    }
}

}  // namespace
