// Taking a receipt's goods back out of stock and putting them back in (receipt_goods.h).
#include "store/receipt_goods.h"

#include <algorithm>

#include "store/data_store.h"
#include "store/pricing.h"

namespace varokan {
namespace {

// Undoing and redoing a receipt both work from `received_products`, which folds the receipt's
// lines into one entry per product. Stock moves by the folded quantity, while cost depends on
// `next_receipt_line`: with no later completed receipt of the product the cost belongs to the
// product row, otherwise to that later line's `old_cost`. That chain of old costs lets receipts be
// cancelled in any order. Nothing here opens a transaction, so callers wrap the writes in one, and
// `receipt_sold_error` has to be asked before the goods are taken back.
constexpr size_t SOLD_LINES_SHOWN = 8;

// The line naming a product whose received goods are no longer all there, or empty.
std::string sold_line(const Record& product, double received, bool warehouse) {
    const double stock = number_of(member(product, "stock"));
    const std::string head =
        "• " + text_of(product["name"]) + ": qaimədə " + num_txt(received);
    // Total stock is judged first. With 10 received, a stock of 7 is reported as sold; a stock of
    // 12 with only 4 in the warehouse passes here and is caught below as moved to the shop.
    if (stock + STOCK_MARGIN < received) return head + ", stokda " + num_txt(stock);
    const double wh = std::max(0.0, number_of(member(product, "wh_stock")));
    if (warehouse && wh + STOCK_MARGIN < received)
        return head + ", anbarda " + num_txt(wh) + " (qalanı mağazaya keçib)";
    return "";
}

// Adds one receipt line's goods to the product's stock and averages its price into the cost.
void average_line_in(Database& db, const std::string& pid, const Record& line) {
    const Record product = db.query_one("SELECT stock, cost FROM products WHERE id = ?", {pid});
    if (product.is_null()) return;
    const double quantity = number_of(member(line, "quantity"));
    const double gift = number_of(member(line, "gift"));
    // With a free part in the line, the price is what was paid spread over the whole quantity: 12
    // pieces for a total of 100 average in at about 8.33. The zero check keeps the division
    // defined.
    const double price = gift != 0 && quantity != 0 ? number_of(member(line, "total")) / quantity
                                                    : number_of(member(line, "cost"));
    const double stock = number_of(product["stock"]);
    db.run("UPDATE products SET stock = ROUND(stock + ?, 3), cost = ? WHERE id = ?",
           {quantity, DataStore::weighted_cost(stock, product["cost"], quantity, price), pid});
}

}  // namespace

Record receipt_with_lines(Database& db, const Record& rid) {
    Record receipt = db.query_one("SELECT * FROM receipts WHERE id = ?", {text_of(rid)});
    if (receipt.is_null()) return receipt;
    // The order by id matters: `received_products` takes the cost before from a product's first
    // line and the cost after from its last.
    receipt["items"] =
        db.query("SELECT * FROM receipt_items WHERE receipt_id = ? ORDER BY id", {receipt["id"]});
    return receipt;
}

bool is_warehouse_receipt(const Record& receipt) {
    return text_of(member(receipt, "location")) == "wh";
}

// Two lines of one product, 5 pieces taking the cost from 2 to 2.4 and 3 pieces taking it to 2.6,
// become one entry: quantity 8, cost before 2, cost after 2.6.
std::vector<ReceivedProduct> received_products(const Record& receipt) {
    std::vector<ReceivedProduct> out;
    for (const Record& line : member(receipt, "items")) {
        const std::string pid = text_of(member(line, "product_id"));
        if (pid.empty()) continue;
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const ReceivedProduct& p) { return p.id == pid; });
        if (it == out.end()) {
            it = out.insert(out.end(), ReceivedProduct{});
            it->id = pid;
            it->cost_before = member(line, "old_cost");
            it->stock_before = member(line, "old_stock");
        }
        it->quantity += number_of(member(line, "quantity"));
        const Record& made = member(line, "new_cost");
        it->cost_after = made.is_null() ? member(line, "cost") : made;
        it->last_line = std::max(it->last_line, member(line, "id").get<int64_t>());
    }
    return out;
}

