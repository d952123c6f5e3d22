/*
 * Finds, makes and raises the lines of the open receipt. Adding looks for the product first and
 * makes a line only when there is none. Lines are searched by product id to join goods and by key
 * to reach one table row, and the two can differ. The lookups return pointers into the vector,
 * valid only until lines are added or removed.
 */
#include "app/screens/receiving/receiving_lines.h"

#include <set>

#include "app/kits/form_keys.h"
#include "store/money.h"
#include "store/pricing.h"

namespace varokan::app {

std::string line_pid(const ReceivingLine& ln) { return text_of(member(ln.product, "id")); }

std::string _recv_key(const ReceivingLine& ln) { return ln.key.empty() ? line_pid(ln) : ln.key; }

ReceivingLine* _recv_find_line(ReceivingLines& lines, const std::string& pid) {
    for (ReceivingLine& ln : lines)
        if (line_pid(ln) == pid) return &ln;
    return nullptr;
}

ReceivingLine* _recv_line(ReceivingLines& lines, const std::string& key) {
    for (ReceivingLine& ln : lines)
        if (_recv_key(ln) == key) return &ln;
    return nullptr;
}

ReceivingLine _recv_new_line(const Record& product) {
    ReceivingLine ln;
    ln.product = product;
    ln.qty = "1";
    ln.cost = num_txt(member(product, "cost"));
    ln.price = num_txt(member(product, "price"));
    return ln;
}

std::string _recv_free_key(const ReceivingLines& lines, const std::string& pid) {
    std::set<std::string> keys;
    for (const ReceivingLine& ln : lines) keys.insert(_recv_key(ln));
    if (!keys.count(pid)) return "";
    // With "7" and "7#2" taken, product 7 gets "7#3". The loop ends because the set of used keys
    // is finite.
    for (int n = 2;; ++n) {
        std::string key = pid + "#" + std::to_string(n);
        if (!keys.count(key)) return key;
    }
}

AddedLine add_product_line(ReceivingLines& lines, const Record& product) {
    const std::string pid = text_of(member(product, "id"));
    if (ReceivingLine* ln = _recv_find_line(lines, pid)) {
        // The step is one whole unit, also for goods sold by weight. The quantity keeps its
        // three decimals (a compact six-digit form would cut 12345.678 to 12345.7).
        const double qty = _num(ln->qty, 0.0).value_or(0.0);
        // A typed "2,5" becomes 3.5; the rounding also drops floating-point noise beyond the third
        // decimal.
        ln->qty = num_txt(Record(py_round(qty + 1, 3)));
        return {_recv_key(*ln), true};
    }
    ReceivingLine ln = _recv_new_line(product);
    // The key is chosen before the line joins the list; afterwards the line's own product id would
    // count as taken.
    ln.key = _recv_free_key(lines, pid);
    lines.push_back(std::move(ln));
    return {_recv_key(lines.back()), false};
}

}  // namespace varokan::app
