/*
 * Builds a small stock history with known results and gives the report tests the tools to extend
 * it. Receipts and stock documents are written straight into their tables, so each helper must
 * also move products.stock itself and then reload the store's product list, or the two would
 * disagree. Sales and refunds go through the store, which moves the stock on its own. SetUp runs
 * these steps in order of time, since the stock at each moment decides what a sale can take.
 */
#include "tests/restaurant/store/stock_day_fixture.h"

#include "store/clock.h"
#include "tests/store/store_rows.h"

namespace varokan::testing {

void StockDayTest::SetUp() {
    RestoranTest::SetUp();
    flour = make("Un", "raw", "kq", 1.5);
    cheese = make("Pendir", "raw", "kq", 8);
    cola = make("Kola", "goods", "ədəd", 0.8);
    // Only tea starts with stock of its own, and no receipt stands behind that 0.5.
    tea = make("Çay yarpağı", "raw", "kq", 10, 0.5);
    sql("UPDATE products SET category = 'Baqqal' WHERE id IN (?, ?)", {flour, tea});
    sql("UPDATE products SET category = 'Süd' WHERE id = ?", {cheese});
    sql("UPDATE products SET category = 'İçki' WHERE id = ?", {cola});
    khachapuri = make("Xaçapuri", "dish", "porsiya");
    line(khachapuri, flour, 0.2);
    line(khachapuri, cheese, 0.1, 1);
    chai = make("Çay", "dish", "stəkan");
    line(chai, tea, 1);
    store->reload_products();

    // Flour, step by step: 10 + 5 − 0.6 − 1 − 0.4 − 5 = 8. Cheese: 5 − 0.3 − 0.2 − 0.2 = 4.3.
    receive("2025-02-26T10:00:00", flour, 10, "Bakı Un", "Q-1");
    receive("2025-02-26T10:00:00", cheese, 5);
    receive("2025-02-26T10:00:00", cola, 24);
    day_receipt = receive("2025-02-27T09:00:00", flour, 5, "Bakı Un", "Q-2");
    sell_at(khachapuri, 3, "2025-02-27T12:00:00");
    sell_at(cola, 4, "2025-02-27T12:00:30");
    refund_at(sell_at(cola, 2, "2025-02-27T13:00:00"), "2025-02-27T15:00:00");
    document("inventory", "2025-02-27T18:00:00", cheese, -0.2, "İ-1");
    document("writeoff", "2025-02-27T19:00:00", flour, -1, "SA-1");
    // The floor at zero is switched on for the tea sale alone, which asks for 1 kq when 0.5 is
    // there. It is switched off again so that tests adding more sales start with negative stock
    // allowed.
    store->set_meta("allow_negative_stock", "0");
    sell_at(chai, 1, "2025-02-27T20:00:00");
    store->set_meta("allow_negative_stock", "1");
    sell_at(khachapuri, 2, "2025-02-28T10:00:00");
    cancel_receipt_at(day_receipt, "2025-02-28T11:00:00");
}

std::string StockDayTest::receive(const std::string& at, const std::string& pid, double qty,
                                  const std::string& supplier, const std::string& invoice) {
    // Numbering by row count gives r1, r2 and so on. It stays unique because cancelling keeps the
    // row and just changes its status.
    const std::string id = "r" + std::to_string(count("receipts") + 1);
    insert_row(*store, "receipts",
               {{"id", id}, {"created_at", at}, {"supplier", supplier}, {"invoice_no", invoice}});
    insert_row(*store, "receipt_items",
               {{"receipt_id", id}, {"product_id", pid}, {"name", "?"}, {"quantity", qty}});
    sql("UPDATE products SET stock = stock + ? WHERE id = ?", {qty, pid});
    store->reload_products();
    return id;
}

void StockDayTest::cancel_receipt_at(const std::string& rid, const std::string& at) {
    // SUM covers a receipt that lists one product on several lines. The WHERE clause is needed as
    // well: for a product not on the receipt the subquery is NULL, and its stock would become
    // NULL.
    sql("UPDATE products SET stock = stock - (SELECT SUM(quantity) FROM receipt_items "
        "WHERE receipt_id = ? AND product_id = products.id) "
        "WHERE id IN (SELECT product_id FROM receipt_items WHERE receipt_id = ?)",
        {rid, rid});
    sql("UPDATE receipts SET status = 'cancelled', cancelled_at = ? WHERE id = ?", {at, rid});
    store->reload_products();
}

std::string StockDayTest::document(const std::string& kind, const std::string& at,
                                   const std::string& pid, double delta,
                                   const std::string& doc_no) {
    const std::string id = "d" + std::to_string(count("stock_docs") + 1);
    insert_row(*store, "stock_docs",
               {{"id", id}, {"kind", kind}, {"doc_no", doc_no}, {"created_at", at}});
    // quantity holds the size of the change and delta its sign: a count of −0.2 is stored as
    // quantity 0.2 and delta −0.2.
    insert_row(*store, "stock_doc_items",
               {{"doc_id", id},
                {"product_id", pid},
                {"name", "?"},
                {"quantity", std::abs(delta)},
                {"delta", delta}});
    sql("UPDATE products SET stock = stock + ? WHERE id = ?", {delta, pid});
    store->reload_products();
    return id;
}

void StockDayTest::cancel_document_at(const std::string& did, const std::string& at) {
    // Subtracting the signed delta undoes either direction: cancelling a write-off of −1 adds 1
    // back.
    sql("UPDATE products SET stock = stock - (SELECT SUM(delta) FROM stock_doc_items "
        "WHERE doc_id = ? AND product_id = products.id) "
        "WHERE id IN (SELECT product_id FROM stock_doc_items WHERE doc_id = ?)",
        {did, did});
    sql("UPDATE stock_docs SET status = 'cancelled', cancelled_at = ? WHERE id = ?", {at, did});
    store->reload_products();
}

std::string StockDayTest::sell_at(const std::string& pid, double qty, const std::string& at) {
    return text_of(sell(pid, qty, at)["id"]);
}

void StockDayTest::refund_at(const std::string& sale_id, const std::string& at) {
    // On failure ASSERT_TRUE leaves just this helper, and the calling test carries on with the
    // failure recorded.
    ASSERT_TRUE(store->refund_sale(sale_id, "admin", "", nullptr, at));
}

Record StockDayTest::row_of(const Records& rows, const std::string& pid) {
    for (const Record& r : rows)
        if (r["id"] == pid) return r;
    return nullptr;
}

}  // namespace varokan::testing