// Receipts with the same `created_at` are ordered by line id, so the search starts after the
// product's last line here. Null means no later completed receipt has the product.
Record next_receipt_line(Database& db, const Record& receipt, const ReceivedProduct& p) {
    const Record& at = member(receipt, "created_at");
    return db.scalar(
        "SELECT i.id FROM receipt_items i JOIN receipts r ON r.id = i.receipt_id "
        "WHERE i.product_id = ? AND i.receipt_id <> ? AND r.status = 'completed' "
        "AND (r.created_at > ? OR (r.created_at = ? AND i.id > ?)) "
        "ORDER BY r.created_at, i.id LIMIT 1",
        {p.id, text_of(member(receipt, "id")), at, at, p.last_line});
}

// Say receipt A took the cost from 2 to 3 and B from 3 to 4. Cancelling A leaves the product at 4
// and sets B's `old_cost` to 2, so cancelling B later gives back 2, not 3. An unknown cost changes
// nothing.
void hand_cost_on(Database& db, const Record& receipt, const ReceivedProduct& p,
                  const Record& cost) {
    if (cost.is_null()) return;
    const Record next = next_receipt_line(db, receipt, p);
    if (next.is_null())
        db.run("UPDATE products SET cost = ? WHERE id = ?", {cost, p.id});
    else
        db.run("UPDATE receipt_items SET old_cost = ? WHERE id = ?", {cost, next});
}

std::string receipt_sold_error(Database& db, const Record& receipt) {
    Texts lines;
    for (const ReceivedProduct& p : received_products(receipt)) {
        const Record product =
            db.query_one("SELECT name, stock, wh_stock FROM products WHERE id = ?", {p.id});
        // A product no longer in the table cannot block the cancelling.
        if (product.is_null()) continue;
        const std::string line = sold_line(product, p.quantity, is_warehouse_receipt(receipt));
        if (!line.empty()) lines.push_back(line);
    }
    if (lines.empty()) return "";
    std::string text = "Bu qaimənin malının bir hissəsi artıq satılıb:\n";
    for (size_t i = 0; i < lines.size() && i < SOLD_LINES_SHOWN; ++i)
        text += (i ? "\n" : "") + lines[i];
    return text + "\n\nQaiməni ləğv etmək / silmək olmaz.";
}

void take_receipt_goods_back(Database& db, const Record& receipt, bool floor_at_zero) {
    const bool warehouse = is_warehouse_receipt(receipt);
    for (const ReceivedProduct& p : received_products(receipt)) {
        // An edit passes false because corrected goods follow: stock 3 less 10 must stay at -7,
        // since flooring it to 0 would lose the 7 missing pieces.
        db.run(floor_at_zero ? "UPDATE products SET stock = MAX(0, ROUND(stock - ?, 3)) WHERE id = ?"
                             : "UPDATE products SET stock = ROUND(stock - ?, 3) WHERE id = ?",
               {p.quantity, p.id});
        if (warehouse)
            db.run("UPDATE products SET wh_stock = MAX(0, ROUND(wh_stock - ?, 3)) WHERE id = ?",
                   {p.quantity, p.id});
        hand_cost_on(db, receipt, p, p.cost_before);
    }
}

void put_receipt_goods_back(Database& db, const Record& receipt) {
    const bool warehouse = is_warehouse_receipt(receipt);
    for (const ReceivedProduct& p : received_products(receipt)) {
        if (warehouse)
            db.run("UPDATE products SET wh_stock = ROUND(wh_stock + ?, 3) WHERE id = ?",
                   {p.quantity, p.id});
        const Record next = next_receipt_line(db, receipt, p);
        if (!next.is_null()) {
            // The product's present cost already comes from the later receipt, so only stock is
            // added, and that receipt's `old_cost` returns to the cost this one left.
            db.run("UPDATE products SET stock = ROUND(stock + ?, 3) WHERE id = ?",
                   {p.quantity, p.id});
            if (!p.cost_after.is_null())
                db.run("UPDATE receipt_items SET old_cost = ? WHERE id = ?", {p.cost_after, next});
            continue;
        }
        // The receipt is the product's last: its goods average in with the stock and cost
        // the product has now, which may differ from those the receipt first met.
        for (const Record& line : member(receipt, "items"))
            if (text_of(member(line, "product_id")) == p.id) average_line_in(db, p.id, line);
    }
}

}  // namespace varokan
